#pragma once
// The pairs board played as a player plays it: the stage's pair, as the
// board's own search finds it, pressed on its two buttons.
#include "support/GameHarness.h"

namespace Tesmi {
class TwoMatchingMinigame;
}

namespace TestSupport {

// One press of the stage's pair, then the board's time to turn the pair; or
// half a second's wait while the board is not laid out (its buttons come
// once it is, and go when their pair is found).
void PressOnePair(GameHarness& g, Tesmi::TwoMatchingMinigame& screen);

}  // namespace TestSupport
