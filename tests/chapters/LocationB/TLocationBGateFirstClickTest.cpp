// The gate's first click as a player meets it, played by input from the
// chain's link: after the four eyes' hint one click leads into the search
// (a trophy the fourth crystal earns is announced before the hint, not over
// the glowing gate after it), and after the search one click on the gate,
// once it takes clicks again, opens the sliding-block lock.
#include "EntranceFixture.h"

#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/ClickAim.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/TrophyPopups.h"
#include "support/chapters/WalkChapterB.h"

#include <algorithm>

using namespace EntranceTest;

namespace {

bool EyesHintShows(TLocationB& entrance) {
    const auto hint = entrance.GetScreens() ? entrance.GetScreens()->FindScreen("MajorHint") : nullptr;
    return hint && hint->IsVisible();
}

long FirstClickPushes(GameHarness& g, std::size_t from, const std::string& entry) {
    const auto& log = g.ScreenLog();
    return std::count(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(), entry);
}

}  // namespace

TEST(TLocationB, OneClickOnTheGateActsAfterTheEyesHintAndAfterTheSearch) {
    GameHarness game;
    ChapterDriver driver(game);
    ASSERT_TRUE(TestSupport::SeedFromChain(game, TLocationB::kClassName));
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationB::kClassName));
        const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterBWalk();
        ASSERT_TRUE(driver.PlayStages(stages, 0, 2));
        TLocationB* entrance = Entrance(g);
        ASSERT_NE(entrance, nullptr);
        using TestSupport::Drop;
        using TestSupport::Pick;
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("UseTrunk_ShowOrCrystal"), Pick("OrCrys"),
                                        Drop("OrCrys", "Eye_Orange"), Drop("Rock", "StoneLocker"),
                                        Drop("Stick", "StoneLocker"), Pick("WhCrys"), Drop("WhCrys", "Eye_White", 0)}));
        ASSERT_EQ(entrance->GetCrystalsLocked(), TLocationB::kLockedForGate);

        // The fourth eye: every trophy pop-up closed as it shows, until the
        // eyes' hint has come and gone by itself. Once the hint has shown the
        // gate glowing, no pop-up may come over it.
        bool hintShown = false, popup = false, popupAfterHint = false;
        for (int frame = 0; frame < 2000 && !(hintShown && !EyesHintShows(*entrance)); ++frame) {
            g.Frames(1);
            hintShown = hintShown || EyesHintShows(*entrance);
            if (g.Hud()->IsTrophyPopupShown()) {
                popup = true;
                popupAfterHint = popupAfterHint || hintShown;
                ASSERT_TRUE(TestSupport::CloseTrophyPopup(g, 0));
            }
        }
        EXPECT_TRUE(popup) << "the fourth crystal earns a trophy in the chain's play";
        EXPECT_FALSE(popupAfterHint) << "a trophy pop-up came over the gate after the eyes' hint";
        ASSERT_TRUE(hintShown && !EyesHintShows(*entrance)) << "the eyes' hint did not come and go";
        // A player's reaction: the next click goes to the gate a second later.
        g.Seconds(1);
        EXPECT_FALSE(g.Hud()->IsTrophyPopupShown());
        g.ClickObject("GateButt");
        g.Seconds(2);
        ASSERT_EQ(entrance->GetCurrentSubGame(), &entrance->GetHoSubgame().GetSubGame()) << "one click leads in";

        // The search; back at the entrance the gate rises and takes no clicks
        // until it has risen. From then on a press at it reaches it, and one
        // click opens the lock.
        ASSERT_TRUE(driver.Walkthrough(
            {Pick("Element1"), Pick("Element2"), Pick("Element3"), Pick("Element4"), Pick("Element5", 0)}));
        float x = 0, y = 0;
        std::vector<std::string> held;
        for (int frame = 0; frame < 2000 && !(entrance->IsHoDone() && entrance->GetGateButton()->mActive &&
                                              !g.Hud()->IsTrophyPopupShown() &&
                                              Tesmi::GamesBase::GetTrophyQueue().empty());
             ++frame) {
            g.Frames(1);
            if (g.Hud()->IsTrophyPopupShown()) {
                ASSERT_TRUE(TestSupport::CloseTrophyPopup(g, 0));
            }
            if (entrance->IsHoDone() && entrance->GetGateButton()->mActive && g.ObjectCentre("GateButt", x, y)) {
                const std::string fault = TestSupport::AimFault(g, *entrance->GetGateButton()->GetButton(), x, y);
                if (!fault.empty()) held.push_back(fault);
            }
        }
        EXPECT_TRUE(held.empty()) << "the gate took clicks that did not reach it: " << ::testing::PrintToString(held);
        ASSERT_TRUE(entrance->GetGateButton()->mActive);
        const std::size_t logStart = g.ScreenLog().size();
        g.ClickObject("GateButt");
        g.Seconds(3);
        EXPECT_EQ(FirstClickPushes(g, logStart, "push SlidersMinigame"), 1) << "one click opens the lock";
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
