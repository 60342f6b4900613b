#pragma once
// Chapter E's first two sub-scenes played through the real program, as
// stages of a walkthrough: the lianas and the stones in E1, the balance and
// the root in E2 (the machete's two cuts in either order), the better rock on
// the button, gates 1 and 3 won and entered, the rooted stick on the branch
// and E5 entered, the axe's three blows on the big root, and gate 2 won and
// walked through past the footprints until chapter F is pushed. Each stage
// starts from chapter E on top and set up, so a close and a Continue may come
// between any two.
#include "support/ChapterDriver.h"

#include <vector>

namespace TestSupport {

// `rootFirst`: the machete cuts E2's root before the table's lianas.
std::vector<WalkStage> ChapterEWalk(bool rootFirst);

}  // namespace TestSupport
