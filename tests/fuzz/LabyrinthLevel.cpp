// Feeds arbitrary labyrinth level files to the level reader, then runs the
// character from the start over an arrow on every half-cell it may take one,
// walks it back and shows the hint trail, as a level without a screen would.
// Seeds: the generated levels, e.g.
//   mkdir -p /tmp/labyrinth-corpus && cp data/properties/MinigameInstances/Labirynth/*.bin /tmp/labyrinth-corpus
//   build/fuzz/tests/fuzz/fuzz_LabyrinthLevel /tmp/labyrinth-corpus -max_total_time=300
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "minigames/Labyrinth/cLabLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = FuzzInput::WriteXmlFile("labyrinth", data, size);
    if (input.empty()) return 0;

    Tesmi::cLabLevel level(nullptr);
    if (!level.LoadLevelFile(input)) return 0;
    level.SetTileImage(nullptr);
    level.SetCenter(512, 384);
    // A click on every fourth half-cell lays or turns an arrow.
    for (int y = 0; y < 2 * level.GetHeight(); ++y)
        for (int x = y % 4; x < 2 * level.GetWidth(); x += 4) {
            level.SetCursor(int(level.GetOriginX()) + 40 * x + 20, int(level.GetOriginY()) + 40 * y + 20);
            level.Click(0);
        }
    level.FirstKeyPoint();
    level.StartRun();
    for (int frame = 0; frame < 3000; ++frame) level.UpdateLevel(0.05f);
    level.ShowHint({});
    level.Reset();
    for (int frame = 0; frame < 600; ++frame) level.UpdateLevel(0.05f);
    return 0;
}
