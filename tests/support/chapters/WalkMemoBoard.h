#pragma once
// The memory board's walkthrough as stages: the crystal and the entrance,
// each stage's shake and the jewels dragged home, and the exit to chapter D.
// A close and a Continue may come between any two; a stage that places the
// jewels of a board continued before its shake shakes it first. The board's
// tutorial is taken as seen (the profile has completed the board once).
#include <vector>

#include "support/ChapterDriver.h"

namespace Tesmi {
class TMemoBoard;
}

namespace TestSupport {

// A point of jewel i's picture where a press reaches the jewel's own button
// (no other jewel nor anything clickable lies over it), the centre first;
// false when the jewel is covered all over.
bool JewelPressPoint(const GameHarness& g, const Tesmi::TMemoBoard& board, int i, float& x, float& y);
// Drags jewel i with the mouse as a player does: the pointer onto the
// jewel's picture, the left button down, moves in `steps` towards the game
// point (x, y) and the button up there. False (and a failed test) when the
// press did not take the jewel up or the release left it on the pointer.
bool DragJewelWithMouse(GameHarness& g, Tesmi::TMemoBoard& board, int i, float x, float y, int steps = 6);

// "crystal", "shake 2", "place 2", "shake 3", "place 3", "shake 4",
// "place 4", "exit".
std::vector<WalkStage> MemoBoardStages();

}  // namespace TestSupport
