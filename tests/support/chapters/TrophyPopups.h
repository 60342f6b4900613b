#pragma once
// Trophy pop-ups closed as a player closes them, wherever a chapter's stage
// waits for the game to be quiet. A pop-up comes when a trophy is earned,
// which depends on the play before (a whole game earns some that a chapter
// played from a seeded profile does not), so each is handled only if it comes.
#include "support/GameHarness.h"

namespace TestSupport {

// A trophy's pop-up, when one shows within `seconds`, closed: with the
// trophy tutorial (a profile that has seen no trophy yet) its text is closed
// and the trophy button it points at opens the trophy room, which Escape
// closes; else a click closes the pop-up once it may close. True when none
// came or it closed; false (with a failed test) when it could not be closed.
bool CloseTrophyPopup(GameHarness& g, float seconds = 8);

// Every trophy waiting to be announced, each pop-up closed as it shows, for
// at most `seconds`; a pop-up already showing is closed and a tutorial
// pointer left on the trophy button is followed first. A pop-up waits while the screen is busy (a bubble, a
// fader) and while the HUD hides its buttons; what is still queued then is
// left for a later wait. False (with a failed test) when a pop-up could not
// be closed.
bool CloseQueuedTrophyPopups(GameHarness& g, float seconds = 10);

}  // namespace TestSupport
