// Start-up cost: the game from its launch (registry, window, renderer, sound)
// through the logo splash, the title loading screen with its loading thread
// and the intro to the main menu's set-up, run by the test harness on its
// scripted clock (every wait passes in frames of 100 ms of game time, the
// loading thread finishes between two frames), against reading and decoding
// in the same process what that road reads: its resource lists, atlas sets,
// text tables and other lists, and the pictures, fonts and sounds of the
// groups it loads with the splash's pictures, the files named by a resource
// manager that reads the road's own lists. Wall time and process CPU per run
// are the medians of alternating runs, each side run once before to warm the
// file cache; the road's content loading alone (the CPU its loading steps took
// on the main and the loading thread, without the frames drawn meanwhile) is
// set against the baseline's process CPU. The road runs twice a round: as
// the game runs it, and with every frame drawn and presented (no frame
// checked against the one shown), for what skipping unchanged frames saves.
// Run from the data folder under a display (xvfb-run).
#include "core/FileUtils.h"
#include "core/LookupLog.h"
#include "core/PathUtils.h"
#include "core/UnchangedFrames.h"
#include "core/UTFReader.h"
#include "graphics/FontFileParser.h"
#include "graphics/ImageLib.h"
#include "resources/PakFileApi.h"
#include "resources/ResourceManager.h"
#include "resources/SoundDecoders.h"
#include "resources/XMLParser.h"
#include "shell/GameApp.h"
#include "shell/TSplashScreen.h"
#include "support/GameHarness.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

using Bench::Median;

using Tesmi::GameApp;
using Tesmi::ResourceManager;

constexpr int kRuns = 5;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Cost {
    double wall, process;  // milliseconds
    double loading = 0;    // CPU milliseconds of the content loading within the road
};

