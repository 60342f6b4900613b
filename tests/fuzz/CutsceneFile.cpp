// Feeds arbitrary cutscene files to the cutscene reader, then plays what was
// read for a few seconds and draws it into a recording context. Seeds: the
// generated cutscenes, copied into a corpus folder, e.g.
//   mkdir -p /tmp/cutscene-corpus && cp data/properties/CutsceneMainMenu.xml data/properties/Cutscenes/*.xml /tmp/cutscene-corpus
//   build/fuzz/tests/fuzz/fuzz_CutsceneFile /tmp/cutscene-corpus -max_total_time=300
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/GuiGraphics.h"
#include "shell/Cutscene.h"

namespace {

// A file of the process's own for the input.
std::string InputPath() {
    static const std::string path = "/tmp/fuzz_cutscene_" + std::to_string(getpid()) + ".xml";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(InputPath().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    Tesmi::Cutscene cutscene(nullptr, InputPath(), "");
    cutscene.PreLoadMap();
    cutscene.SetCloseOnEnd(false);
    cutscene.Start();
    Tesmi::GuiGraphics g;
    for (int frame = 0; frame < 60 && cutscene.IsRunning(); ++frame) {
        cutscene.UpdateElapsed(0.1f);
        cutscene.Draw(g);
        g.ClearCommands();
    }
    return 0;
}
