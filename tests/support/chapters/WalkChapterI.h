#pragma once
// Chapter I's hall played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the trap won stage by
// stage along its boards' ways, gate 1's sliding blocks by the oracle's
// moves, I2 and back, the child trace and the stalactite search.
// ChapterIGate2Walk goes on with gate 2's pipes turned along the flow's way
// and I3 entered.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterIHallWalk();
std::vector<WalkStage> ChapterIGate2Walk();
// From I3 on: the stone on the barrel, the boards on the bridge, the plank,
// both roots cut, the cenote search, the raft (the stages up to the
// crossing, then from it), the relief, the matching game by its oracle's
// clicks, the exit and cutscene 7 waited out to chapter J.
std::vector<WalkStage> ChapterIToRaftWalk();
std::vector<WalkStage> ChapterICrossingWalk();

// The chapter's flags for the digest, read from the top game screen.
std::string ChapterISavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
