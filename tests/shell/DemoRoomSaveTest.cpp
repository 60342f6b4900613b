// The demo room as a location: leaving for the menu writes the profile's
// saved game, and the room opened again continues from it.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/MinigamePointer.h"
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "shell/EngineDemoApp.h"
#include "support/GameHarness.h"

namespace {

using TestSupport::GameHarness;

constexpr int kEscape = 27;

TEST(DemoRoomSave, LeftRoomContinuesWithItsLampAndWritesNothingOnItsFirstUpdate) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ASSERT_TRUE(g.Profile());
        const std::string file = g.UserFolder() + "/" + g.Profile()->GetFileName() + ".locsave";
        g.Frames(2);
        EXPECT_TRUE(std::filesystem::exists(file)) << "a first visit writes at once";
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());

        g.PressKey(kEscape);
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr);
        const auto written = std::filesystem::last_write_time(file);
        const auto size = std::filesystem::file_size(file);

        ASSERT_TRUE(g.OpenRoom());
        g.Frames(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_TRUE(g.Room()->IsLampLit()) << "the saved room is read";
        EXPECT_FALSE(g.Room()->IsLoadPending());
        EXPECT_FALSE(g.Room()->IsSavePending());
        EXPECT_EQ(std::filesystem::last_write_time(file), written) << "reading its own save writes nothing";
        EXPECT_EQ(std::filesystem::file_size(file), size);
        const auto files = g.UserFiles();
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& f) { return f.find(".bad") != std::string::npos; }),
                  0);

        // The hot spots come back with the room: the minigame still opens.
        ASSERT_TRUE(g.Room()->GetMinigameSpot());
        EXPECT_TRUE(g.Room()->GetMinigameSpot()->IsActive());
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.Frames(2);
        const auto& log = g.ScreenLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "push DemoMinigameScreen"), log.end());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