struct Stopwatch {
    double wall = Seconds(CLOCK_MONOTONIC), process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    Cost Read() const {
        return {(Seconds(CLOCK_MONOTONIC) - wall) * 1000.0, (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1000.0};
    }
};

// ---- the road ------------------------------------------------------------------

// The harness's run up to the moment its script starts: the main menu is up
// and has restored its profile; `fromLaunch`: only its first frame (the
// window, the lists and atlas sets read, the splash pushed). The program is
// then ended at once. `frames`: the frames on the way, `unchanged`: of them
// those found equal to the one shown and not drawn; `menuFrame`: the cost of
// one frame of the menu, drawn ten times, for a share of the road.
bool RunRoad(const std::string& folder, Cost& cost, bool fromLaunch = false, int* frames = nullptr,
             Cost* menuFrame = nullptr, long* unchanged = nullptr) {
    TestSupport::GameHarness game;
    bool reached = false;
    const Stopwatch watch;
    const auto script = [&](TestSupport::GameHarness& g) {
        cost = watch.Read();
        cost.loading = g.App().ContentLoading().Seconds() * 1000.0;
        reached = fromLaunch || g.Menu() != nullptr;
        if (frames) *frames = g.Frame();
        if (unchanged) *unchanged = g.App().GetFramesUnchanged();
        if (menuFrame) {
            constexpr int kRedraws = 10;
            // Each redraw equals the one before: drawn in full all the same.
            const Tesmi::UnchangedFramesSkippedScope everyFrameDrawn(false);
            const Stopwatch redraws;
            for (int i = 0; i < kRedraws; ++i) g.Redraw();
            *menuFrame = redraws.Read();
            menuFrame->wall /= kRedraws;
            menuFrame->process /= kRedraws;
        }
        g.App().ForceQuit();
    };
    if (fromLaunch)
        game.RunFromLaunch(script, folder);
    else
        game.Run(script, folder);
    return reached;
}

// Content files the road looked for and found nowhere, and how many of those
// looks were for a path already missed once.
struct Misses {
    int total = 0, repeated = 0;
    std::unordered_set<std::string> seen;
    std::vector<std::string> again;  // each path looked for again, once
};

void CountMisses(Misses& misses) {
    Tesmi::LookupLog::SetListener([&misses](Tesmi::LookupLog::Kind kind, const std::string& name) {
        if (kind != Tesmi::LookupLog::Kind::File) return;
        ++misses.total;
        if (misses.seen.insert(name).second) return;
        if (++misses.repeated, std::find(misses.again.begin(), misses.again.end(), name) == misses.again.end())
            misses.again.push_back(name);
    });
}

// The road's frames by the screen on top, and how many of them showed the
// same picture as the frame before.
void PrintRoadFrames(const std::string& folder) {
    TestSupport::GameHarness game;
    std::vector<std::pair<std::string, std::pair<int, int>>> screens;  // name, frames, repeated pictures
    game.RunFromLaunch(
        [&](TestSupport::GameHarness& g) {
            std::uint32_t last = 0;
            for (int i = 0; i < 400 && !g.App().IsQuitting(); ++i) {
                Tesmi::Widget* top = g.App().GetTopScreen();
                const std::string name = top ? typeid(*top).name() : "none";
                if (g.Menu() != nullptr) break;
                const std::uint32_t sum = g.FrameChecksum();
                if (screens.empty() || screens.back().first != name) screens.push_back({name, {0, 0}});
                ++screens.back().second.first;
                if (i > 0 && sum == last) ++screens.back().second.second;
                last = sum;
                g.LongFrame();
            }
            g.App().ForceQuit();
        },
        folder);
    std::printf("the road's frames of 100 ms by the screen on top (frames, of them the same picture as the one "
                "before):");
    for (const auto& [name, counts] : screens) std::printf(" %s %d (%d)", name.c_str(), counts.first, counts.second);
    std::printf("\n");
}

// ---- the baseline ----------------------------------------------------------------

// What the baseline read, to show both sides did the same work.
struct Tally {
    int lists = 0, pictures = 0, fonts = 0, sounds = 0, failed = 0;
    std::size_t pixels = 0, samples = 0;
};

// Every element of an XML file; false when it does not read.
bool WalkXml(const std::string& path) {
    Tesmi::XMLParser parser;
    if (!parser.OpenFile(path, Tesmi::UTFReader::kEncodingUtf8, false)) return false;
    Tesmi::XMLElement element;
    while (parser.NextElement(element)) {
    }
    return !parser.HasError();
}

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    Tesmi::PFILE* file = Tesmi::p_fopen(path.c_str(), "rb");
    if (!file) return false;
    Tesmi::p_fseek(file, 0, SEEK_END);
    const int size = Tesmi::p_ftell(file);
    Tesmi::p_fseek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? std::size_t(size) : 0);
    const std::size_t read = bytes.empty() ? 0 : Tesmi::p_fread(bytes.data(), 1, bytes.size(), file);
    Tesmi::p_fclose(file);
    return read == bytes.size();
}

// A picture with its alpha file ("name_.png") where the resource manager looks for one.
bool DecodePicture(const std::string& path, bool alphaFile, Tally& tally) {
    std::string alphaName = path;
    const std::size_t dot = Tesmi::ImageLib::ImageExtensionDot(path);
    alphaName.insert(dot == std::string::npos ? path.size() : dot, "_");
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = Tesmi::ImageLib::LoadImageWithAlpha(
        path, alphaFile ? alphaName.c_str() : nullptr, width, height, false);
    benchmark::DoNotOptimize(pixels.data());
    ++tally.pictures;
    tally.pixels += pixels.size();
    return !pixels.empty();
}

// The font's text, its glyph table and its glyph picture ("_" + its image name beside it).
bool DecodeFont(const std::string& path, Tally& tally) {
    Tesmi::PFILE* file = Tesmi::p_fopen(path.c_str(), "rb");
    if (!file) return false;
    std::wstring text;
    {
        Tesmi::UTFReader reader(file, Tesmi::UTFReader::kEncodingUtf8);
        reader.LoadAll();
        wchar_t ch;
        bool error = false;
        while (reader.ReadChar(ch, error)) text += ch;
    }
    Tesmi::p_fclose(file);
    Tesmi::FontFileContents contents;
    if (!Tesmi::ParseFontFile(text, contents)) return false;
    ++tally.fonts;
    return DecodePicture(Tesmi::ResolvePath("_" + contents.imageName, Tesmi::GetFolderPart(path, false)), false,
                         tally);
}

