#pragma once
// Chapter G's dungeon played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the dungeon and the
// cenote by their doors and arrows, the riddle won by its answers, the crank
// on the wheel's axis and the wheel turned, the three figures (put into the
// bar by the test: the cenote's list that gives them comes later) with a
// wrong one first, and the rope and the major-hint screen.
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"

#include <string>
#include <vector>

namespace TestSupport {

std::vector<WalkStage> ChapterGDungeonWalk();

}  // namespace TestSupport
