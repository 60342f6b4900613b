#pragma once
// How well a search list's lines read on the bar under them, from the frame:
// the ground is the commonest colour of the lines' rectangle, the ink the
// pixel that stands out from it most. A list a player can read reaches a
// contrast of 4.5 to 1 (the relative luminances' ratio, each plus 0.05).
#include <string>

namespace Tesmi {
class HiddenObjectsList;
}

namespace TestSupport {

class GameHarness;

struct ListReading {
    double contrast = 0;  // of the ink on the ground
    int inkPixels = 0;    // pixels standing out from the ground at least 3 to 1
    std::string where;    // the rectangle read, for a failure's message
};

// The list's lines as the frame drawn now shows them (drawing on read).
ListReading ReadListLines(GameHarness& g, const Tesmi::HiddenObjectsList& list);

}  // namespace TestSupport
