// Chapter G played through the real program from a profile seeded there to
// its hand-over to chapter H: the dungeon, the cenote's list, figures, rope,
// lever, raft, statue, trace, tunnel and cutscene 5; once in one run and
// once closed and continued during the list and during cutscene 5, ending
// alike, and once without hints, closing the trophies' pop-ups. The hint
// button at marked steps points at the next step's object, and the chapter
// misses no look-up it needs; the play command's seed reaches the dungeon.
#include "GFixture.h"

#include "support/chapters/WalkChapterG.h"

#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <set>
#include <sstream>

using namespace LocationGTest;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

}  // namespace

// One play of the walkthrough from the seeded profile, closed and continued
// before each named stage; the digest it ends in. With `hints` it presses
// the hint button at the marked steps (a hint changes what the play earns: a
// list found without one wins trophies), so plays to compare both press it;
// `checks` adds the missed look-ups' check.
TestSupport::ChapterDigest PlayChapter(const std::vector<std::string>& closesBefore, bool checks,
                                       bool hints = true) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterGWalk();
    std::vector<std::size_t> cuts{0};
    for (const std::string& name : closesBefore)
        for (std::size_t i = 0; i < stages.size(); ++i)
            if (stages[i].name == name) cuts.push_back(i);
    cuts.push_back(stages.size());
    GameHarness game;
    ChapterDriver driver(game);
    TestSupport::ChapterDigest digest;
    for (std::size_t part = 0; part + 1 < cuts.size(); ++part) {
        SCOPED_TRACE("stages " + std::to_string(cuts[part]) + " to " + std::to_string(cuts[part + 1]));
        bool played = false;
        driver.Run([&](GameHarness& g) {
            if (part == 0) {
                ASSERT_TRUE(driver.ContinueAt(TLocationG::kClassName));
                Tesmi::GamesBase::AddCompletedGame("AncientChest");
            } else {
                // Closed in cutscene 5, the game continues in it: the chapter's
                // save as the cutscene came holds the transition, which shows it
                // again before the chapter has faded in.
                ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
            }
            for (std::size_t i = cuts[part]; i < cuts[part + 1]; ++i) {
                ASSERT_TRUE(driver.PlayStages(stages, i, i + 1));
                if (!hints) continue;
                // The hint button points at the next step.
                if (stages[i].name == "G doors") TestSupport::ExpectHintAt(g, "Riddle");
                if (stages[i].name == "G riddle") TestSupport::ExpectHintAt(g, "Slot");
                if (stages[i].name == "G lever") TestSupport::ExpectHintAt(g, "PlanksTrigg");
            }
            played = true;
            driver.Close();
            digest = driver.Digest();
        });
        if (!played || ::testing::Test::HasFailure()) break;
    }
    if (checks) ExpectNoMisses(driver);
    return digest;
}

TEST(TLocationGWalkthrough, SeededProfilePlaysToChapterHAndEndsAlikeContinued) {
    const TestSupport::ChapterDigest whole = PlayChapter({}, true);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(whole.top, "TLocationH");
    EXPECT_EQ(whole.location, "TLocationH");
    EXPECT_EQ(std::count(whole.screens.begin(), whole.screens.end(), "push TLocationH"), 1) << whole.Text();
    EXPECT_EQ(std::count(whole.screens.begin(), whole.screens.end(), "remove TLocationG"), 1) << whole.Text();
    for (const char* note : {"G2_ChildrenTrace", "G2_Observation1", "CUTSCENE5_TEXT"})
        EXPECT_NE(std::find(whole.notes.begin(), whole.notes.end(), note), whole.notes.end()) << note;
    const TestSupport::ChapterDigest continued = PlayChapter({"G list end", "G cutscene 5"}, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "in one run:\n"
                                               << whole.Text();
}

// Without a hint the list wins trophies: the first pop-up's tutorial holds
// every click but the trophy button's until that is pressed; the play closes
// the pop-ups as a player does and still reaches chapter H.
TEST(TLocationGWalkthrough, PlayWithoutHintsClosesTheTrophyPopupsAndReachesChapterH) {
    const TestSupport::ChapterDigest play = PlayChapter({}, false, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(play.top, "TLocationH");
    EXPECT_NE(std::find(play.completed.begin(), play.completed.end(), Tesmi::TMenuWidget::kTrophyTutorialEntry),
              play.completed.end())
        << play.Text();
}

// The play command's seed switch: the first Play continues at chapter G, set up and taking clicks.
TEST(TLocationGWalkthrough, ThePlayCommandsSeedReachesTheDungeon) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterGWalk(), 0, 1));
            TLocationG* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
            driver.Close();
        },
        "-at=TLocationG");
}
