#pragma once
// The memory board's walkthrough as stages: the crystal and the entrance,
// each stage's shake and the jewels dragged home, and the exit to chapter D.
// A close and a Continue may come between any two; a stage that places the
// jewels of a board continued before its shake shakes it first. The board's
// tutorial is taken as seen (the profile has completed the board once).
#include <vector>

#include "support/ChapterDriver.h"

namespace TestSupport {

// "crystal", "shake 2", "place 2", "shake 3", "place 3", "shake 4",
// "place 4", "exit".
std::vector<WalkStage> MemoBoardStages();

}  // namespace TestSupport
