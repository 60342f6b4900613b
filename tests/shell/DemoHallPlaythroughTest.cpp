// The demo room's minigame hall played through the real program: the hall's
// spot opens the stand-in minigame over the HUD's minigame panel; its exit
// button leaves it (the exit callback, back in the hall), and after the
// countdown its end button skips it (the win callback, the spot disabled).
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "minigames/MinigameFrames.h"
#include "scene/BaseObject.h"
#include "shell/DemoMinigameScreen.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;
using Results = std::vector<std::string>;

int Count(const GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];

// The countdown's end, then the time-end sequence until the end button has risen.
void WaitForEndButton(GameHarness& g) {
    for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.Seconds(0.25f);
    ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the end button after the countdown";
    g.Seconds(0.5f);
}

TEST(DemoHall, TheStandInIsLeftByTheExitButtonAndSkippedByTheEndButtonAfterTheCountdown) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::DemoRoomScreen* room = g.Room();
        const boost::shared_ptr<Tesmi::MinigamePointer> spot = room->FindHallSpot("MgDemo");
        ASSERT_TRUE(spot);
        EXPECT_TRUE(spot->IsActive());

        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        EXPECT_EQ(Count(g, "push DemoMinigameScreen"), 1);
        ASSERT_NE(dynamic_cast<Tesmi::DemoMinigameScreen*>(g.TopScreen()), nullptr);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr) << "the minigame's own HUD";
        EXPECT_EQ(hud->GetMode(), 2);
        // The exit button waits for the panel's change to end.
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        EXPECT_TRUE(hud->FindButton(kExitClip)->GetHitWhenHidden());
        EXPECT_FALSE(hud->IsEndButtonShown());

        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove DemoMinigameScreen"), 1);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetHall()) << "back in the hall";
        EXPECT_EQ(room->GetHallResults(), (Results{"MgDemo left"}));
        EXPECT_EQ(g.MessageText(), Tesmi::DemoRoomScreen::kMinigameLeftText);
        EXPECT_TRUE(spot->IsActive());
        g.Wait(8);

        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        g.Wait(58);
        EXPECT_FALSE(hud->IsEndButtonShown()) << "not before the bar is empty";
        WaitForEndButton(g);
        g.ClickHudButton(kEndClip);
        g.Seconds(1);
        EXPECT_EQ(Count(g, "remove DemoMinigameScreen"), 2);
        ASSERT_EQ(g.Room(), room);
        EXPECT_EQ(room->GetHallResults(), (Results{"MgDemo left", "MgDemo won"}));
        EXPECT_EQ(g.MessageText(), Tesmi::DemoRoomScreen::kMinigameWonText);
        EXPECT_FALSE(spot->IsActive()) << "a won spot is disabled";

        // The way back to the room, by the id of the exit's button.
        g.Wait(8);
        Tesmi::BaseObject* back = Tesmi::FindBaseObject("HallBack").Get();
        ASSERT_TRUE(back && back->GetButton());
        g.ClickButton(back->GetButton()->mId);
        g.Seconds(0.5f);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetRoom());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Won, the game closed, started again on the same per-user folder and
