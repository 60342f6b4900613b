// Chapter F played through the real program from a profile seeded there:
// the web, the masks, both lockers with their minigames solved, the oil and
// the chest slid out; after a close and a Continue the figure still gives
// the chapter's observation. Then on through the chest, the gold search and
// the gate to the labyrinth, closed and continued in the middle and in the
// labyrinth, given up once, and won: chapter G follows. The hall misses no look-up it needs, and the
// play command's seed reaches it.
#include "HallFixture.h"

#include "minigames/Labyrinth/TLabirynth.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"

#include <algorithm>
#include <set>
#include <sstream>

using namespace HallTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

std::size_t StageIndex(const std::vector<TestSupport::WalkStage>& stages, const std::string& name) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

long Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<long>(std::count(log.begin(), log.end(), line));
}

}  // namespace

TEST(TLocationFWalkthrough, SeededProfilePlaysToTheChestAndTheFigureGivesItsObservationAfterAContinue) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterFWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterFSavedFields);
    ChapterDigest atClose;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationF::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, 0, StageIndex(stages, "F gold key")));
        TLocationF* f = TestSupport::ChapterF(g);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetPattern(), 2);
        EXPECT_TRUE(f->IsLockerWon(0) && f->IsLockerWon(1));
        EXPECT_FALSE(Noted(g));
        atClose = driver.Digest();
        ExpectNoMisses(driver);
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationF::kClassName));
        EXPECT_EQ(driver.Digest().saved, atClose.saved);
        TestSupport::QuietHall(g);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("F1Figure", 1)}));
        EXPECT_TRUE(Noted(g)) << "the figure's observation is found after the Continue";
        ExpectNoMisses(driver);
        driver.Close();
    });
}

// The play command's seed switch: the first Play continues at chapter F, set up and taking clicks.
TEST(TLocationFWalkthrough, ThePlayCommandsSeedReachesAPlayableChapterF) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationF::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterFWalk(), 0, 2));
            TLocationF* f = TestSupport::ChapterF(g);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetPattern(), 4);
            driver.Close();
        },
        "-at=TLocationF");
}

// The second half with a close before the chest, a close in the labyrinth
// and a labyrinth given up: each Continue comes back at chapter F, the
// given-up labyrinth pushes no chapter, and the won one hands over to chapter G once.
TEST(TLocationFWalkthrough, TheChestTheGoldSearchAndTheGateLeadThroughTheLabyrinthToChapterG) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterFWalk();
    const std::size_t goldKey = StageIndex(stages, "F gold key"), labyrinth = StageIndex(stages, "F labyrinth");
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterFSavedFields);
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationF::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, 0, goldKey));
        ExpectNoMisses(driver);
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationF::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, goldKey, labyrinth));
        EXPECT_EQ(g.Profile()->msCurLocation, TLocationF::kClassName);
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        // Closed in the labyrinth: the saved game is chapter F's, the key turned.
        ASSERT_TRUE(driver.Continue(TLocationF::kClassName));
        TLocationF* f = TestSupport::ChapterF(g);
        ASSERT_TRUE(f && f->IsKeyTurned() && f->GetGatePointer());
        TestSupport::QuietHall(g);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("F1Gate", 0.5f)}));
        ASSERT_TRUE(driver.WaitForTopScreen(Tesmi::TLabirynth::kClassName, 10));
        // Given up: the HUD's exit button once the labyrinth has set up.
        g.Seconds(2);
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
        g.Seconds(3);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationG"), 0);
        EXPECT_EQ(TestSupport::ChapterF(g), nullptr);
        EXPECT_EQ(g.Profile()->msCurLocation, TLocationF::kClassName);
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationF::kClassName));
        // The hall continued at its open gate misses nothing; the labyrinth's
        // and chapter G's own look-ups are theirs to answer.
        ExpectNoMisses(driver);
        ASSERT_TRUE(driver.PlayStages(stages, labyrinth, stages.size()));
        EXPECT_EQ(Count(g.ScreenLog(), "push TLocationG"), 1);
        EXPECT_EQ(Count(g.ScreenLog(), "push TLabirynth"), 1);
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationG");
        driver.Close();
    });
}
