// The main menu played from the program's launch: Play continues the
// profile's location or starts a new game in the demo room, a second click
// before the push is taken by the input blocker, and a whole play through
// the menu, the room and back gives the same logs and frames every time.
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;

constexpr int kEscape = 27;

Tesmi::TMenuScreen* Menu(GameHarness& g) { return dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()); }

void WaitForRoom(GameHarness& g) {
    for (int i = 0; i < 10 && !g.Room(); ++i) g.Frames(1);
}

TEST(TMenuScreen, PlayContinuesTheProfilesLocationOrStartsANewGame) {
    struct Case {
        const char* location;
        bool continues;
    };
    const Case cases[] = {{"None", false},      {"DemoRoomScreen", true}, {"TLocationA", true},
                          {"TLocationF", false}, {"", false},              {"Nonsense", false}};
    GameHarness game;
    game.Run([&](GameHarness& g) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("location \"") + c.location + "\"");
            Tesmi::TMenuScreen* menu = Menu(g);
            ASSERT_NE(menu, nullptr);
            g.Profile()->msCurLocation = c.location;
            EXPECT_EQ(menu->ContinueGame(), c.continues);
            // Play starts anew where nothing continues.
            if (!c.continues) g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            WaitForRoom(g);
            ASSERT_NE(g.Room(), nullptr);
            EXPECT_EQ(g.Profile()->msCurLocation, "DemoRoomScreen") << "the room records itself as it begins";
            g.Room()->ExitToMenu();
            g.Seconds(1);
        }
        const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
        g.Wait(2);
        EXPECT_EQ(g.Profile(), profile) << "the menu's set-up keeps the profile in play";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const Log& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push DemoRoomScreen"), 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove DemoRoomScreen"), 6);
}

TEST(TMenuScreen, ASecondPlayClickBeforeThePushReachesTheInputBlocker) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip, 2);
        WaitForRoom(g);
        g.Frames(3);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.App().GetScreenStack().size(), 2u);
        g.CloseWindow();
    });
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove TMenuScreen", "remove DemoRoomScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
}

// What one play through the menu and the room saw.
struct Playthrough {
    Log screens;
    std::vector<std::uint32_t> frames;
    bool litOnContinue = false;
    bool savedOnClose = false;
};

Playthrough PlayThrough() {
    Playthrough seen;
    GameHarness game;
    game.Run([&](GameHarness& g) {
        seen.frames.push_back(g.FrameChecksum());
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Wait(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());
        seen.frames.push_back(g.FrameChecksum());
        g.PressKey(kEscape);
        g.Seconds(1);
        ASSERT_NE(Menu(g), nullptr);
        seen.frames.push_back(g.FrameChecksum());
        ASSERT_TRUE(g.OpenRoom());
        g.Frames(2);
        seen.litOnContinue = g.Room()->IsLampLit();
        seen.frames.push_back(g.FrameChecksum());
        const std::string save = g.UserFolder() + g.Profile()->GetFileName() + Tesmi::GamesBase::kSaveExtension;
        std::remove(save.c_str());
        g.CloseWindow();
        seen.savedOnClose = !TestSupport::ReadFile(save).empty();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    seen.screens = game.ScreenLog();
    return seen;
}

TEST(TMenuScreen, PlaythroughNewGameLeaveContinueCloseGivesTheSameLogsAndFramesTwice) {
    const Playthrough first = PlayThrough();
    EXPECT_TRUE(first.litOnContinue) << "Play continued the saved room";
    EXPECT_TRUE(first.savedOnClose) << "closing the window saved the room";
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove DemoRoomScreen",
                                                 "push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove TMenuScreen",
                                                 "remove DemoRoomScreen"});
    EXPECT_EQ(first.screens, expected);
    const Playthrough second = PlayThrough();
    EXPECT_EQ(second.screens, first.screens);
    EXPECT_EQ(second.frames, first.frames);
}

}  // namespace
