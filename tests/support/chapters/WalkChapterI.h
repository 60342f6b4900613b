#pragma once
// Chapter I's hall played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the trap won stage by
// stage along its boards' ways, gate 1's sliding blocks by the oracle's
// moves, I2 and back, the child trace and the stalactite search.
// ChapterIGate2Walk goes on with gate 2's pipes turned along the flow's way
// and I3 entered; after the stalactite search the rotation game does not
// start yet (see the walkthrough test).
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterIHallWalk();
std::vector<WalkStage> ChapterIGate2Walk();

// The chapter's flags for the digest, read from the top game screen.
std::string ChapterISavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
