// Continue into each of chapters I to L as a player does it: from the main
// menu's Play on a profile whose saved game is that chapter's, until the
// chapter is on top and set up. Against it, in the same run: reading the
// chapter's scene files and the bytes of its saved game alone. The game runs
// on the test harness; each chapter is first continued once and closed, so
// that its saved game is on disk, then continued five times (the first
// warms the file cache and is not counted); the figures are medians. Run
// from the data folder under a display (xvfb-run).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "chapters/LocationI/TLocationI.h"
#include "chapters/LocationJ/TLocationJ.h"
#include "chapters/LocationK/TLocationK.h"
#include "chapters/LocationL/TLocationL.h"
#include "game/GamesBase.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "BenchTiming.h"
#include "ChapterSaveRounds.h"

namespace {

struct ContinuedChapter {
    std::string location;
    std::vector<const char*> scenes;
};

void MeasureContinue(benchmark::State& state, const ContinuedChapter& chapter)
{
    constexpr int kRounds = 5;
    for (auto _ : state) {
        TestSupport::GameHarness game;
        TestSupport::ChapterDriver driver(game);
        std::string error, savePath;
        driver.Run([&](TestSupport::GameHarness&) {
            if (!driver.ContinueAt(chapter.location, chapter.location)) {
                error = chapter.location + " did not come up";
                return;
            }
            savePath = Tesmi::GamesBase::GetLocationSavePath();
            driver.Close();
        });
        std::vector<double> continued, baseline;
        std::size_t saveBytes = 0;
        for (int round = 0; round <= kRounds && error.empty(); ++round) {
            driver.Run([&](TestSupport::GameHarness&) {
                bool ok = true;
                const double files = Bench::Millis([&] {
                    ok = Bench::LoadSceneFiles(chapter.scenes);
                    const std::string bytes = TestSupport::ReadFile(savePath);
                    saveBytes = bytes.size();
                    benchmark::DoNotOptimize(bytes.data());
                });
                const double play = Bench::Millis([&] { ok = driver.Continue(chapter.location) && ok; });
                if (!ok || saveBytes == 0)
                    error = chapter.location + ": a scene file, its saved game or the Continue failed";
                if (round > 0) {
                    continued.push_back(play);
                    baseline.push_back(files);
                }
                driver.Close();
            });
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double play = Bench::Median(continued), files = Bench::Median(baseline);
        state.counters["save_bytes"] = static_cast<double>(saveBytes);
        state.counters["continue_ms"] = play;
        state.counters["files_ms"] = files;
        state.counters["continue/files"] = play / files;
    }
}

void ContinueI(benchmark::State& state)
{
    using Tesmi::TLocationI;
    MeasureContinue(state, {TLocationI::kClassName,
                            {TLocationI::kScenes[0], TLocationI::kScenes[1], TLocationI::kScenes[2],
                             TLocationI::kStalsScene, TLocationI::kIslandsScene}});
}

void ContinueJ(benchmark::State& state)
{
    MeasureContinue(state, {Tesmi::TLocationJ::kClassName, {Tesmi::TLocationJ::kSceneFile}});
}

void ContinueK(benchmark::State& state)
{
    using Tesmi::TLocationK;
    MeasureContinue(state, {TLocationK::kClassName, {TLocationK::kScenes[0], TLocationK::kScenes[1], TLocationK::kScenes[2]}});
}

void ContinueL(benchmark::State& state)
{
    MeasureContinue(state, {Tesmi::TLocationL::kClassName, {Tesmi::TLocationL::kSceneFile}});
}

BENCHMARK(ContinueI)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ContinueJ)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ContinueK)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ContinueL)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
