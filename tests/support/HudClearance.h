#pragma once
// Whether the things a player clicks in a location show where they lie: clear
// of the HUD (its buttons, the "Hint ready" plate, the compass gears and the
// bar, read from the HUD itself), drawn, and not covered whole by a picture
// the scene draws above them. The chapters' set-up test asks it of every
// sub-scene; the aimed clicks of the walkthroughs ask it of each object they
// click.
#include "core/TesmiVector2.h"
#include "game/TakeUseGamesBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tesmi {
class BaseObject;
class GamesBase;
class Inventory;
class ClipBase;
class Scene;
class TMenuWidget;
class Widget;
}  // namespace Tesmi

namespace TestSupport {

class GameHarness;

// A named rectangle in game points.
struct ScreenBox {
    std::string what;
    float left = 0, top = 0, right = 0, bottom = 0;

    bool Meets(const ScreenBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Holds(const ScreenBox& o) const {
        return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
    }
    bool HoldsPoint(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    std::string Text() const;
};

// The HUD's rectangles: the notebook, trophy, hint, question and menu
// buttons, the hint plate, the two compass gears and the bar's panel; with a
// location's item bar, its cells and the items in them, which rise above the
// panel.
std::vector<ScreenBox> HudBoxes(Tesmi::TMenuWidget& hud, const Tesmi::Inventory* bar = nullptr);

// What is wrong with one clickable object of a scene: each HUD rectangle it
// meets, no picture drawn where it lies (an object that is not an item, while
// it is shown), or a picture drawn above its own that covers it whole.
std::vector<std::string> ObjectFaults(const Tesmi::BaseObject& object, const Tesmi::Scene& scene,
                                      const std::vector<ScreenBox>& hud);
// The same for every object, item and slot of the sub-scene, and each
// indicator of its hot spots and exits against the HUD; a sub-scene whose
// scene is not loaded is a fault of its own.
std::vector<std::string> SubSceneFaults(const Tesmi::TakeUseGamesBase::sSubGame& sub, const std::vector<ScreenBox>& hud);
// A minigame's HUD rectangles: the HUD's, its Leave button and its
// Skip/Finish button where it stands once risen, whether it has risen yet.
std::vector<ScreenBox> MinigameHudBoxes(Tesmi::TMenuWidget& hud);
// A minigame screen on top: each of its objects a player can click (shown,
// active, enabled, with a button) against its HUD's rectangles
// (MinigameHudBoxes).
std::vector<std::string> MinigameHudFaults(const GameHarness& g);

// Each round "Go" marker of a hot spot of the sub-scene (set up or still to
// come), and with `minigameMarkers` each minigame's "?" marker set up (over
// its whole way as it slides in from below), that lies on the words a picture of the scene writes (the box round its
// letters, read from its file), whether either shows now or later: an
// object's picture, a thing's or a state's the scene shows.
std::vector<std::string> MarkersOnWords(const Tesmi::TakeUseGamesBase::sSubGame& sub, bool minigameMarkers = false);

// Each round "Go" marker of the sub-scene's hot spots that shows now, where
// its picture is drawn (a marker that is not set up or is switched off shows none).
std::vector<ScreenBox> ShownGoMarkers(const Tesmi::TakeUseGamesBase::sSubGame& sub);

// The frame's pixels inside the box (game points), read back as drawn now,
// and the share of them that differs between two such reads: a state change
// that shows changes most of its place, not a rim or a passing spark.
std::vector<std::uint32_t> RegionPixels(GameHarness& g, const ScreenBox& box);
double ChangedShare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after);

// The faults of the object whose button the widget is, when it belongs to a
// sub-scene of the top take-and-use screen (not the bar); empty otherwise.
std::vector<std::string> ClickTargetFaults(const GameHarness& g, const Tesmi::Widget& target);

}  // namespace TestSupport
