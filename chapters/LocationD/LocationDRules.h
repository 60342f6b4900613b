#pragma once
// Engine-free rules of chapter D's button search: the fixed order of the
// list's entries, the way a pressed button moves, and the glow clip that
// lights with it.
#include <array>
#include <string>

namespace Tesmi {
namespace LocationDRules {

constexpr int kButtonCount = 10;

// The list shows the buttons in this order whatever order they are found in.
constexpr std::array<int, kButtonCount> kButtonListOrder = {1, 8, 5, 9, 3, 7, 2, 4, 6, 10};

// The screen's centre that a pressed button moves toward.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;

// A press moves the button by (8, 4) px/s times the signs for 0.5 s.
constexpr float kPressSpeedX = 8.0f;
constexpr float kPressSpeedY = 4.0f;
constexpr float kPressTime = 0.5f;

struct PressDirection {
    float x;
    float y;
};

// +1 toward the right or down for a button left of or above the centre, -1
// from the centre on.
constexpr PressDirection PressDirectionAt(float x, float y) {
    return {x < kCentreX ? 1.0f : -1.0f, y < kCentreY ? 1.0f : -1.0f};
}

// "_root.Button3" -> "_root.ButtonGlow3.glow": "Glow" after "_root.Button".
inline std::string GlowFaderPath(const std::string& buttonPath) {
    constexpr std::string::size_type kPrefix = 12;  // "_root." and "Button"
    if (buttonPath.size() < kPrefix) return buttonPath + ".glow";
    return buttonPath.substr(0, kPrefix) + "Glow" + buttonPath.substr(kPrefix) + ".glow";
}

}  // namespace LocationDRules
}  // namespace Tesmi
