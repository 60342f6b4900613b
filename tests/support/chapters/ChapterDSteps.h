#pragma once
// Steps of chapter D's first hall played as a player plays them, for the
// chapter's walkthroughs: the arrows between the halls, items taken from the
// scene or the bar by the item itself (several items share a name, so a
// look-up by name cannot tell them apart), the rubies through the fire, the
// wheels onto their axes, the wheels game won and the way out by the gate.
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"

#include <string>

namespace Tesmi {
class TLocationD;
struct sItemDef;
}  // namespace Tesmi

namespace TestSupport {
namespace ChapterD {

// The chapter's screen among the application's screens, or null.
Tesmi::TLocationD* Chapter(const GameHarness& g);

// How many times the sound of that resource id started, whichever group
// holds it (the harness names only some groups' sounds by their id).
long SoundCount(const GameHarness& g, const std::string& id);

// Closes the message bubble when one shows (the hall's start hint on the
// first entry): a click anywhere closes it, and that click does nothing else.
bool CloseMessage(GameHarness& g);

// Clicks an arrow ("D1GotoD2", "D1GotoD3", "D2GotoD1", "D3GotoD1"), after
// closing a message, and lets the switch finish; false (and a failed test)
// when the hall did not change.
bool Walk(GameHarness& g, const std::string& arrow);

// Clicks the first item of that name lying in the current hall; it flies to the bar.
bool PickLying(GameHarness& g, const std::string& item);

// Takes an item of that name from the bar onto the cursor (unless it is held
// already) and drops it on the object; false when none is in the bar.
bool DropFromBar(GameHarness& g, const std::string& item, const std::string& onto);

// Items put straight into the bar, as if found elsewhere.
void GiveItems(GameHarness& g, const Tesmi::sItemDef& def, int count);

// D1: the three lying rubies picked, each put into a fire slot (the first
// three), turned black and taken out with the machete into the bar.
bool RubiesThroughFire(GameHarness& g);

// D1: three wheels from the bar onto "Axis2" to "Axis4"; the wheels game is then ready.
bool WheelsOntoAxes(GameHarness& g);

// D1: the table opens the wheels game, which is won by the oracle's clicks
// on the wheels; back in D1 the gate rises.
bool WinWheelsGame(ChapterDriver& driver, GameHarness& g);

// D1 with the gate open: the exit reveals the scratch trace, its bubble
// closes, and the hand-over plays cutscene 3 until chapter E is on top.
bool LeaveByTheGate(ChapterDriver& driver, GameHarness& g);

}  // namespace ChapterD
}  // namespace TestSupport
