#pragma once
// Chapter F played through the real program, as stages of a walkthrough from
// the hall's first view (a profile seeded there): the web cut, mask 1 turned
// (pattern 4), locker 2's riddle solved, the oil on hook 3, pattern 1,
// locker 1's board solved and its silver key picked, pattern 2, which
// slides the chest out, the chest opened with the key, the bowl and the gold
// search, the golden key in the gate and the labyrinth won, which hands over
// to chapter G. Each stage starts from the hall on top and set up,
// so a close and a Continue may come between any two.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
class TLocationF;
}  // namespace Tesmi

namespace TestSupport {

std::vector<WalkStage> ChapterFWalk();

// Chapter F's saved fields for a digest (empty when the screen is another).
std::string ChapterFSavedFields(Tesmi::GamesBase& screen);

// The hall among the application's screens, or null.
Tesmi::TLocationF* ChapterF(const GameHarness& g);

// Puts a held item back into the bar and waits until the hall shows no
// text bubble and no trophy pop-up is waiting.
void QuietHall(GameHarness& g);

// Clicks a mask's hook and waits out its half turn; false (and a failed
// test) when the pattern is not `pattern` afterwards.
bool TurnMask(GameHarness& g, int mask, int pattern);

}  // namespace TestSupport
