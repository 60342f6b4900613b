#pragma once
// Chapter G played through the real program, as stages of a walkthrough
// from a profile seeded at the chapter to its hand-over: the dungeon and the
// cenote by their doors and arrows, the riddle won by its answers, the crank
// on the wheel's axis and the wheel turned, the cenote's list found in two
// halves, the three figures it gives put into their slots with a wrong one
// first, the rope and the major-hint screen, the lever on the rock and
// turned, the trace clicked, the rope on the planks and the raft pushed onto
// the water, the statue observed, the tunnel and cutscene 5 until chapter
// H's location is on top. A game closed during cutscene 5 and continued
// shows the cutscene again (the save as it came holds the transition); one
// back in the cenote clicks the tunnel again.
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"

#include <string>
#include <vector>

namespace TestSupport {

std::vector<WalkStage> ChapterGWalk();

}  // namespace TestSupport
