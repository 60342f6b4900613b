// Chapter H's stalactite hall played through the real program from a
// profile seeded there to H3: the floor's key and stones, the machete, the
// order game struck back by ear, H2 and back, three figures, the corridor's
// trap game. The hint button at marked steps points at the next step's
// object and the hall misses no look-up it needs. Another run leaves the
// order game after one melody by its end button; the play command's seed
// reaches the hall.
#include "HFixture.h"

#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/WalkChapterH.h"

#include <set>
#include <sstream>

using namespace LocationHTest;
using TestSupport::EndsWith;
using TestSupport::StartsWith;

namespace {

// Look-ups that find nothing by design: the scene settings a hall may leave
// out, the clips of items made straight into the bar and of a held stone
// (named "Stone" for the stairs). The gate hall's eyes come later. The
// order and trap games' own optional settings and the trophy room a pop-up
// may open are theirs, not the hall's.
const std::set<std::string> kOptional = {
    "variable MajorHintHighlight", "variable HighlightPos",      "variable mbMajorHintAutoShow",
    "variable LocationStartHint",  "scene path _root.Gears",     "variable mbNoWalkSnd",
    "variable MajorHintSnd",       "scene path _root.Machete",   "scene path _root.Statute",
    "scene path _root.Stone"};

bool Expected(const std::string& miss) {
    if (TestSupport::IsProbeMiss(miss)) return true;
    for (const char* later : {"IMAGE_CAVES_3_EYES", "Minigame_trap_hiddenMatching", "Minigame_Sliders_atlas",
                              "Oscilation", "Icycle", "tremble."})
        if (miss.find(later) != std::string::npos) return true;
    // The trophy room's entries.
    if ((StartsWith(miss, "variable ") || StartsWith(miss, "definition ")) && EndsWith(miss, "D") &&
        !EndsWith(miss, "Def"))
        return true;
    return false;
}

void ExpectNoMisses(const ChapterDriver& driver) {
    std::ostringstream text;
    for (const std::string& miss : driver.MissedLookupsBut(kOptional))
        if (!Expected(miss)) text << "\n  " << miss;
    EXPECT_EQ(text.str(), "") << "missed look-ups:" << text.str();
}

// The tutorials of the order and trap games counted as seen.
void TutorialsSeen() {
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TH1OrderGame::kClassName);
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TrapMiniGame::kClassName);
}

}  // namespace

TEST(TLocationHWalkthrough, SeededProfilePlaysTheStalactiteHallThroughTheCorridor) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterHHallWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationH::kClassName));
        TutorialsSeen();
        ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
        TestSupport::ExpectHintAt(g, "ThinStal");
        ASSERT_TRUE(driver.PlayStages(stages, 1, 3));
        TestSupport::ExpectHintAt(g, "ThickStal");
        ASSERT_TRUE(driver.PlayStages(stages, 3, 4));
        ExpectNoMisses(driver);
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    // Continued after the visit to H2: the stalactites stay down.
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
        TLocationH* continued = WaitForChapter(g);
        ASSERT_NE(continued, nullptr);
        EXPECT_EQ(continued->GetStalactitesLeft(), 0);
        EXPECT_TRUE(continued->AreStalactitesCleared());
        ASSERT_TRUE(driver.PlayStages(stages, 4, stages.size()));
        TLocationH* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH3());
        EXPECT_TRUE(Discovered(g, "H3"));
        const auto digest = driver.Digest();
        for (const char* item : {"Key", "Stone", "Machete"})
            EXPECT_NE(std::find(digest.inventory.begin(), digest.inventory.end(), item), digest.inventory.end())
                << item << "\n" << digest.Text();
        EXPECT_EQ(std::count(digest.inventory.begin(), digest.inventory.end(), "Stone"), 2) << digest.Text();
        ExpectNoMisses(driver);
        driver.Close();
    });
}

// Left after one melody by the end button: the game reports the rest (2, 1,
// 0) and the stalactites come down all the same.
TEST(TLocationHWalkthrough, TheOrderGamesEndButtonAfterOneMelodyBringsTheRestDown) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterHHallWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt(TLocationH::kClassName));
        TutorialsSeen();
        ASSERT_TRUE(driver.PlayStages(stages, 0, 2));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::FinishMinigame(
            "TH1OrderGame",
            [](GameHarness& h) {
                TestSupport::PlayOrderMelodies(h, 1);
                TLocationH* c = Chapter(h);
                EXPECT_TRUE(c && c->GetStalactitesLeft() == 2);
                for (int i = 0; i < 1000 && h.Hud() && !h.Hud()->IsEndButtonShown(); ++i) h.LongFrame();
                ASSERT_TRUE(h.Hud() && h.Hud()->IsEndButtonShown());
                h.Seconds(0.5f);
                h.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameEndButton]);
            },
            2)}));
        TLocationH* c = Chapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetStalactitesLeft(), 0);
        EXPECT_TRUE(c->AreStalactitesCleared());
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("ThickStal", 1.5f)}));
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH2());
        driver.Close();
    });
}

// The play command's seed switch: the first Play continues at chapter H, set up and taking clicks.
TEST(TLocationHWalkthrough, ThePlayCommandsSeedReachesAPlayableHall) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
            ASSERT_TRUE(driver.PlayStages(TestSupport::ChapterHHallWalk(), 0, 1));
            TLocationH* c = Chapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());
            driver.Close();
        },
        "-at=TLocationH");
}
