#pragma once
// What a minigame screen shows, read back from the frame just drawn: pixels
// by game point (the harness's window is the game's 1024 x 768), counts of
// pixels of a colour or changed between two frames in a rectangle, and the
// checks every minigame's frame shares.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scenegraph/Clip.h"
#include "scene/Scene.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <string>

namespace MinigameFrames {

struct Rect {
    int x, y, width, height;
};

class Frame {
public:
    Frame() = default;
    explicit Frame(TestSupport::GameHarness& g) { pixels = g.ReadFrame(width, height); }

    bool Empty() const { return pixels.empty(); }
    // 0 outside the frame.
    std::uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // Pixels of the rectangle within `tolerance` of the colour in each channel.
    int CountColour(const Rect& r, std::uint32_t rgb, int tolerance) const
    {
        int count = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (Near(At(x, y), rgb, tolerance))
                    ++count;
        return count;
    }
    // Pixels of the rectangle that differ from the other frame's.
    int CountChanged(const Frame& other, const Rect& r) const
    {
        int count = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if ((At(x, y) & 0xFFFFFF) != (other.At(x, y) & 0xFFFFFF))
                    ++count;
        return count;
    }

    static bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }

    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// Whether the in-game menu's gears (brown squares of the placeholder HUD,
// 56 and 28 wide at (420, 250) and (604, 250)) are drawn: most of their
// squares in the gear's brown, which a few pixels of a gradient may match.
inline bool GearSquareShown(const Frame& frame)
{
    constexpr std::uint32_t kGearBrown = 0x604020;
    return frame.CountColour({400, 230, 40, 40}, kGearBrown, 6) > 800 ||
           frame.CountColour({594, 240, 20, 20}, kGearBrown, 6) > 200;
}

// Whether the tutorial pointer's frame (a 96-px square with a 6-px border in
// the pointer's yellow) is drawn centred on the point: each of its four sides
// mostly yellow where it should be, so a frame a few pixels off fails.
inline bool PointerFrameAround(const Frame& frame, int x, int y)
{
    constexpr std::uint32_t kPointerYellow = 0xFFD040;
    const Rect sides[] = {{x - 47, y - 36, 4, 72}, {x + 43, y - 36, 4, 72},
                          {x - 36, y - 47, 72, 4}, {x - 36, y + 43, 72, 4}};
    for (const Rect& side : sides)
        if (frame.CountColour(side, kPointerYellow, 40) < side.width * side.height * 3 / 4)
            return false;
    return true;
}

// The words the HUD's end button shows, "Skip", "Finish" or both with a space.
inline std::string EndButtonWords(TestSupport::GameHarness& g)
{
    std::string words;
    Tesmi::TMenuWidget* hud = g.Hud();
    for (const char* word : {"Skip", "Finish"}) {
        const auto clip = hud && hud->GetScene()
                              ? hud->GetScene()->FindClip(std::string("_root.MinigameEndButt.ButtonClip.") + word + "Text")
                              : nullptr;
        if (clip && clip->IsVisible())
            words += (words.empty() ? "" : " ") + std::string(word);
    }
    return words;
}

}  // namespace MinigameFrames
