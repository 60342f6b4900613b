#pragma once
// Chapter E played through the real program, as stages of a walkthrough:
// the lianas and the stones in E1, the balance and the root in E2 (the
// machete's two cuts in either order), the better rock on the button, gates 1
// and 3 won and entered, the rooted stick on the branch and E5's list found
// for the fruits, the bowl filled, the statues' four gifts and the figure,
// the figure on E4's shelf and the animals found for the axe, the axe's three
// blows on the big root, and gate 2 won and walked through past the
// footprints, cutscene 4 waited out until chapter F is on top. Each stage but
// the last starts from chapter E on top and set up, so a close and a
// Continue may come between any two; the last also starts from cutscene 4.
#include "support/ChapterDriver.h"

#include <vector>

namespace TestSupport {

// `rootFirst`: the machete cuts E2's root before the table's lianas.
std::vector<WalkStage> ChapterEWalk(bool rootFirst);

}  // namespace TestSupport
