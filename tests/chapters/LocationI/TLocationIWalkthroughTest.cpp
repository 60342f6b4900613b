// Chapter I's hall played through the real program from a profile seeded
// there: the trap, gate 1's game, I2 and back, the trace and the stalactite
// search. The hint button at marked steps points at the next step's object,
// and the hall misses no look-up it needs; the play command's seed reaches
// the hall.
#include "IFixture.h"

#include "game/HOSubgame.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"
#include "support/chapters/WalkChapterI.h"

#include <algorithm>
#include <set>
#include <sstream>

using namespace LocationITest;
using TestSupport::ChapterDriver;
using TestSupport::ChapterDigest;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

// The tutorials of the two gate games and of the search seen, as a player
// who has played them in earlier chapters.
void SeenTutorials() {
    for (const char* seen : {Tesmi::SlidersMinigame::kTutorialName, Tesmi::TRotateGame::kClassName,
                             Tesmi::HOSubgame::kTutorialDone, Tesmi::HiddenMatchingElements::kTutorialName})
        Tesmi::GamesBase::AddCompletedGame(seen);
}

// Stage 0 with the hint checked before it, the rest with a check after the trap.
bool PlayFrom(ChapterDriver& driver, GameHarness& g, const std::vector<TestSupport::WalkStage>& stages,
              std::size_t from) {
    if (from == 0) {
        TestSupport::ExpectHintAt(g, "M1");
        if (!driver.PlayStages(stages, 0, 1)) return false;
        from = 1;
    }
    if (from == 1) TestSupport::ExpectHintAt(g, "BrokenStals");
    return driver.PlayStages(stages, from, stages.size());
}

}  // namespace

// The straight play's end, for the play with a close and Continue to compare with.
ChapterDigest PlayStraight() {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterIHallWalk();
    ChapterDigest straight;
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.SetSavedFieldsReader(TestSupport::ChapterISavedFields);
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.ContinueAt(TLocationI::kClassName));
            SeenTutorials();
            ASSERT_TRUE(PlayFrom(driver, g, stages, 0));
            TLocationI* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
            EXPECT_TRUE(Carries(*c, "StalsAll"));
            straight = driver.Digest();
            ExpectNoMisses(driver);
            driver.Close();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
    EXPECT_EQ(straight.saved, "trap=1 gates=10 trace=1 i3=1 stals=1 barrel=0 boards=0 cenote=0 raft=00 across=0")
        << straight.Text();
    return straight;
}

TEST(TLocationIWalkthrough, SeededProfilePlaysTheHall) { PlayStraight(); }

// Closed and continued after the trap: the rest ends as the straight play does.
TEST(TLocationIWalkthrough, AGameClosedAfterTheTrapContinuesToTheSameEnd) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterIHallWalk();
    const ChapterDigest straight = PlayStraight();

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterISavedFields);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationI::kClassName));
        SeenTutorials();
        TestSupport::ExpectHintAt(g, "M1");
        ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationI::kClassName));
        ASSERT_TRUE(PlayFrom(driver, g, stages, 1));
        const ChapterDigest continued = driver.Digest();
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Gate 2's rotation game after the stalactite search, won by its oracle's
// clicks, opens the way into I3.
TEST(TLocationIWalkthrough, Gate2AfterTheSearchLeadsIntoI3) {
    std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterIHallWalk();
    for (TestSupport::WalkStage& stage : TestSupport::ChapterIGate2Walk()) stages.push_back(stage);
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationI::kClassName));
        SeenTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        TLocationI* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI3())
            << "i3=" << c->IsI3Allowed() << " gate2=" << c->IsGateOpen(1) << " desc=" << Described(*c)
            << " msg=" << c->IsMessageShown() << " top=" << g.TopScreen()->GetClassName()
            << " sub1=" << (c->GetCurrentSubGame() == &c->GetI1());
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The play command's seed switch: the first Play continues in the hall, set up and taking clicks.
TEST(TLocationIWalkthrough, ThePlayCommandsSeedReachesAPlayableHall) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationI::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterIHallWalk(), 0, 1));
            TLocationI* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->IsTrapWon());
            driver.Close();
        },
        "-at=TLocationI");
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

// The whole chapter: the hall, gate 2, I3 to the raft, then the crossing to chapter J.
std::vector<TestSupport::WalkStage> WholeChapter(std::size_t* crossing) {
    std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterIHallWalk();
    for (auto walk : {TestSupport::ChapterIGate2Walk(), TestSupport::ChapterIToRaftWalk()})
        for (TestSupport::WalkStage& stage : walk) stages.push_back(stage);
    *crossing = stages.size();
    for (TestSupport::WalkStage& stage : TestSupport::ChapterICrossingWalk()) stages.push_back(stage);
    return stages;
}

void ExpectHandedOver(const ChapterDigest& end, GameHarness& g) {
    EXPECT_EQ(end.top, "TLocationJ") << end.Text();
    EXPECT_EQ(end.location, "TLocationJ");
    const auto& log = g.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationJ"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove TLocationI"), 1);
    EXPECT_NE(std::find(end.notes.begin(), end.notes.end(), "CUTSCENE7_TEXT"), end.notes.end()) << end.Text();
}

}  // namespace

// The whole chapter to chapter J, straight, then again with a close and
// Continue before the crossing and during cutscene 7: the same end.
TEST(TLocationIWalkthrough, SeededProfilePlaysToChapterJAndAGameClosedTwiceEndsTheSame) {
    std::size_t crossing = 0;
    const std::vector<TestSupport::WalkStage> stages = WholeChapter(&crossing);
    const std::size_t cutscene = stages.size() - 1;
    ChapterDigest straight;
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.ContinueAt(TLocationI::kClassName));
            SeenTutorials();
            ASSERT_TRUE(driver.PlayStages(stages, 0, crossing));
            TLocationI* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"}) << "every other item used up";
            ASSERT_TRUE(driver.PlayStages(stages, crossing, stages.size()));
            straight = driver.Digest();
            ExpectHandedOver(straight, g);
            ExpectNoMisses(driver);
            driver.Close();
        });
        ASSERT_FALSE(game.HitFrameLimit());
    }

    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationI::kClassName));
        SeenTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, crossing));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.Continue(TLocationI::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, crossing, cutscene));
        ASSERT_TRUE(driver.WaitForCutscene(10));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationI::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, cutscene, stages.size()));
        const ChapterDigest continued = driver.Digest();
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
        ExpectHandedOver(continued, g);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
