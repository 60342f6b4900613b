// Reading scene files, and the path and variable look-ups game code makes on
// a loaded scene every frame. The demo's scenes and a generated scene of 500
// objects are also read three ways in one run: by pugixml building its
// document (the baseline, when pugixml is installed), by the XML reader alone
// building nothing, and by Scene::Load; the figures are CPU time per file
// (the document or scene made before and destroyed after the timing) and
// the ratios to the baseline, medians of alternating rounds.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#ifdef TESMI_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include "resources/XMLParser.h"
#include "scene/Scene.h"
#include "BenchTiming.h"

namespace {

using Bench::Median;

// `groups` clips of 20 children of 5 children each, one string value per
// leaf clip and one variable and one struct per group.
std::string GenerateScene(int groups) {
    std::string text = "<scene><library><clip name=\"T\"><FilledRect name=\"r\" width=\"4\" height=\"4\"/></clip>"
                       "</library><root>";
    for (int g = 0; g < groups; ++g) {
        text += "<clip name=\"G" + std::to_string(g) + "\" transx=\"" + std::to_string(g) + "\" group=\"101\">";
        for (int c = 0; c < 20; ++c) {
            text += "<clip name=\"C" + std::to_string(c) + "\" scale=\"1.5\" rotate=\"10\">";
            for (int l = 0; l < 5; ++l)
                text += "<string name=\"L" + std::to_string(l) + "\" value=\"text\"/>";
            text += "<import id=\"T\" name=\"copy\"/></clip>";
        }
        text += "</clip>";
    }
    text += "</root><variables>";
    for (int g = 0; g < groups; ++g) {
        text += "<var name=\"V" + std::to_string(g) + "\" value=\"L#KEY" + std::to_string(g) + "\"/>";
        text += "<struct name=\"S" + std::to_string(g) + "\" x=\"1\" y=\"2\" Hint=\"L#H\"/>";
    }
    return text + "</variables></scene>";
}

std::string WriteScene(int groups) {
    const std::string path = "/tmp/bench_scene_" + std::to_string(getpid()) + "_" + std::to_string(groups) + ".xml";
    const std::string text = GenerateScene(groups);
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return path;
}

void BM_SceneLoad(benchmark::State& state) {
    const std::string path = WriteScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
        benchmark::DoNotOptimize(scene->Load(path));
    }
    std::remove(path.c_str());
    state.counters["clips"] = static_cast<double>(state.range(0) * (1 + 20 * 7));
}
BENCHMARK(BM_SceneLoad)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ScenePathLookup(benchmark::State& state) {
    const std::string path = WriteScene(100);
    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    scene->Load(path);
    std::remove(path.c_str());
    const std::string paths[] = {"_root.G0.C0.L0", "_root.G99.C19.L4", "_root.G50.C10.copy.r", "_root.G42.Missing"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->FindClip(paths[i++ % 4]));
    }
}
BENCHMARK(BM_ScenePathLookup);

void BM_SceneVariableLookup(benchmark::State& state) {
    const std::string path = WriteScene(100);
    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    scene->Load(path);
    std::remove(path.c_str());
    Tesmi::TesmiVector2 point;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->GetVarString("V57", ""));
        benchmark::DoNotOptimize(scene->GetVarPoint("S12", point, point));
    }
}
BENCHMARK(BM_SceneVariableLookup);

// A location of `objects` scene objects: each a clip with its shape, its
// highlight, its values and a copy of a library marker, and a struct of its
// description in the variables.
std::string GenerateObjects(int objects)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene>\n  <library>\n"
                       "    <clip name=\"Marker\"><FilledRect name=\"Dot\" width=\"6\" height=\"6\" "
                       "color=\"0xFFFF0000\"/></clip>\n  </library>\n  <root>\n";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        text += "    <clip name=\"Object" + n + "\" transx=\"" + std::to_string(i % 1024) + "\" transy=\"" +
                std::to_string(i % 768) + "\" group=\"101\">\n"
                "      <FilledRect name=\"OUT\" transx=\"0\" transy=\"0\" width=\"40\" height=\"30\" "
                "color=\"0xFF806040\" align=\"left\" valign=\"top\"/>\n"
                "      <FilledRect name=\"OVER\" transx=\"0\" transy=\"0\" width=\"40\" height=\"30\" "
                "color=\"0x80FFFFFF\" visible=\"0\"/>\n"
                "      <string name=\"Hint\" value=\"L#OBJECT_HINT_" + n + "\"/>\n"
                "      <int name=\"Points\" value=\"10\"/>\n"
                "      <import id=\"Marker\" name=\"Marker\"/>\n"
                "    </clip>\n";
    }
    text += "  </root>\n  <variables>\n";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        text += "    <struct name=\"Object" + n + "\" Hint=\"L#OBJECT_HINT_" + n +
                "\" Width=\"40\" Height=\"30\"/>\n    <var name=\"Sound" + n + "\" value=\"SND_OBJECT\"/>\n";
    }
    return text + "  </variables>\n</scene>\n";
}

double CpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// CPU time per call of `load` on `calls` fresh objects made by `make`. Only
// the loads are timed: the objects are made before and destroyed after, as
// a screen's document or scene outlives its loading.
template <class Make, class Load>
double TimePerLoad(Make make, Load load, int calls)
{
    std::vector<decltype(make())> objects;
    objects.reserve(static_cast<std::size_t>(calls));
    for (int i = 0; i < calls; ++i)
        objects.push_back(make());
    const double start = CpuMicroseconds();
    for (auto& object : objects)
        load(object);
    const double spent = CpuMicroseconds() - start;
    objects.clear();
    return spent / calls;
}

// The XML reader alone: every element of the file read, nothing built.
std::size_t ReadOnly(Tesmi::XMLParser& parser, const std::string& path)
{
    parser.OpenFile(path, 1, true);
    Tesmi::XMLElement element;
    std::size_t elements = 0;
    while (parser.NextElement(element))
        ++elements;
    return elements;
}

void CompareWithBaseline(benchmark::State& state, const std::string& label, const std::string& path)
{
    constexpr int kRounds = 9;
    const auto newScene = [] { return Tesmi::CreateScene(); };
    const auto load = [&](const boost::shared_ptr<Tesmi::Scene>& scene) { benchmark::DoNotOptimize(scene->Load(path)); };
    const auto newParser = [] { return std::make_unique<Tesmi::XMLParser>(); };
    const auto read = [&](const std::unique_ptr<Tesmi::XMLParser>& parser) {
        benchmark::DoNotOptimize(ReadOnly(*parser, path));
    };
#ifdef TESMI_HAVE_PUGIXML
    const auto newDocument = [] { return std::make_unique<pugi::xml_document>(); };
    const auto parse = [&](const std::unique_ptr<pugi::xml_document>& document) {
        benchmark::DoNotOptimize(document->load_file(path.c_str()));
    };
#else
    const auto newDocument = newParser;
    const auto parse = read;
#endif
    // Enough calls for a round of the slowest of the three to last some 20 ms.
    const int calls = std::max(1, static_cast<int>(20000.0 / std::max(TimePerLoad(newScene, load, 3), 1.0)));
    std::vector<double> base, reader, loader, readerRatio, loaderRatio;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            base.push_back(TimePerLoad(newDocument, parse, calls));
            reader.push_back(TimePerLoad(newParser, read, calls));
            loader.push_back(TimePerLoad(newScene, load, calls));
            readerRatio.push_back(reader.back() / base.back());
            loaderRatio.push_back(loader.back() / base.back());
        }
    }
#ifdef TESMI_HAVE_PUGIXML
    std::printf("%-26s pugixml %8.1f us  reader %8.1f us (x%5.2f)  Scene::Load %8.1f us (x%5.2f)\n", label.c_str(),
                Median(base), Median(reader), Median(readerRatio), Median(loader), Median(loaderRatio));
    state.counters["reader/pugixml"] = Median(readerRatio);
    state.counters["load/pugixml"] = Median(loaderRatio);
#else
    std::printf("%-26s reader %8.1f us  Scene::Load %8.1f us (no pugixml baseline)\n", label.c_str(), Median(reader),
                Median(loader));
    state.counters["load/reader"] = Median(loaderRatio);
#endif
}

void BM_GeneratedObjects(benchmark::State& state)
{
    const std::string path = "/tmp/bench_scene_" + std::to_string(getpid()) + "_objects.xml";
    const std::string text = GenerateObjects(500);
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    CompareWithBaseline(state, "500 objects", path);
    std::remove(path.c_str());
}
BENCHMARK(BM_GeneratedObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

// The demo's scene files, as the game reads them.
const bool kDemoScenesRegistered = [] {
    for (const char* name : {"SceneDemo", "SceneDemoRoom", "SceneDemoCloseUp", "SceneDemoAlcove", "SceneTrophies1",
                             "SceneTrophies2", "Menu"}) {
        const std::string path = std::string(TESMI_SOURCE_DIR) + "/data/properties/" + name + ".xml";
        benchmark::RegisterBenchmark(("BM_DemoScene/" + std::string(name)).c_str(),
                                     [name, path](benchmark::State& state) { CompareWithBaseline(state, name, path); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
