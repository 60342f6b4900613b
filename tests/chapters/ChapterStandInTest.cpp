// The locations whose chapters come later: each is continued from a profile
// seeded at it, shows its one line, and Escape leads back to the main menu
// with the profile still at it.
#include "chapters/ChapterStandIn.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "support/ChapterDriver.h"

#include <gtest/gtest.h>


namespace {

using namespace TestSupport;

constexpr int kEscape = 0x1B;

TEST(ChapterStandIn, EachIsContinuedShowsItsLineAndEscapeLeadsToTheMenu) {
    GameHarness game;
    ChapterDriver driver(game);
    const int code = driver.Run([&](GameHarness& g) {
        for (const char* location : {"TLocationK", "TLocationL"}) {
            SCOPED_TRACE(location);
            ASSERT_TRUE(driver.ContinueAt(location));
            auto* standIn = dynamic_cast<Tesmi::ChapterStandIn*>(g.TopScreen());
            ASSERT_NE(standIn, nullptr);
            ASSERT_NE(standIn->GetLineScene(), nullptr) << "its one-line scene is read";
            std::wstring line;
            EXPECT_TRUE(g.App().TryGetText(std::string("STAND_IN_") + (location + 9), line));
            g.PressKey(kEscape);
            g.Wait(3);
            ASSERT_NE(g.Menu(), nullptr) << "back at the main menu";
            const ChapterDigest digest = driver.Digest();
            EXPECT_EQ(digest.screens, (std::vector<std::string>{std::string("push ") + location,
                                                                std::string("remove ") + location}));
            EXPECT_EQ(digest.location, location) << "Play continues here";
        }
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
}

// The play command's "--at": the first Play continues at the seeded location,
// the next one where the profile then is.
TEST(ChapterStandIn, TheSeedSwitchMakesTheFirstPlayContinueThere) {
    GameHarness game;
    ChapterDriver driver(game);
    const int code = driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue("TLocationK"));
            g.PressKey(kEscape);
            g.Wait(3);
            g.Profile()->msCurLocation = "TLocationB";
            ASSERT_TRUE(driver.Continue("TLocationB")) << "the seed is used once";
            g.ExitToMainMenu();
            g.QuitFromMenu();
        },
        "-at=TLocationK");
    EXPECT_EQ(code, 0);
}

}  // namespace
