// Feeds arbitrary trap stage files to the reader, then builds the stage and
// plays a few steps in every direction with every delayed action run. Seeds:
// the generated stages, e.g.
//   mkdir -p /tmp/trap-corpus && cp data/properties/MinigameInstances/Trap/*.xml /tmp/trap-corpus
//   build/fuzz/tests/fuzz/fuzz_TrapLevel /tmp/trap-corpus -max_total_time=300
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "minigames/Trap/TrapLevelFile.h"
#include "minigames/rules/TrapOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = FuzzInput::WriteXmlFile("trap", data, size);
    if (input.empty()) return 0;

    Tesmi::TrapTimelineView view;
    Tesmi::TrapBoard board(&view);
    int stagesLeft = 0;
    Tesmi::ReadTrapLevelFile(input, board, stagesLeft);
    board.PrepareStage();
    board.InitFireLines();
    view.timeline.RunAll(10000);
    for (int step = 0; step < 16; ++step) {
        board.Move(step % 4);
        view.timeline.RunAll(10000);
    }
    return 0;
}