// The sound's file by the extensions the sound manager tries, in its order.
bool DecodeSound(const std::string& path, Tally& tally) {
    using Decoder = bool (*)(const std::uint8_t*, std::size_t, Tesmi::DecodedSound&);
    const std::pair<const char*, Decoder> kinds[] = {
        {".ogg", &Tesmi::DecodeOggSound}, {".wav", &Tesmi::DecodeWavSound}, {".au", &Tesmi::DecodeAuSound}};
    std::vector<std::uint8_t> bytes;
    for (const auto& [extension, decode] : kinds) {
        Tesmi::DecodedSound sound;
        if (!ReadBytes(path + extension, bytes) || !decode(bytes.data(), bytes.size(), sound)) continue;
        ++tally.sounds;
        tally.samples += sound.samples.size();
        return true;
    }
    return false;
}

Tally RunBaseline() {
    Tally tally;
    const auto count = [&tally](bool ok) { ok ? ++tally.lists : ++tally.failed; };
    // The resource lists and atlas sets, read by a resource manager of its own.
    ResourceManager resources;
    for (const char* list : GameApp::kResourceLists) count(resources.LoadResourceManifest(list));
    for (const char* list : GameApp::kStartResourceLists) count(resources.LoadResourceManifest(list));
    count(resources.LoadResourceManifest(GameApp::kSecondResourceList));
    for (const char* atlases : GameApp::kAtlasSets) count(resources.LoadAtlasSet(atlases));
    count(resources.LoadAtlasSet(GameApp::kAtlasSet));
    // The text tables and the other lists the road reads.
    const std::string points = std::string("properties/") + GameApp::kPointsProperties + ".xml";
    for (const char* list : {GameApp::kTeamNamesTable, GameApp::kCommonTextTable, GameApp::kTrophyTextTable,
                             GameApp::kMenuTextTable, GameApp::kHudTextTable, GameApp::kCutsceneTextTable,
                             GameApp::kTextTable, GameApp::kSetList, points.c_str()})
        count(WalkXml(list));

    // The splash's pictures: by resource id, or by path.
    Tesmi::XMLParser splash;
    count(splash.OpenFile(Tesmi::TSplashScreen::kSplashFile, Tesmi::UTFReader::kEncodingUtf8, false));
    Tesmi::XMLElement element;
    while (splash.NextElement(element)) {
        std::string path;
        if (!element.IsNamed(Tesmi::TSplashScreen::kSplashElement) || !element.GetAttributeString("path", path))
            continue;
        // A resource's picture is read with its group below.
        if (!resources.GetRes(ResourceManager::kImage, path) && !DecodePicture(path, true, tally)) ++tally.failed;
    }

    // The groups the road loads, file by file as the resource manager names them.
    for (const char* group :
         {GameApp::kTitleGroup, GameApp::kWowScreenGroup, GameApp::kCommonGroup, GameApp::kShellGroup}) {
        for (const std::string& id : resources.GetGroupIds(group)) {
            bool ok = true;
            if (const auto* image = resources.GetRes(ResourceManager::kImage, id); image && image->mGroup == group)
                ok = DecodePicture(image->mPath, true, tally);
            else if (const auto* font = resources.GetRes(ResourceManager::kFont, id); font && font->mGroup == group)
                ok = DecodeFont(font->mPath, tally);
            else if (const auto* sound = resources.GetRes(ResourceManager::kSound, id); sound && sound->mGroup == group)
                ok = DecodeSound(sound->mPath, tally);
            if (!ok) ++tally.failed;
        }
    }
    return tally;
}

