#pragma once
// The minigames the chapters open, won as a player wins them: each tutorial
// the first time by its own clicks, then every stage by the moves its oracle
// or its search gives, clicked where the screen draws its parts. Each
// returns once the minigame has left the top (or its time ran out, with a
// failed test).
#include "support/GameHarness.h"

namespace TestSupport {

// The rotation game: the pipes of the oracle's way turned by clicks.
void WinRotateByMoves(GameHarness& g);
// The sliding blocks: the arrows of the oracle's shortest way pressed at the blocks' ends.
void WinSlidersByMoves(GameHarness& g);
// The letter riddle: each question's teeth turned to the answer.
void WinRiddleByMoves(GameHarness& g);
// The pairs board: each stage's pair, as the board's own search finds it.
void WinPairsByMoves(GameHarness& g);
// The wheels: the oracle's fewest clicks on the wheels, stage after stage.
void WinWheelsByMoves(GameHarness& g);

}  // namespace TestSupport
