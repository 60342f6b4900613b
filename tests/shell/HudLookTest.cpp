// What a player sees of the HUD, read back from frames drawn with and without
// a piece: the hint's two gears are drawn as cogs, not as squares, the
// search list's finds stand out from the bar they are written on, and the
// items of the bar lie on the panel.
#include "game/HOSubgame.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using TestSupport::GameHarness;

int Luma(std::uint32_t argb) {
    return (static_cast<int>((argb >> 16) & 0xFF) * 3 + static_cast<int>((argb >> 8) & 0xFF) * 6 +
            static_cast<int>(argb & 0xFF)) / 10;
}

// The frame drawn with a piece and without it (by game point: the harness's
// window is the game's size).
struct WithAndWithout {
    WithAndWithout(GameHarness& g, const std::function<void(bool)>& show) {
        show(true);
        g.Redraw();
        with = g.ReadFrame(width, height);
        show(false);
        g.Redraw();
        without = g.ReadFrame(width, height);
        show(true);
    }
    std::uint32_t With(int x, int y) const { return with[Index(x, y)] & 0xFFFFFFu; }
    std::uint32_t Without(int x, int y) const { return without[Index(x, y)] & 0xFFFFFFu; }
    bool Changed(int x, int y) const { return With(x, y) != Without(x, y); }
    int ChangedIn(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += Changed(x, y);
        return count;
    }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * std::size_t(width) + std::size_t(x); }
    std::vector<std::uint32_t> with, without;
    int width = 0, height = 0;
};

// The demo room opened and its welcome over, drawn: `look` reads its frames,
// then the window closes and the game must end cleanly.
void InTheRoomAfterItsWelcome(const std::function<void(GameHarness&)>& look) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        look(g);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(HudLook, TheHintGearsAreCogsNotSquares) {
    InTheRoomAfterItsWelcome([&](GameHarness& g) {
        g.MoveMouse(500, 400);
        Tesmi::TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        struct Gear {
            const char* clip;
            int size, teeth;
        };
        for (const Gear& gear : {Gear{"_root.Wheel1_1", 56, 10}, Gear{"_root.Wheel1_2", 28, 7}}) {
            SCOPED_TRACE(gear.clip);
            const boost::shared_ptr<Tesmi::Clip> clip = hud->GetScene()->FindClip(gear.clip);
            ASSERT_TRUE(clip);
            ASSERT_TRUE(clip->IsVisible());
            const WithAndWithout frames(g, [&](bool shown) { clip->SetVisible(shown); });
            const Tesmi::TesmiVector2 at = clip->GetTranslationAbsolute();
            const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y), half = gear.size / 2;
            EXPECT_GT(frames.ChangedIn(cx - 3, cy - half / 2 - 2, cx + 3, cy - half / 2 + 2), 12) << "no gear drawn";
            // The square's top corners stay as they were.
            EXPECT_EQ(frames.ChangedIn(cx - half, cy - half, cx - half + 4, cy - half + 4), 0) << "a square's corner";
            EXPECT_EQ(frames.ChangedIn(cx + half - 4, cy - half, cx + half, cy - half + 4), 0) << "a square's corner";
            // Round the upper half, through the teeth: drawn and clear by turns.
            const float radius = static_cast<float>(half) * 0.88f;
            int turns = 0;
            bool last = false;
            for (int step = 0; step <= 180; ++step) {
                const float angle = 3.14159265f * (1.0f + static_cast<float>(step) / 180.0f);
                const bool drawn = frames.Changed(cx + static_cast<int>(std::lround(radius * std::cos(angle))),
                                                  cy + static_cast<int>(std::lround(radius * std::sin(angle))));
                turns += step > 0 && drawn != last;
                last = drawn;
            }
            EXPECT_GE(turns, gear.teeth - 2) << "no teeth round the gear";
        }
    });
}

// The finds are written in black on the bar's panel: most of the pixels the
// list changes are far darker than the bar under them.
TEST(HudLook, TheSearchListStandsOutFromItsBar) {
    InTheRoomAfterItsWelcome([&](GameHarness& g) {
        // No tutorial box over the close-up.
        g.Profile()->AppendCompletedGame("HOTutorial");
        g.ClickObject("CloseUp");
        g.Seconds(2.1f);
        const auto list = g.Room()->GetCloseUp().GetList();
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->IsActive());
        g.MoveMouse(1016, 20);
        const WithAndWithout frames(g, [&](bool shown) { list->mSetActive(shown); });
        int written = 0, standing = 0;
        for (int y = 700; y < 768; ++y)
            for (int x = 150; x < 850; ++x) {
                if (!frames.Changed(x, y)) continue;
                ++written;
                standing += Luma(frames.Without(x, y)) - Luma(frames.With(x, y)) > 100;
            }
        EXPECT_GT(written, 100) << "no list drawn";
        EXPECT_GT(standing, written / 3) << "the finds hardly stand out from the bar";
    });
}

// The "Hint ready" plate is drawn once: its fader, which lends the plate
// its fade, draws nothing of its own where the plate stands.
TEST(HudLook, TheHintReadyPlateIsDrawnOnce) {
    InTheRoomAfterItsWelcome([&](GameHarness& g) {
        g.MoveMouse(500, 400);
        Tesmi::TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->IsHintReady());
        const boost::shared_ptr<Tesmi::Clip> plate = hud->GetScene()->FindClip("_root.HintText");
        const boost::shared_ptr<Tesmi::Clip> fader = hud->GetScene()->FindClip("_root.HintRefFader");
        ASSERT_TRUE(plate && fader);
        ASSERT_TRUE(plate->IsVisible());
        const Tesmi::TesmiVector2 at = plate->GetTranslationAbsolute();
        const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
        const WithAndWithout withPlate(g, [&](bool shown) { plate->SetVisible(shown); });
        EXPECT_GT(withPlate.ChangedIn(cx - 60, cy - 14, cx + 60, cy + 14), 1000) << "no plate drawn";
        plate->SetVisible(false);
        const WithAndWithout withFader(g, [&](bool shown) { fader->SetVisible(shown); });
        plate->SetVisible(true);
        EXPECT_EQ(withFader.ChangedIn(cx - 80, cy - 30, cx + 80, cy + 30), 0) << "a second plate under the first";
    });
}

// An item picked into the bar is drawn on the HUD's panel, not under it: the
// lower part of its cell, which the panel's band covers, shows the item.
TEST(HudLook, ItemsInTheBarLieOnThePanel) {
    InTheRoomAfterItsWelcome([&](GameHarness& g) {
        g.ClickObject("Key");
        g.Seconds(1.5f);
        g.MoveMouse(500, 400);
        const boost::shared_ptr<Tesmi::Inventory> bar = g.Room()->GetInventory();
        ASSERT_TRUE(bar);
        ASSERT_FALSE(bar->GetGroup(0).mItems.empty()) << "the key is in the bar";
        const Tesmi::TesmiVector2 cell = bar->CellCentre(0);
        const WithAndWithout frames(g, [&](bool shown) { bar->mSetActive(shown); });
        constexpr int kPanelTop = 704;  // the panel's band: 64 px round its middle at 736
        const int cx = static_cast<int>(cell.x), bottom = static_cast<int>(cell.y) + 20;
        int shown = 0;
        for (int y = kPanelTop + 2; y < bottom; ++y)
            for (int x = cx - 16; x < cx + 16; ++x) shown += std::abs(Luma(frames.With(x, y)) - Luma(frames.Without(x, y))) > 40;
        EXPECT_GT(shown, (bottom - kPanelTop - 2) * 32 / 2) << "the item's lower part is covered";
    });
}

}  // namespace
