// Chapter K's hall played through the real program from a profile seeded
// there: the figures, the lightning, the pylons, the gate, both secret doors
// by their minigames' oracles, K2 with cutscene 8, K1 and K3. The same play
// closed and continued after the lightning, and while the cutscene plays,
// ends alike; the chapter misses no look-up it needs; the play command's
// seed reaches the hall. The whole chapter to the push of chapter L (the
// burnt essences, the wheels, the shots and the capture), and the same
// closed and continued after the wheels and during the capture, end alike.
#include "KFixture.h"

#include "shell/Cutscene.h"
#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterK.h"

#include <algorithm>
#include <set>
#include <sstream>

using namespace LocationKTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

const char* const kEndFields = "figures=4 pylons=1 gate=1 doors=11 cutscene=01 essence=0 music=TLocationK_2";

// The play in one run, its end for the continued plays to compare with.
ChapterDigest PlayStraight() {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterKHallWalk();
    ChapterDigest straight;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterKSavedFields);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationK::kClassName));
        TestSupport::SeenChapterKTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        TLocationK* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK3());
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "K3 after K2: the lava only";
        straight = driver.Digest();
        ExpectNoMisses(driver);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(straight.saved, kEndFields) << straight.Text();
    return straight;
}

// The same play closed after stage `closeAfter` and continued.
ChapterDigest PlayClosedAfter(std::size_t closeAfter) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterKHallWalk();
    ChapterDigest continued;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterKSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationK::kClassName));
        TestSupport::SeenChapterKTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, closeAfter + 1));
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        // Play continues the chapter (the tutorials seen are kept with the
        // profile); continued in K2 it first shows the cutscene again.
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        ASSERT_TRUE(WaitForChapter(g));
        ASSERT_TRUE(driver.PlayStages(stages, closeAfter + 1, stages.size()));
        continued = driver.Digest();
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    return continued;
}

// The whole chapter in one run, to the push of chapter L.
ChapterDigest PlayChapterStraight() {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterKWalk();
    ChapterDigest straight;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterKSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationK::kClassName));
        TestSupport::SeenChapterKTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        straight = driver.Digest();
        ExpectNoMisses(driver);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& screens = straight.screens;
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "push TLocationL"), 1) << straight.Text();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "remove TLocationK"), 1) << straight.Text();
    EXPECT_EQ(straight.location, "TLocationL") << straight.Text();
    return straight;
}

}  // namespace

TEST(TLocationKWalkthrough, SeededProfilePlaysTheHallIntoK2AndK3) { PlayStraight(); }

TEST(TLocationKWalkthrough, ClosedAfterTheLightningOrWhileTheCutscenePlaysEndsTheSame) {
    const ChapterDigest straight = PlayStraight();
    for (std::size_t closeAfter : {TestSupport::kChapterKLightningStage, TestSupport::kChapterKCutsceneStage}) {
        SCOPED_TRACE(closeAfter);
        const ChapterDigest continued = PlayClosedAfter(closeAfter);
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
    }
}

// The play command's seed switch: the first Play continues in the hall, set up and taking clicks.
TEST(TLocationKWalkthrough, ThePlayCommandsSeedReachesAPlayableHall) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationK::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterKHallWalk(), 0, 1));
            TLocationK* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->IsFiguresDone());
            driver.Close();
        },
        "-at=TLocationK");
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationKWalkthrough, SeededProfilePlaysTheChapterToChapterL) { PlayChapterStraight(); }

// Closed after the wheels, and again during the capture: each Continue goes
// on where the game was, and the play ends as the straight one does.
TEST(TLocationKWalkthrough, ClosedAfterTheWheelsAndDuringTheCaptureEndsTheSame) {
    const ChapterDigest straight = PlayChapterStraight();
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterKWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterKSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationK::kClassName));
        TestSupport::SeenChapterKTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, TestSupport::kChapterKWheelsStage + 1));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationK::kClassName));
        TLocationK* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK3());
        EXPECT_TRUE(c->IsHeadsRotated());
        ASSERT_TRUE(driver.PlayStages(stages, TestSupport::kChapterKWheelsStage + 1, TestSupport::kChapterKHitStage + 1));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationK::kClassName));
        TLocationK* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsShotHit());
        EXPECT_TRUE(c->IsCapturePending()) << "the capture goes on";
        ASSERT_TRUE(driver.PlayStages(stages, TestSupport::kChapterKHitStage + 1, stages.size()));
        const ChapterDigest continued = driver.Digest();
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
        ExpectNoMisses(driver);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
