#pragma once
// A chapter's costs in the running game: its set-up (its scenes read and the
// location built on them), the write of its saved game (archive, temporary
// file, rename) and the read of it back onto the live chapter. Each is
// measured against two baselines in the same run: loading the chapter's
// scene files alone, and writing the saved game's bytes to a file with one
// write and one fsync. The game runs on the test harness (continued at the
// chapter); the sides alternate, five rounds, each side run once before to
// warm the file cache; the figures are medians. Run from the data folder
// under a display (xvfb-run).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "BenchTiming.h"

namespace Bench {

// The scene files as the chapter names them, each into a scene of its own.
inline bool LoadSceneFiles(const std::vector<const char*>& files)
{
    bool ok = true;
    for (const char* file : files) {
        const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
        ok = scene->Load(file) && ok;
        benchmark::DoNotOptimize(scene.get());
    }
    return ok;
}

// Continues the chapter `location`, then measures `setUp` on it, its saved
// game's write and read, the scene files and the plain write, and reports
// the medians and their ratios as the state's counters.
inline void MeasureChapterSave(benchmark::State& state, const std::string& location,
                               const std::vector<const char*>& sceneFiles,
                               const std::function<void(Tesmi::GamesBase&)>& setUp)
{
    constexpr int kRounds = 5;
    struct Rounds {
        std::vector<double> scenes, plainWrite, setUp, write, read;
    };
    for (auto _ : state) {
        TestSupport::GameHarness game;
        TestSupport::ChapterDriver driver(game);
        Rounds rounds;
        std::size_t saveBytes = 0;
        std::string error;
        driver.Run([&](TestSupport::GameHarness& g) {
            Tesmi::GamesBase* chapter = driver.ContinueAt(location) ? g.TopScreen() : nullptr;
            if (!chapter || chapter->GetClassName() != location || !chapter->SaveLocationState()) {
                error = location + " did not come up or its saved game was not written";
                return;
            }
            PrintMemory(location);
            const std::string savePath = Tesmi::GamesBase::GetLocationSavePath();
            const std::string bytes = TestSupport::ReadFile(savePath);
            saveBytes = bytes.size();
            const std::string plainPath = savePath + ".plain";
            bool ok = true;
            const auto run = [&](Rounds* into) {
                const double scenes = Millis([&] { ok = LoadSceneFiles(sceneFiles) && ok; });
                const double plain = Millis([&] { ok = WriteAndSync(plainPath, bytes) && ok; });
                const double built = Millis([&] { setUp(*chapter); });
                const double write = Millis([&] { ok = chapter->SaveLocationState() && ok; });
                const double read = Millis([&] { ok = chapter->LoadLocationState() && ok; });
                if (!into)
                    return;
                into->scenes.push_back(scenes);
                into->plainWrite.push_back(plain);
                into->setUp.push_back(built);
                into->write.push_back(write);
                into->read.push_back(read);
            };
            run(nullptr);
            for (int i = 0; i < kRounds; ++i)
                run(&rounds);
            std::remove(plainPath.c_str());
            if (!ok)
                error = "a scene, a write or a read failed";
            driver.Close();
        });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double scenes = Median(rounds.scenes), plain = Median(rounds.plainWrite);
        const double built = Median(rounds.setUp), write = Median(rounds.write), read = Median(rounds.read);
        state.counters["save_bytes"] = static_cast<double>(saveBytes);
        state.counters["scenes_ms"] = scenes;
        state.counters["plain_write_ms"] = plain;
        state.counters["setup_ms"] = built;
        state.counters["write_ms"] = write;
        state.counters["read_ms"] = read;
        state.counters["setup/scenes"] = built / scenes;
        state.counters["write/scenes"] = write / scenes;
        state.counters["read/scenes"] = read / scenes;
        state.counters["setup/plain"] = built / plain;
        state.counters["write/plain"] = write / plain;
        state.counters["read/plain"] = read / plain;
    }
}

}  // namespace Bench
