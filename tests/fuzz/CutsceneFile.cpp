// Feeds arbitrary cutscene files to the cutscene reader, then plays what was
// read for a few seconds and draws it into a recording context. Seeds:
// tests/fuzz/seeds/CutsceneFile (a cutscene cut short) and the generated
// cutscenes, copied into a corpus folder, e.g.
//   mkdir -p /tmp/cutscene-corpus && cp tests/fuzz/seeds/CutsceneFile/* data/properties/CutsceneMainMenu.xml \
//     data/properties/Cutscenes/*.xml /tmp/cutscene-corpus
//   build/fuzz/tests/fuzz/fuzz_CutsceneFile /tmp/cutscene-corpus -max_total_time=300
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "graphics/GuiGraphics.h"
#include "shell/Cutscene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = FuzzInput::WriteXmlFile("cutscene", data, size);
    if (input.empty()) return 0;

    Tesmi::Cutscene cutscene(nullptr, input, "");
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