// continued: the won spot stays disabled.
TEST(DemoHall, AWonSpotStaysDisabledAfterARestart) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        g.Wait(58);
        WaitForEndButton(g);
        g.ClickHudButton(kEndClip);
        g.Seconds(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_FALSE(g.Room()->FindHallSpot("MgDemo")->IsActive());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        const boost::shared_ptr<Tesmi::MinigamePointer> spot = g.Room()->FindHallSpot("MgDemo");
        ASSERT_TRUE(spot);
        EXPECT_FALSE(spot->IsActive());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Hovering anywhere on a spot shows its name above and to the right of the
// pointer, clear of every title: no title's light text is dimmed by the hover
// text's box (read back from the frames, the pointer's own picture and the
// HUD's hint corner aside).
TEST(DemoHall, ASpotsHoverTextStaysClearOfEveryTitle) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject("Hall");
        g.Seconds(1);
        ASSERT_EQ(g.Room()->GetCurrentSubGame(), &g.Room()->GetHall());
        // Away from every spot, once the hall's arrival texts have gone.
        g.MoveMouse(500, 110);
        g.Seconds(6);
        const MinigameFrames::Frame away(g);
        const auto light = [](std::uint32_t p) {
            return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
        };
        int titlePixels = 0;
        for (int y = 0; y < away.height; ++y)
            for (int x = 0; x < away.width; ++x) titlePixels += light(away.At(x, y)) ? 1 : 0;
        ASSERT_GT(titlePixels, 2000) << "the titles are drawn light";
        for (const auto& spot : g.Room()->GetHallSpots()) {
            Tesmi::BaseObject* object = Tesmi::FindBaseObject(spot->mName.c_str()).Get();
            const auto button = object ? object->GetButton() : nullptr;
            ASSERT_TRUE(button) << spot->mName;
            const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
            const MinigameFrames::Rect own{at.mX, at.mY, button->mWidth, button->mHeight};
            const int inset = 3;
            const std::pair<int, int> points[] = {{own.x + own.width / 2, own.y + own.height / 2},
                                                  {own.x + inset, own.y + inset},
                                                  {own.x + own.width - inset, own.y + inset},
                                                  {own.x + inset, own.y + own.height - inset},
                                                  {own.x + own.width - inset, own.y + own.height - inset}};
            for (const auto& [mx, my] : points) {
                g.MoveMouse(static_cast<float>(mx), static_cast<float>(my));
                g.Seconds(0.6f);
                const MinigameFrames::Frame hovered(g);
                if (mx == points[0].first && my == points[0].second) {
                    EXPECT_TRUE(g.Room()->GetHoverHint() && g.Room()->GetHoverHint()->IsShowing()) << spot->mName;
                }
                int covered = 0;
                for (int y = 0; y < away.height; ++y)
                    for (int x = 0; x < away.width; ++x) {
                        const bool nearPointer = (std::abs(x - mx) < 28 && std::abs(y - my) < 28) ||
                                                 (std::abs(x - 500) < 28 && std::abs(y - 110) < 28);
                        const bool ownSpot = x >= own.x && x < own.x + own.width && y >= own.y && y < own.y + own.height;
                        const bool hudCorner = x >= 800 && y >= 540;
                        if (!nearPointer && !ownSpot && !hudCorner && light(away.At(x, y)) && !light(hovered.At(x, y)))
                            ++covered;
                    }
                EXPECT_EQ(covered, 0) << spot->mName << "'s hover text at " << mx << "," << my << " covers a title";
            }
            g.MoveMouse(500, 110);
            g.Seconds(0.6f);
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace

namespace {

// What a minigame's things must stay clear of counts its Leave button and
// its Skip/Finish button, the latter where it stands once risen: read while
// it waits below the screen, its box is the one the risen button takes (to
// within the few points the panel's own sway moves it by).
TEST(DemoHall, TheMinigamesHudBoxesHoldTheLeaveButtonAndTheRisenSkipButton) {
    using TestSupport::ScreenBox;
    GameHarness game;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(g.OpenMinigame("MgDemo"));
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        g.Seconds(TMenuWidget::kModeChangeTime + 0.5f);
        ASSERT_FALSE(hud->IsEndButtonShown());
        const auto boxOf = [](const std::vector<ScreenBox>& boxes, const std::string& what) {
            for (const ScreenBox& box : boxes)
                if (box.what == what) return box;
            return ScreenBox{"none"};
        };
        const auto widgetBox = [&](TMenuWidget::ButtonId id) {
            const auto& button = hud->GetButton(id);
            if (!button) return ScreenBox{"no button"};
            const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
            return ScreenBox{"the button", float(at.mX), float(at.mY), float(at.mX + button->mWidth),
                             float(at.mY + button->mHeight)};
        };
        const auto near = [](const ScreenBox& a, const ScreenBox& b) {
            constexpr float kSway = 12;
            return std::abs(a.left - b.left) <= kSway && std::abs(a.top - b.top) <= kSway &&
                   std::abs(a.right - b.right) <= kSway && std::abs(a.bottom - b.bottom) <= kSway;
        };
        const std::vector<ScreenBox> below = TestSupport::MinigameHudBoxes(*hud);
        const ScreenBox leave = boxOf(below, "the HUD's Leave button"), skip = boxOf(below, "the HUD's Skip/Finish button");
        EXPECT_TRUE(near(leave, widgetBox(TMenuWidget::kMinigameExitButton)))
            << leave.Text() << " against " << widgetBox(TMenuWidget::kMinigameExitButton).Text();
        EXPECT_FALSE(near(skip, widgetBox(TMenuWidget::kMinigameEndButton))) << "it waits below: " << skip.Text();
        // It rises after the countdown.
        g.Wait(58);
        WaitForEndButton(g);
        EXPECT_TRUE(near(skip, widgetBox(TMenuWidget::kMinigameEndButton)))
            << skip.Text() << " against " << widgetBox(TMenuWidget::kMinigameEndButton).Text();
        g.CloseWindow();
    });
}

}  // namespace
