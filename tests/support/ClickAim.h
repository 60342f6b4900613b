#pragma once
// Clicks aimed at a target as a player aims them: with the checks on, a
// click whose point lies off the game area or outside the target's
// rectangle, or where another widget takes the press, fails the test with
// what is there. The harness's helpers that click a clip, an object, a
// widget or a button aim through here; the chapter driver turns the checks
// on while it lives, so every walkthrough clicks only where a player can.
#include <string>

namespace Tesmi {
class Widget;
}

namespace TestSupport {

class GameHarness;

void SetClickChecks(bool on);
bool ClickChecks();

// What takes a press at the game point now: the enabled widget there.
const Tesmi::Widget* WidgetUnder(const GameHarness& g, float x, float y);
// Whether a press at the game point, past the screen's text and hint
// catchers (invisible buttons of id 0, which hand a press over a button on
// to it), reaches no button: a click there only closes what shows.
bool PressReachesNoButton(const GameHarness& g, float x, float y);
// The middle of the game area when a press there reaches no button, else
// the first such point of a coarse grid over the scene above the HUD: empty
// ground, for a test that clicks the scene without acting on it.
void ClearPoint(const GameHarness& g, float& x, float& y);
// The game point amid the words of the text the top screen shows (its
// message panel, else its description bubble or tutorial text); false when
// it shows none.
bool TextWordsPoint(const GameHarness& g, float& x, float& y);
// Clicks the text the top screen shows on its words, as a player closes it.
// What else the click did, empty when nothing: the press reached a widget
// other than the texts' catchers (an object, an exit, an item in the bar, a
// minigame's piece), the screens or the location changed, an item came onto
// the cursor or into the bar. `shown` tells whether a text showed.
std::string CloseTextOnItsWords(GameHarness& g, bool& shown);
// Why a press at the game point would miss the target; empty when it lands.
std::string AimFault(const GameHarness& g, const Tesmi::Widget& target, float x, float y);
// Clicks the game point aimed at the target, checked while the checks are
// on. The item on the cursor is let pass: it lies in front of what it is
// dropped on, so what lay at the point before it came there is checked.
void ClickOn(GameHarness& g, const Tesmi::Widget& target, float x, float y, const std::string& what);

}  // namespace TestSupport
