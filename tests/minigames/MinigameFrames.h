#pragma once
// What a minigame screen shows, read back from the frame just drawn: pixels
// by game point (the harness's window is the game's 1024 x 768), counts of
// pixels of a colour or changed between two frames in a rectangle, and the
// checks every minigame's frame shares.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scene/BaseObject.h"
#include "scene/Scene.h"
#include "game/GamesBase.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <string>
#include <utility>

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

// Where the tutorial pointer's arrow ends near a target centred at the point:
// of the arrow's pixels (its yellow body and brown edge, exact but for the
// blending of its edge) within the frame's inner square, the one nearest the
// point. The arrow comes in from a corner, its tip bobbing 16 px along its
// way, so the nearest pixel is its tip. {-1, -1} when no arrow reaches in.
inline std::pair<int, int> PointerTip(const Frame& frame, int x, int y)
{
    constexpr std::uint32_t kArrowBody = 0xFFD040, kArrowEdge = 0x804000;
    constexpr int kInner = 40;
    std::pair<int, int> tip{-1, -1};
    int best = -1;
    for (int py = y - kInner; py <= y + kInner; ++py)
        for (int px = x - kInner; px <= x + kInner; ++px) {
            const std::uint32_t p = frame.At(px, py);
            if (!Frame::Near(p, kArrowBody, 12) && !Frame::Near(p, kArrowEdge, 12))
                continue;
            const int d = (px - x) * (px - x) + (py - y) * (py - y);
            if (best < 0 || d < best) {
                best = d;
                tip = {px, py};
            }
        }
    return tip;
}

// What is wrong with the tutorial pointer on a target drawn in the
// rectangle, empty when nothing: its frame (when `framed`) centred on the
// rectangle within a couple of pixels, and its arrow's tip inside the
// rectangle or at most 4 px from it.
inline std::string PointerOffTarget(const Frame& frame, const Rect& target, bool framed)
{
    const int cx = target.x + target.width / 2, cy = target.y + target.height / 2;
    std::string wrong;
    if (framed && !PointerFrameAround(frame, cx, cy))
        wrong += "no pointer frame centred on " + std::to_string(cx) + "," + std::to_string(cy) + "; ";
    const auto [tx, ty] = PointerTip(frame, cx, cy);
    constexpr int kSlack = 4;
    if (tx < 0)
        wrong += "no arrow near " + std::to_string(cx) + "," + std::to_string(cy);
    else if (tx < target.x - kSlack || tx >= target.x + target.width + kSlack || ty < target.y - kSlack ||
             ty >= target.y + target.height + kSlack)
        wrong += "the arrow's tip at " + std::to_string(tx) + "," + std::to_string(ty) + " lies outside " +
                 std::to_string(target.x) + "," + std::to_string(target.y) + " " + std::to_string(target.width) +
                 "x" + std::to_string(target.height);
    return wrong;
}

// The rectangle the clip's picture is drawn in, in game points (a picture
// is drawn centred on its clip); empty when the clip shows no picture.
inline Rect PictureRect(const Tesmi::Clip& clip)
{
    const auto picture = boost::dynamic_pointer_cast<const Tesmi::TImageExRenderable>(clip.GetContentConst());
    if (!picture || !picture->GetImage())
        return {0, 0, 0, 0};
    const float w = static_cast<float>(picture->GetCellWidth()) / 2, h = static_cast<float>(picture->GetCellHeight()) / 2;
    const Tesmi::TesmiTransform2D world = clip.GetWorldMatrix();
    const Tesmi::TesmiVector2 a = world.TransformPoint({-w, -h}), b = world.TransformPoint({w, h});
    const int left = static_cast<int>(std::min(a.x, b.x)), top = static_cast<int>(std::min(a.y, b.y));
    return {left, top, static_cast<int>(std::max(a.x, b.x)) - left, static_cast<int>(std::max(a.y, b.y)) - top};
}

// Why the tutorial arrow shown now does not point into the
// rectangle (no zoom: window and game points are one); empty when it does.
inline std::string PointedOutside(const Rect& target)
{
    const Tesmi::PointerHint* shown = Tesmi::PointerHint::Shown();
    if (!shown)
        return "no tutorial arrow shows";
    const Tesmi::TesmiVector2 tip(shown->mTargetX, shown->mTargetY);
    if (target.width <= 0 || target.height <= 0)
        return "the target is drawn nowhere";
    if (tip.x >= static_cast<float>(target.x) && tip.x < static_cast<float>(target.x + target.width) &&
        tip.y >= static_cast<float>(target.y) && tip.y < static_cast<float>(target.y + target.height))
        return "";
    return "the arrow points at " + std::to_string(static_cast<int>(tip.x)) + "," +
           std::to_string(static_cast<int>(tip.y)) + ", outside " + std::to_string(target.x) + "," +
           std::to_string(target.y) + " " + std::to_string(target.width) + "x" + std::to_string(target.height);
}

// The rectangle a widget takes presses in, in game points.
inline Rect WidgetRect(const Tesmi::Widget& widget)
{
    const Tesmi::TPoint<int> at = widget.GetAbsolutePosition();
    return {at.mX, at.mY, widget.mWidth, widget.mHeight};
}

// The rectangle of the named scene object's button; empty when it has none.
inline Rect ObjectRect(const std::string& name)
{
    Tesmi::BaseObject* object = Tesmi::FindBaseObject(name.c_str()).Get();
    const auto button = object ? object->GetButton() : nullptr;
    return button ? WidgetRect(*button) : Rect{0, 0, 0, 0};
}

// The rectangle of the top screen's button of that id, among its children
// and the widgets it added; empty when there is none.
inline Rect ButtonRect(const TestSupport::GameHarness& g, int id)
{
    std::vector<Tesmi::Widget*> open;
    if (Tesmi::GamesBase* screen = g.TopScreen()) {
        open.push_back(screen);
        open.insert(open.end(), screen->mAddedWidgets.begin(), screen->mAddedWidgets.end());
    }
    while (!open.empty()) {
        Tesmi::Widget* widget = open.back();
        open.pop_back();
        if (!widget)
            continue;
        if (auto* button = dynamic_cast<Tesmi::ButtonWidget*>(widget); button && button->mId == id)
            return WidgetRect(*button);
        for (Tesmi::Widget* child : widget->GetChildren())
            open.push_back(child);
    }
    return {0, 0, 0, 0};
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
