// Feeds arbitrary files to the sliding-block level reader, then presses every
// arrow of what it built and asks for a hint. Seeds: tests/fuzz/seeds/SlidersLevel
// and the generated levels, e.g.
//   mkdir -p /tmp/sliders-corpus && cp tests/fuzz/seeds/SlidersLevel/* data/properties/MinigameInstances/SlidersMinigameLevels/*.xml /tmp/sliders-corpus
//   build/fuzz/tests/fuzz/fuzz_SlidersLevel /tmp/sliders-corpus -max_total_time=300
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "minigames/Sliders/SlidersMinigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = FuzzInput::WriteXmlFile("sliders", data, size);
    if (input.empty()) return 0;

    auto screen = std::make_shared<Tesmi::SlidersMinigame>(nullptr, "TEMP");
    Tesmi::SlidersMinigame::ReadLevelFile(input, *screen);
    if (const auto& board = screen->GetBoard()) {
        const int blocks = static_cast<int>(board->GetBlocks().size());
        for (int id = 199; id <= 400 + blocks; ++id) {
            screen->ButtonDownClicks(id, 1);
            screen->GetCommandManager().Update(1.0f);
        }
        screen->ShowHint();
    }
    return 0;
}
