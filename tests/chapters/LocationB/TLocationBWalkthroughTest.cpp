// Chapter B played as a player would, from a profile seeded at the entrance
// to the hand-over to the memory board; again with a close and a Continue
// once both snakes are whole, ending in the same state.
#include "EntranceFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using namespace EntranceTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterStep;

// The saved fields of the entrance while it is on top.
std::string SavedFields(Tesmi::GamesBase& screen) {
    auto* entrance = dynamic_cast<TLocationB*>(&screen);
    if (!entrance) return std::string();
    std::ostringstream text;
    text << "locked " << entrance->GetCrystalsLocked() << " in eyes " << entrance->GetCrystalsInEyes() << " wall "
         << entrance->IsWallBroken() << " ho " << entrance->IsHoDone() << " sliders " << entrance->AreSlidersSolved()
         << " trace " << entrance->IsTraceRevealed();
    return text.str();
}

const std::vector<ChapterStep> kToTheSnakes = {
    TestSupport::Pick("BlCrys"),       TestSupport::Pick("StoneL"),
    TestSupport::Pick("Rock"),         TestSupport::Pick("Stick"),
    TestSupport::Click("UseStatue_ShowTooth", 3), TestSupport::Pick("StoneK"),
    TestSupport::Drop("StoneK", "Tooth_Place"),   TestSupport::Drop("StoneL", "Scale", 2),
};

const std::vector<ChapterStep> kToTheGate = {
    TestSupport::Drop("BlCrys", "Eye_Blue"),
    TestSupport::Click("UseTrunk_ShowOrCrystal"),
    TestSupport::Pick("OrCrys"),
    TestSupport::Drop("OrCrys", "Eye_Orange"),
    TestSupport::Drop("Rock", "StoneLocker"),
    TestSupport::Drop("Stick", "StoneLocker"),
    TestSupport::Pick("WhCrys"),
    TestSupport::Drop("WhCrys", "Eye_White", 6),
    TestSupport::Click("GateButt", 3),
    TestSupport::Pick("Element1"),
    TestSupport::Pick("Element2"),
    TestSupport::Pick("Element3"),
    TestSupport::Pick("Element4"),
    TestSupport::Pick("Element5", 6),
    TestSupport::Click("GateButt", 2),
    TestSupport::FinishMinigame("SlidersMinigame",
                                [](GameHarness& g) {
                                    if (auto* sliders = dynamic_cast<Tesmi::SlidersMinigame*>(g.TopScreen()))
                                        sliders->Skip();
                                },
                                3),
    TestSupport::Click("GateButt", 2),
};

// The trace's description read, the notebook button clicked as the pointer asks,
// and the cutscene watched to its end.
bool FinishTheTrace(GameHarness& g, ChapterDriver& driver) {
    TLocationB* entrance = Entrance(g);
    if (!entrance || !entrance->IsTraceRevealed()) {
        ADD_FAILURE() << "the gate did not reveal the trace";
        return false;
    }
    entrance->HideDescription();
    g.Seconds(1);
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kNotebookButton]);
    g.Seconds(4);
    return driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TMemoBoard")});
}

std::vector<std::string> Misses(const ChapterDriver& driver) {
    const std::set<std::string> optional = {"variable MajorHintHighlight", "variable HighlightPos",
                                            "variable mbMajorHintAutoShow", "variable mbNoWalkSnd"};
    return driver.MissedLookupsBut(optional);
}

void ExpectHandedOver(const ChapterDigest& digest) {
    SCOPED_TRACE(digest.Text());
    EXPECT_EQ(std::count(digest.screens.begin(), digest.screens.end(), "push TMemoBoard"), 1);
    EXPECT_EQ(std::count(digest.screens.begin(), digest.screens.end(), "remove TLocationB"), 1);
    EXPECT_EQ(digest.top, "TMemoBoard");
}

TEST(TLocationBWalkthrough, FromTheSeededEntranceToTheMemoryBoard) {
    ChapterDigest straight, continued;
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            g.Profile()->SetBool("bHelpHintShowed", true);
            ASSERT_NE(OpenEntrance(g, driver), nullptr);
            driver.SetSavedFieldsReader(SavedFields);
            ASSERT_TRUE(driver.Walkthrough(kToTheSnakes));
            ASSERT_TRUE(driver.Walkthrough(kToTheGate));
            ASSERT_TRUE(FinishTheTrace(g, driver));
            straight = driver.Digest();
            EXPECT_EQ(Misses(driver), std::vector<std::string>{});
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
    ExpectHandedOver(straight);
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            g.Profile()->SetBool("bHelpHintShowed", true);
            ASSERT_NE(OpenEntrance(g, driver), nullptr);
            ASSERT_TRUE(driver.Walkthrough(kToTheSnakes));
            g.Seconds(3);
            driver.Close();
        });
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue("TLocationB"));
            ASSERT_NE(WaitForEntrance(g), nullptr);
            driver.SetSavedFieldsReader(SavedFields);
            ASSERT_TRUE(driver.Walkthrough(kToTheGate));
            ASSERT_TRUE(FinishTheTrace(g, driver));
            continued = driver.Digest();
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
    ExpectHandedOver(continued);
    EXPECT_TRUE(straight.SameEndState(continued)) << straight.Text() << "\n---\n" << continued.Text();
}

}  // namespace
