// Chapter L's courtyard played through the real program from a profile
// seeded there, to the end of the game: cutscene 9, the tools, the doors,
// the fence, the chest's rotation game, the inner doors' trap, the handle,
// "LevelWin", cutscene 10, the credits and the main menu. The same play
// closed and continued after the fence (no cutscene 9 again) or in the
// pause after "LevelWin" ends alike; the chapter misses no look-up it needs.
#include "LFixture.h"

#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterL.h"

#include <set>
#include <sstream>

using namespace LocationLTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

int CutscenesRemoved(const GameHarness& g, std::size_t from) {
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                                       log.end(), "remove Cutscene"));
}

// What the end leaves: the menu on top, the profile back at the start.
void ExpectTheGameEnded(GameHarness& g, const ChapterDigest& digest) {
    EXPECT_EQ(Chapter(g), nullptr);
    EXPECT_NE(g.Menu(), nullptr);
    EXPECT_TRUE(digest.location.empty()) << digest.Text();
    EXPECT_EQ(digest.values.count(TLocationL::kCutsceneSeenKey), 0u) << digest.Text();
}

// The play in one run, its end for the continued plays to compare with.
ChapterDigest PlayStraight() {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterLWalk();
    ChapterDigest straight;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterLSavedFields);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationL::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        straight = driver.Digest();
        ExpectTheGameEnded(g, straight);
        EXPECT_EQ(CutscenesRemoved(g, 0), 3) << "cutscene 9, cutscene 10 and the credits";
        ExpectNoMisses(driver);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    return straight;
}

// The same play closed after stage `closeAfter` and continued.
ChapterDigest PlayClosedAfter(std::size_t closeAfter) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterLWalk();
    ChapterDigest continued;
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterLSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationL::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, 0, closeAfter + 1));
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        const std::size_t from = g.ScreenLog().size();
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        ASSERT_TRUE(WaitForChapter(g));
        EXPECT_EQ(TestSupport::OnStack<Tesmi::Cutscene>(g), 0) << "no cutscene 9 again";
        ASSERT_TRUE(driver.PlayStages(stages, closeAfter + 1, stages.size()));
        continued = driver.Digest();
        ExpectTheGameEnded(g, continued);
        EXPECT_EQ(CutscenesRemoved(g, from), 2) << "cutscene 10 and the credits";
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    return continued;
}

}  // namespace

TEST(TLocationLWalkthrough, SeededProfilePlaysTheCourtyardToTheEndOfTheGame) { PlayStraight(); }

TEST(TLocationLWalkthrough, ClosedAfterTheFenceOrInTheLevelWinPauseEndsTheSame) {
    const ChapterDigest straight = PlayStraight();
    for (std::size_t closeAfter : {TestSupport::kChapterLFenceStage, TestSupport::kChapterLLevelWinStage}) {
        SCOPED_TRACE(closeAfter);
        const ChapterDigest continued = PlayClosedAfter(closeAfter);
        EXPECT_TRUE(continued.SameEndState(straight)) << continued.Text() << "\n--- straight:\n" << straight.Text();
    }
}
