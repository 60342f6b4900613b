// Feeds arbitrary scene files to the scene reader. The input holds up to
// three files, a.xml, b.xml and c.xml, separated by lines "--next--"; a.xml
// is loaded, and the others are there to be included, imported from and
// merged (also in cycles). Seeds: tests/fuzz/seeds/SceneFile and the demo
// scene, copied into a corpus folder, e.g.
//   mkdir -p /tmp/scene-corpus && cp tests/fuzz/seeds/SceneFile/* data/properties/SceneDemo.xml /tmp/scene-corpus
//   build/fuzz/tests/fuzz/fuzz_SceneFile /tmp/scene-corpus -max_total_time=300
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "scene/TClipVar.h"

namespace {

// A folder of the process's own, made the working folder so that the files
// can name one another by their bare names.
void EnterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    std::string name = "/tmp/fuzz_scene_" + std::to_string(getpid()) + "_XXXXXX";
    if (mkdtemp(&name[0]) && chdir(name.c_str()) == 0) entered = true;
}

void WriteFile(const char* name, const std::string& text) {
    std::FILE* out = std::fopen(name, "wb");
    if (!out) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterScratchFolder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    static const char* const kNames[] = {"a.xml", "b.xml", "c.xml"};
    static const std::string kSeparator = "\n--next--\n";
    std::size_t start = 0;
    for (const char* name : kNames) {
        const std::size_t end = start > input.size() ? std::string::npos : input.find(kSeparator, start);
        WriteFile(name, start > input.size() ? std::string() : input.substr(start, end - start));
        start = end == std::string::npos ? input.size() + 1 : end + kSeparator.size();
    }

    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    scene->Load("a.xml");
    scene->Update(0.016f);
    // Every graph searched from its first node to its last.
    for (const Tesmi::TGraph& graph : scene->GetGraphs()) {
        std::vector<Tesmi::TGraphNodePtr> path;
        graph.FindPath(path, graph.GetNode(0), graph.GetNode(graph.GetNodeCount() - 1), 0xFFFFFFFFu);
    }
    scene->FindClip("_root.a.b");
    Tesmi::FindSceneObject<Tesmi::TClipVar>(scene, "_root.v");
    scene->GetVarString("name", "L#x");
    Tesmi::TesmiVector2 point;
    scene->GetVarPoint("p", point, point);
    scene->Load("b.xml");
    return 0;
}
