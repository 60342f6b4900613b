// Chapter E played through the real program from a profile seeded there,
// as the play command's "--at" seeds it: E1 to E2 by its path, a close and
// Continue in E2, and back to E1 by the way back; then the whole chapter to
// chapter F in one run and closed and continued in its sub-scenes, during
// both lists and during cutscene 4. The chapter misses no look-up it needs.
#include "ChapterEFixture.h"

#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"
#include "support/chapters/WalkChapterE.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "shell/TTrophyRoom.h"

#include <algorithm>

#include <set>

using namespace LocationETest;
using TestSupport::ChapterDriver;
using TestSupport::EndsWith;
using TestSupport::StartsWith;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

}  // namespace

TEST(TLocationEWalkthrough, FromE1ToE2AndBackWithACloseAndContinueInE2) {
    GameHarness game;
    ChapterDriver driver(game);
    int code = driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kClassName)) << "the seed leads to chapter E";
            ASSERT_TRUE(driver.Walkthrough({TestSupport::Dismiss(1), TestSupport::Walk("E1GotoE2", 1.5f)}));
            TLocationE* e = Chapter(g);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->CurrentSubNumber(), 2);
            EXPECT_EQ(WaterStarts(g), 1);
            driver.Close();
        },
        "-at=TLocationE");
    EXPECT_EQ(code, 0);
    code = driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
        TLocationE* e = Chapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CurrentSubNumber(), 2) << "continued where it was closed";
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("E2GotoE1", 1.5f)}));
        EXPECT_EQ(e->CurrentSubNumber(), 1);
        EXPECT_EQ(Bar(*e), std::vector<std::string>{"Machete"});
        const auto digest = driver.Digest();
        EXPECT_EQ(digest.location, "TLocationE");
        driver.Close();
    });
    EXPECT_EQ(code, 0);
    ExpectNoMisses(driver);
}

namespace {

// The game's end as the chain compares it: the points leave out the speed
// trophies', whose times differ by the frames a close and a Continue add
// (a location's time goes on over them), so a game closed and continued
// may lose one the game played in one run earns, or the other way round.
TestSupport::ChapterDigest EndState(const ChapterDriver& driver, const GameHarness& g) {
    TestSupport::ChapterDigest digest = driver.Digest();
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile())
        for (const auto& trophy : profile->mTrophies)
            if (const auto* speed = dynamic_cast<const Tesmi::SpeedTrophy*>(trophy.get()))
                if (speed->IsFinished()) digest.points -= speed->GetPoints();
    return digest;
}

// Chapter E's stages from a profile seeded at chapter E, in one run, or
// closed and continued before each stage of `splits` and, when `splits` has
// any, again right after the hand-over, continuing in chapter F.
TestSupport::ChapterDigest PlayChapterE(bool rootFirst, const std::vector<std::size_t>& splits) {
    GameHarness game;
    ChapterDriver driver(game);
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterEWalk(rootFirst);
    std::vector<std::size_t> bounds = splits;
    bounds.push_back(stages.size());
    TestSupport::ChapterDigest digest;
    std::size_t from = 0;
    for (std::size_t k = 0; k < bounds.size(); ++k) {
        const std::size_t to = bounds[k];
        const bool last = k + 1 == bounds.size();
        const int code = driver.Run(
            [&](GameHarness& g) {
                ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
                ASSERT_TRUE(driver.PlayStages(stages, from, to)) << "stages " << from << " to " << to;
                if (last) {
                    digest = EndState(driver, g);
                    EXPECT_EQ(Count(g.ScreenLog(), "push TLocationF"), 1);
                    EXPECT_EQ(Count(g.ScreenLog(), "remove TLocationE"), 1);
                }
                driver.Close();
            },
            k == 0 ? "-at=TLocationE" : "");
        EXPECT_EQ(code, 0);
        from = to;
    }
    ExpectNoMisses(driver);
    if (!splits.empty() && !::testing::Test::HasFailure()) {
        // Closed right after the hand-over: the game continues in chapter F,
        // which does not read chapter E's saved game.
        const int code = driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kNextLocation));
            EXPECT_EQ(Count(g.ScreenLog(), "push TLocationE"), 0);
            digest = EndState(driver, g);
            driver.Close();
        });
        EXPECT_EQ(code, 0);
        SCOPED_TRACE("continued in chapter F");
        ExpectNoMisses(driver);
    }
    return digest;
}

}  // namespace

// The whole chapter in one run, the machete's lianas first; and closed and
// continued in E1, E2, E3, during both lists, during cutscene 4 and after
// the hand-over, the root first: both end in chapter F alike.
TEST(TLocationEWalkthrough, PlayedToChapterFInOneRunAndClosedAndContinuedInEverySubScene) {
    const TestSupport::ChapterDigest oneRun = PlayChapterE(false, {});
    EXPECT_EQ(oneRun.top, "TLocationF");
    // Closed before the balance (in E1), the button (in E2), the E5 list's
    // end (in E5, the list running), the figure on the shelf (in E3), the E4
    // list's end (in E4, the list running) and the cutscene's end.
    const TestSupport::ChapterDigest continued = PlayChapterE(true, {2, 3, 8, 11, 12, 15});
    EXPECT_EQ(continued.top, "TLocationF");
    EXPECT_TRUE(oneRun.SameEndState(continued)) << oneRun.Text() << "\n---\n" << continued.Text();
}

// The hint button pressed in play, from a profile seeded at chapter E: at
// the start it points at the table for the machete; later at what the
// chapter's hint order serves next, in the sub-scene where the player stands
// or at the way to the sub-scene where it is.
TEST(TLocationEWalkthrough, TheHintButtonInPlayPointsWhereTheHintOrderLeads) {
    GameHarness game;
    ChapterDriver driver(game);
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterEWalk(false);
    const int code = driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationE::kClassName));
            TestSupport::ExpectHintAt(g, "E1Table");
            ASSERT_TRUE(driver.PlayStages(stages, 0, 1));  // lianas, stones, scale, statue
            TestSupport::ExpectHintAt(g, "E1GotoE2");
            ASSERT_TRUE(driver.PlayStages(stages, 1, 3));  // the balance, the root
            TestSupport::ExpectHintAt(g, "E2GotoE1");
            ASSERT_TRUE(driver.PlayStages(stages, 3, 4));  // the better rock on the button
            TestSupport::ExpectHintAt(g, "E1Branch");
            driver.Close();
        },
        "-at=TLocationE");
    EXPECT_EQ(code, 0);
}
