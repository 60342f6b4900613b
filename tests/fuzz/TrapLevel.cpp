// Feeds arbitrary trap stage files to the reader, then builds the stage and
// plays a few steps in every direction with every delayed action run. Seeds:
// the generated stages, e.g.
//   mkdir -p /tmp/trap-corpus && cp data/properties/MinigameInstances/Trap/*.xml /tmp/trap-corpus
//   build/fuzz/tests/fuzz/fuzz_TrapLevel /tmp/trap-corpus -max_total_time=300
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "minigames/Trap/TrapLevelFile.h"
#include "minigames/rules/TrapOracle.h"

namespace {

// A file of the process's own for the input.
std::string InputPath() {
    static const std::string path = "/tmp/fuzz_trap_" + std::to_string(getpid()) + ".xml";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(InputPath().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    Tesmi::TrapTimelineView view;
    Tesmi::TrapBoard board(&view);
    int stagesLeft = 0;
    Tesmi::ReadTrapLevelFile(InputPath(), board, stagesLeft);
    board.PrepareStage();
    board.InitFireLines();
    view.timeline.RunAll(10000);
    for (int step = 0; step < 16; ++step) {
        board.Move(step % 4);
        view.timeline.RunAll(10000);
    }
    return 0;
}
