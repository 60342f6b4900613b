// Reading a large generated scene file, and the path and variable look-ups
// game code makes on a loaded scene every frame.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "scene/Scene.h"

namespace {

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

}  // namespace
