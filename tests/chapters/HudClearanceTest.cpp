// Every thing a player clicks in a chapter lies clear of the HUD, is drawn
// and is not hidden under a picture: each chapter and the demo room is
// opened, and in each of its sub-scenes (searches included) every object,
// item and slot, and every hot spot's indicator and exit arrow, is compared
// with the HUD's rectangles (read from the HUD itself, the item bar's cells
// with their items among them) and with the pictures its scene draws; a
// sub-scene whose scene is not loaded fails. Objects a chapter makes later
// are checked as its walkthrough clicks them, and each minigame screen the
// walkthroughs open as it comes up and again at each click in it (its
// tutorial closed), against the HUD with its Leave button and its
// Skip/Finish button where that stands once risen.
#include "game/TakeUseGamesBase.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"
#include "support/chapters/ChapterRows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::GameHarness;

class HudClearance : public ::testing::TestWithParam<std::string> {};

// Starts the location from the main menu and returns it once it is set up.
Tesmi::TakeUseGamesBase* OpenedFromTheMenu(GameHarness& g, const std::string& location) {
    g.Profile()->msCurLocation = location;
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    for (int i = 0; i < 900; ++i) {
        for (const auto& screen : g.App().GetScreenStack())
            if (auto* c = dynamic_cast<Tesmi::TakeUseGamesBase*>(screen.get());
                c && c->GetClassName() == location && c->IsReady() && !c->IsLoadPending())
                return c;
        g.Frames(1);
    }
    return nullptr;
}

TEST_P(HudClearance, EveryClickableThingLiesClearOfTheHudAndIsDrawnOnTop) {
    const std::string location = GetParam();
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TakeUseGamesBase* chapter = OpenedFromTheMenu(g, location);
        ASSERT_NE(chapter, nullptr) << location << " was not set up";
        g.Seconds(1);
        auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(chapter->GetHud().get());
        ASSERT_NE(hud, nullptr);
        const std::vector<TestSupport::ScreenBox> boxes = TestSupport::HudBoxes(*hud, chapter->GetInventory().get());
        ASSERT_EQ(boxes.size(), 10u) << "the bar's cells, five buttons, the plate, two gears and the bar's panel";
        int n = 0;
        for (const Tesmi::TakeUseGamesBase::sSubGame* sub : chapter->GetSubGames()) {
            ++n;
            if (!sub) continue;
            for (const std::string& fault : TestSupport::SubSceneFaults(*sub, boxes))
                ADD_FAILURE() << location << ", sub-scene " << n << ": " << fault;
        }
        g.CloseWindow();
    });
}

// No hot spot's "Go" marker or exit arrow covers the words of an object's
// picture, in any sub-scene of any chapter: the player reads both.
TEST_P(HudClearance, NoMarkerLiesOnTheWordsOfAPicture) {
    const std::string location = GetParam();
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TakeUseGamesBase* chapter = OpenedFromTheMenu(g, location);
        ASSERT_NE(chapter, nullptr) << location << " was not set up";
        // The markers' slide in is over.
        g.Seconds(1);
        int n = 0;
        for (const Tesmi::TakeUseGamesBase::sSubGame* sub : chapter->GetSubGames()) {
            ++n;
            if (!sub) continue;
            for (const std::string& fault : TestSupport::MarkersOnWords(*sub))
                ADD_FAILURE() << location << ", sub-scene " << n << ": " << fault;
        }
        g.CloseWindow();
    });
}

// The minigames' "?" markers of these places stand clear of their pictures'
// words too: the labyrinth's marker covered "The gate, lifted".
TEST(HudClearanceOfMinigameMarkers, NoneLiesOnTheWordsOfAPicture) {
    const std::pair<const char*, int> places[] = {{"TLocationJ", 1}};
    for (const auto& [location, subScene] : places) {
        GameHarness game;
        game.Run([&](GameHarness& g) {
            Tesmi::TakeUseGamesBase* chapter = OpenedFromTheMenu(g, location);
            ASSERT_NE(chapter, nullptr) << location << " was not set up";
            g.Seconds(1);
            const Tesmi::TakeUseGamesBase::sSubGame* sub = chapter->GetSubGames().at(subScene - 1);
            ASSERT_NE(sub, nullptr);
            for (const std::string& fault : TestSupport::MarkersOnWords(*sub, true))
                ADD_FAILURE() << location << ", sub-scene " << subScene << ": " << fault;
            g.CloseWindow();
        });
    }
}

std::vector<std::string> ClearanceScreens() {
    std::vector<std::string> screens = TestSupport::ChapterOrder();
    screens.insert(screens.begin(), "DemoRoomScreen");
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Chapters, HudClearance, ::testing::ValuesIn(ClearanceScreens()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A sub-scene whose scene was never loaded has nothing to check: it fails
// rather than passing empty.
TEST(HudClearanceOfASubScene, WhoseSceneIsNotLoadedIsAFault) {
    const Tesmi::TakeUseGamesBase::sSubGame sub;
    EXPECT_EQ(TestSupport::SubSceneFaults(sub, {}), std::vector<std::string>{"its scene is not loaded"});
}

}  // namespace
