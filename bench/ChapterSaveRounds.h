#pragma once
// A chapter's costs in the running game: its set-up (its scenes read and the
// location built on them), the write of its saved game (archive, temporary
// file, rename) and the read of it back onto the live chapter. Each is
// measured against baselines in the same run: loading the chapter's scene
// files alone, writing the saved game's bytes to a file with one write and
// one fsync, and replacing a file with them durably as a plain program would
// (a new file written in one write and synced, renamed over the old one, the
// folder synced). The save's parts are timed on their own too: the check
// of the settings and the profile, and building the saved game's bytes. The game runs on the test harness (continued at the
// chapter); the sides alternate, five rounds, each side run once before to
// warm the file cache; the figures are medians. Run from the data folder
// under a display (xvfb-run).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/FileUtils.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "profile/ProfileManager.h"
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
        std::vector<double> scenes, plainWrite, replace, setUp, write, writeCpu, read, settings, archive;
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
            const std::string replacePath = savePath + ".replace";
            const Tesmi::ProfileManager* profiles =
                dynamic_cast<const Tesmi::ProfileManager*>(Tesmi::System::GetConfiguration().get());
            bool ok = true;
            std::string builtBytes;  // kept from round to round, as the save keeps its buffer
            const auto run = [&](Rounds* into) {
                const double scenes = Millis([&] { ok = LoadSceneFiles(sceneFiles) && ok; });
                const double plain = Millis([&] { ok = WriteAndSync(plainPath, bytes) && ok; });
                const double replace = Millis([&] { ok = ReplaceAndSync(replacePath, bytes) && ok; });
                const double built = Millis([&] { setUp(*chapter); });
                double writeCpu = 0;
                const double write = Millis([&] { ok = chapter->SaveLocationState() && ok; }, &writeCpu);
                // The save's parts: the settings and the profile, unchanged
                // (the save's slack for the active time), and the bytes.
                const double settings = Millis([&] {
                    const Tesmi::ProfileManager::ActiveTimeMayLag lag(profiles, 300.0f);
                    ok = Tesmi::GamesBase::SaveCurrentProfile() && ok;
                });
                const double archive = Millis([&] { ok = chapter->BuildSavedGame(&builtBytes) && ok; });
                const double read = Millis([&] { ok = chapter->LoadLocationState() && ok; });
                if (!into)
                    return;
                into->scenes.push_back(scenes);
                into->plainWrite.push_back(plain);
                into->replace.push_back(replace);
                into->writeCpu.push_back(writeCpu);
                into->settings.push_back(settings);
                into->archive.push_back(archive);
                into->setUp.push_back(built);
                into->write.push_back(write);
                into->read.push_back(read);
            };
            run(nullptr);
            for (int i = 0; i < kRounds; ++i)
                run(&rounds);
            std::remove(plainPath.c_str());
            std::remove(replacePath.c_str());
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
        const double replace = Median(rounds.replace);
        state.counters["replace_ms"] = replace;
        state.counters["write_cpu_ms"] = Median(rounds.writeCpu);
        state.counters["settings_ms"] = Median(rounds.settings);
        state.counters["archive_ms"] = Median(rounds.archive);
        state.counters["write/replace"] = write / replace;
        state.counters["replace/plain"] = replace / plain;
        state.counters["setup/scenes"] = built / scenes;
        state.counters["write/scenes"] = write / scenes;
        state.counters["read/scenes"] = read / scenes;
        state.counters["setup/plain"] = built / plain;
        state.counters["write/plain"] = write / plain;
        state.counters["read/plain"] = read / plain;
    }
}

}  // namespace Bench
