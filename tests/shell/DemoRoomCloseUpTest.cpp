// The demo room's hidden-object close-up played through the real program:
// the tutorial on the first visit, finding every object, and a saved game
// left with a found object still on its way into the list.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/PointerHint.h"
#include "graphics/Font.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"

namespace {

using TestSupport::GameHarness;


Tesmi::HOSubgame& CloseUp(GameHarness& g) { return g.Room()->GetCloseUp(); }

bool InCloseUp(GameHarness& g) {
    return g.Room()->GetCurrentSubGame() == &CloseUp(g).GetSubGame();
}

// Found counts of the list's entries, in order.
std::vector<int> Found(GameHarness& g) {
    std::vector<int> found;
    for (const auto& entry : CloseUp(g).GetList()->GetEntries()) found.push_back(entry.mFound);
    return found;
}

// Why the tutorial arrow shown now does not point into the list's lines
// where they are drawn; empty when it does.
std::string PointedOffTheList(GameHarness& g) {
    const Tesmi::HiddenObjectsList& list = *CloseUp(g).GetList();
    const Tesmi::Font* font = Tesmi::HiddenObjectsList::GetFont();
    const Tesmi::PointerHint* shown = Tesmi::PointerHint::Shown();
    if (!font || !shown) return "no arrow on a list with a font";
    const Tesmi::TesmiVector2 tip(shown->mTargetX, shown->mTargetY);
    const int rows = std::min(std::max(list.GetRowsPerColumn(), 1), static_cast<int>(list.GetEntries().size()));
    const Tesmi::TesmiVector2 corner = list.GetPosition() + list.GetOrigin();
    const float right = corner.x + static_cast<float>(list.GetTotalWidth());
    const float bottom = corner.y + font->GetHeight() * static_cast<float>(rows);
    if (tip.x >= corner.x && tip.x < right && tip.y >= corner.y && tip.y < bottom) return "";
    return "the arrow at " + std::to_string(tip.x) + "," + std::to_string(tip.y) + " is off the list's lines " +
           std::to_string(corner.x) + "," + std::to_string(corner.y) + " to " + std::to_string(right) + "," +
           std::to_string(bottom);
}

// Why the tutorial arrow shown now does not point into the line of the
// entry with the key, where it is drawn; empty when it does.
std::string PointedOffTheEntry(GameHarness& g, const std::string& key) {
    const Tesmi::HiddenObjectsList& list = *CloseUp(g).GetList();
    const Tesmi::Font* font = Tesmi::HiddenObjectsList::GetFont();
    const Tesmi::PointerHint* shown = Tesmi::PointerHint::Shown();
    if (!font || !shown) return "no arrow on a list with a font";
    const auto& entries = list.GetEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.mKey == key; });
    if (entry == entries.end()) return "no entry " + key;
    const int index = static_cast<int>(entry - entries.begin());
    const int rows = std::max(list.GetRowsPerColumn(), 1);
    float left = list.GetPosition().x + list.GetOrigin().x;
    for (int c = 0; c < index / rows; ++c) left += static_cast<float>(list.GetColumnWidth(c) + list.GetColumnSpacing());
    const float right = left + static_cast<float>(list.GetColumnWidth(index / rows));
    const float top = list.GetPosition().y + list.GetOrigin().y + font->GetHeight() * static_cast<float>(index % rows);
    const float bottom = top + font->GetHeight();
    const Tesmi::TesmiVector2 tip(shown->mTargetX, shown->mTargetY);
    if (tip.x >= left && tip.x < right && tip.y >= top && tip.y < bottom) return "";
    return "the arrow at " + std::to_string(tip.x) + "," + std::to_string(tip.y) + " is off the line of " + key;
}

bool TutorialDone(GameHarness& g) {
    return g.Profile() && g.Profile()->HasCompletedGame("HOTutorial");
}