void BM_StartupRoadAgainstReading(benchmark::State& state) {
    const std::string folder = Tesmi::GetCurrentFolder();
    Cost warm{}, launch{}, menuFrame{};
    int frames = 0;
    long unchanged = 0;
    Misses misses;
    CountMisses(misses);
    const bool warmed = RunRoad(folder, warm, false, &frames, &menuFrame, &unchanged);
    Tesmi::LookupLog::SetListener({});
    if (!warmed || !RunRoad(folder, launch, true)) {
        state.SkipWithError("the road did not reach the main menu (run from data/ under xvfb-run)");
        return;
    }
    std::printf("content files missed on the road to the menu: %d looks, %zu paths, %d looks repeated\n",
                misses.total, misses.seen.size(), misses.repeated);
    for (const std::string& name : misses.again) std::printf("  looked for again: %s\n", name.c_str());
    PrintRoadFrames(folder);
    const Tally tally = RunBaseline();
    std::printf("baseline: %d lists, %d pictures (%zu pixels), %d fonts, %d sounds (%zu bytes of samples), %d "
                "failed\n",
                tally.lists, tally.pictures, tally.pixels, tally.fonts, tally.sounds, tally.samples, tally.failed);
    if (tally.failed != 0) {
        state.SkipWithError("the baseline could not read every file the road names");
        return;
    }

    std::printf("the road has %d frames, %ld of them equal to the one shown and not drawn; its launch to the first "
                "frame took %.1f ms wall, %.1f ms process CPU; one frame of the menu takes %.1f ms wall, %.1f ms "
                "process CPU\n",
                frames, unchanged, launch.wall, launch.process, menuFrame.wall, menuFrame.process);

    std::vector<Cost> road, everyFrame, baseline;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            for (const bool skipping : {true, false}) {
                Cost cost{};
                bool reached = false;
                {
                    const Tesmi::UnchangedFramesSkippedScope way(skipping);
                    reached = RunRoad(folder, cost);
                }
                if (!reached) {
                    state.SkipWithError("the road did not reach the main menu");
                    return;
                }
                (skipping ? road : everyFrame).push_back(cost);
            }
            const Stopwatch watch;
            RunBaseline();
            baseline.push_back(watch.Read());
        }
    }
    const auto column = [](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> v;
        for (const Cost& c : costs) v.push_back(c.*field);
        return v;
    };
    // Medians and range of a side's ratios to the baseline.
    const auto ratiosOf = [&baseline](const std::vector<Cost>& side, double Cost::*field, double Cost::*against) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < side.size(); ++i) ratios.push_back(side[i].*field / baseline[i].*against);
        std::sort(ratios.begin(), ratios.end());
        return ratios;
    };
    std::printf("%-12s %10s %12s %10s  %-18s  %-18s\n", "ms per run", "road", "every frame", "baseline",
                "road ratio (range)", "every frame ratio");
    // The last row: the CPU the road's content loading took on its threads
    // against the baseline's process CPU.
    const std::pair<const char*, double Cost::*> rows[] = {
        {"wall", &Cost::wall}, {"process CPU", &Cost::process}, {"loading CPU", &Cost::loading}};
    for (const auto& [name, field] : rows) {
        const auto against = field == &Cost::loading ? &Cost::process : field;
        const std::vector<double> ratios = ratiosOf(road, field, against);
        const std::vector<double> everyRatios = ratiosOf(everyFrame, field, against);
        std::printf("%-12s %10.1f %12.1f %10.1f  %5.2f (%.2f-%.2f)  %5.2f (%.2f-%.2f)\n", name,
                    Median(column(road, field)), Median(column(everyFrame, field)), Median(column(baseline, against)),
                    Median(ratios), ratios.front(), ratios.back(), Median(everyRatios), everyRatios.front(),
                    everyRatios.back());
        state.counters[std::string(name) + " ratio"] = Median(ratios);
    }
}
BENCHMARK(BM_StartupRoadAgainstReading)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
