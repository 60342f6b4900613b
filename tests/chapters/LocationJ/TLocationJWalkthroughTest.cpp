// Chapter J's square played through the real program from a profile seeded
// there: the relief, the statue pairs, the ten pieces, the search, the gate
// and the labyrinth, to chapter K; again closed and continued inside the
// search, to the same end. The square misses no look-up it needs; the play
// command's seed reaches a playable square.
#include "JFixture.h"

#include "game/HOSubgame.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterJ.h"

#include <set>
#include <sstream>

using namespace LocationJTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::EndsWith;
using TestSupport::StartsWith;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

void SeenTutorials() { Tesmi::GamesBase::AddCompletedGame(Tesmi::HOSubgame::kTutorialDone); }

const std::vector<std::string> kScreens = {"push TLocationJ", "push TLabirynth", "remove TLocationJ", "remove TLabirynth",
                                           "push TLocationK"};

ChapterDigest PlayStraight() {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterJWalk();
    ChapterDigest straight;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterJSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationJ::kClassName));
        SeenTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        straight = driver.Digest();
        EXPECT_EQ(straight.top, TLocationJ::kNextLocation);
        ExpectNoMisses(driver);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    return straight;
}

}  // namespace

TEST(TLocationJWalkthrough, SeededProfilePlaysTheSquareThroughTheLabyrinthToChapterK) {
    const ChapterDigest straight = PlayStraight();
    std::vector<std::string> pushes;
    for (const std::string& screen : straight.screens)
        if (screen.find("TLabirynth") != std::string::npos || screen.find("TLocation") != std::string::npos)
            pushes.push_back(screen);
    EXPECT_EQ(pushes, kScreens) << straight.Text();
    EXPECT_EQ(straight.location, "TLocationK") << straight.Text();
}

// Closed inside the search and continued: the search goes on where it was,
// and the play ends as the straight one does.
TEST(TLocationJWalkthrough, AGameClosedInTheSearchContinuesToTheSameEnd) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterJWalk();
    const ChapterDigest straight = PlayStraight();

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterJSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationJ::kClassName));
        SeenTutorials();
        ASSERT_TRUE(driver.PlayStages(stages, 0, TestSupport::kChapterJFindsStage));
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationJ::kClassName));
        TLocationJ* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->GetHO().IsInside()) << "the search goes on";
        ASSERT_TRUE(driver.PlayStages(stages, TestSupport::kChapterJFindsStage, stages.size()));
        const ChapterDigest continued = driver.Digest();
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
        ExpectNoMisses(driver);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The play command's seed switch: the first Play continues in the square, set up and taking clicks.
TEST(TLocationJWalkthrough, ThePlayCommandsSeedReachesAPlayableSquare) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationJ::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterJWalk(), 0, 1));
            TLocationJ* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->AreReliefsSeen());
            driver.Close();
        },
        "-at=TLocationJ");
    EXPECT_FALSE(game.HitFrameLimit());
}