TEST(DemoRoomCloseUp, TutorialFindingEverythingAndASaveWithAFindInFlight) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        ASSERT_TRUE(CloseUp(g).IsReady());
        ASSERT_EQ(CloseUp(g).GetList()->GetEntries().size(), 2u) << "two coins share an entry";
        EXPECT_TRUE(g.Room()->GetInventory()->mActive);

        g.ClickObject("CloseUp");
        g.Frames(2);
        ASSERT_TRUE(InCloseUp(g));
        EXPECT_TRUE(CloseUp(g).IsInside());
        EXPECT_FALSE(g.Room()->GetInventory()->mActive) << "the bar is hidden inside";
        EXPECT_TRUE(CloseUp(g).GetList()->IsRunning());
        EXPECT_FALSE(CloseUp(g).GetList()->IsActive()) << "the list shows when the HUD has changed";
        g.Seconds(2.1f);
        EXPECT_TRUE(CloseUp(g).GetList()->IsActive());

        // The tutorial: the launch box, the list, the first object, found.
        EXPECT_EQ(g.MessageText(), "HO_TUT_LAUNCH");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_EQ(g.DescriptionText(), "HO_TUT_LIST");
        EXPECT_EQ(PointedOffTheList(g), "");
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_EQ(g.DescriptionText(), "HO_TUT_FIND");
        EXPECT_TRUE(TutorialDone(g)) << "seen from its first step";
        g.ClickObject("Element1");
        g.Seconds(0.5f);
        EXPECT_EQ(g.DescriptionText(), "HO_TUT_FOUND");
        EXPECT_EQ(PointedOffTheEntry(g, "coin"), "") << "at the line the found coin counts in";
        EXPECT_TRUE(TutorialDone(g));
        g.ClickAt(512, 300);
        g.Seconds(3);
        EXPECT_EQ(Found(g), (std::vector<int>{1, 0}));

        // The second coin is picked; the game is left while it flies.
        g.ClickObject("Element2");
        g.Seconds(2.1f);
        ASSERT_EQ(CloseUp(g).GetList()->GetFloatingItems().size(), 1u);
        g.ExitToMainMenu();
        g.Seconds(1);
        ASSERT_EQ(g.Room(), nullptr);

        ASSERT_TRUE(g.OpenRoom());
        g.Frames(1);
        ASSERT_NE(g.Room(), nullptr);
        ASSERT_TRUE(InCloseUp(g)) << "the game continues in the close-up";
        EXPECT_TRUE(CloseUp(g).IsInside());
        EXPECT_TRUE(CloseUp(g).IsStartHintShown());
        EXPECT_NE(g.MessageText(), "HO_TUT_LAUNCH") << "the tutorial does not start again";
        EXPECT_EQ(CloseUp(g).GetList()->GetRemaining(), 2);
        g.Seconds(3);
        EXPECT_EQ(Found(g), (std::vector<int>{2, 0})) << "the coin in flight arrives";
        EXPECT_TRUE(CloseUp(g).GetList()->GetEntries()[0].IsComplete());

        // Out to the room and back in: the bar as it was, no second start.
        g.ClickObject("Leave");
        g.Frames(2);
        EXPECT_EQ(g.Room()->GetCurrentSubGame(), &g.Room()->GetRoom());
        EXPECT_FALSE(CloseUp(g).IsInside());
        EXPECT_TRUE(g.Room()->GetInventory()->mActive);
        EXPECT_TRUE(CloseUp(g).GetList()->IsRunning());
        g.ClickObject("CloseUp");
        g.Frames(2);
        ASSERT_TRUE(InCloseUp(g));
        EXPECT_FALSE(g.Room()->GetInventory()->mActive);
        EXPECT_NE(g.MessageText(), "HO_TUT_LAUNCH");

        // The HUD takes every click for the 0.1 s after the transition.
        g.Seconds(0.2f);
        g.ClickObject("Element3");
        g.Seconds(4);
        EXPECT_TRUE(CloseUp(g).IsCompleted());
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_HO_START"));
        EXPECT_EQ(g.Room()->GetCurrentSubGame(), &g.Room()->GetRoom()) << "back in the room";
        EXPECT_TRUE(g.Room()->GetInventory()->mActive);
        EXPECT_EQ(g.MessageText(), "DEMO_ROOM_HO_DONE");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
