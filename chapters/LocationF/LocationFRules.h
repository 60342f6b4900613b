#pragma once
// Engine-free rules of chapter F's hall: the three masks form a 3-bit
// pattern (mask 1 weighs 4, mask 2 weighs 2, mask 3 weighs 1) that decides
// which of the three stairs stand out of the wall, and which patterns slide
// the hidden chest out. Stairs move for a fixed time at their own speed.
#include <array>

namespace Tesmi {
namespace LocationFRules {

constexpr int kMaskCount = 3;
constexpr int kPatternCount = 8;

// Stairs 1 to 3 out (true) or back, per pattern.
constexpr std::array<std::array<bool, 3>, kPatternCount> kStairsOut = {{
    {false, false, false},  // 0
    {true, true, false},    // 1
    {false, true, false},   // 2
    {false, true, false},   // 3
    {false, true, true},    // 4
    {false, false, false},  // 5
    {false, false, true},   // 6
    {false, false, false},  // 7
}};

// Patterns 2 and 7 slide the chest out (the first time only).
constexpr bool RevealsChest(int pattern) { return pattern == 2 || pattern == 7; }

// The pattern of three mask states (their low bits).
constexpr int Pattern(int mask1, int mask2, int mask3) { return (mask1 & 1) * 4 + (mask2 & 1) * 2 + (mask3 & 1); }

// The bit of mask k (0 to 2) in a pattern.
constexpr int MaskBit(int mask) { return 4 >> mask; }

// The first mask (0 to 2, mask 1 first) whose state differs between the
// patterns; -1 when none does.
constexpr int FirstDifferingMask(int from, int to) {
    for (int k = 0; k < kMaskCount; ++k)
        if ((from & MaskBit(k)) != (to & MaskBit(k))) return k;
    return -1;
}

// A stairs moves for this long at its speed (units per second), stairs 1 to 3.
constexpr float kStairsTime = 2.0f;
constexpr std::array<float, 3> kStairsSpeed = {40.0f, 30.0f, 20.0f};

// A mask turns half a turn at 90 degrees per second.
constexpr float kMaskTurnSpeed = 90.0f;
constexpr float kMaskTurnTime = 2.0f;

}  // namespace LocationFRules
}  // namespace Tesmi
