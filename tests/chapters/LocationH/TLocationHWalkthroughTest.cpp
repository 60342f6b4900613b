// Chapter H's stalactite hall played through the real program from a
// profile seeded there to H3: the floor's key and stones, the machete, the
// order game struck back by ear, H2 and back, three figures, the corridor's
// trap game. The hint button at marked steps points at the next step's
// object and the hall misses no look-up it needs. Another run leaves the
// order game after one melody by its end button; the play command's seed
// reaches the hall. The whole chapter is played to chapter I, once in one
// run and once closed and continued with a chest's game on top after its
// win and during the gem search, ending alike; and chapters G and H as one,
// closed and continued in both cutscenes and after each hand-over.
#include "HFixture.h"

#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/WalkChapterG.h"
#include "support/chapters/WalkChapterH.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using namespace LocationHTest;
using TestSupport::EndsWith;
using TestSupport::StartsWith;

namespace {

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

// The tutorials of the order and trap games counted as seen.
void TutorialsSeen() {
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TH1OrderGame::kClassName);
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TrapMiniGame::kClassName);
}

// The chests' games' tutorials too, and chapter G's chest's.
void EveryTutorialSeen() {
    TutorialsSeen();
    for (const char* game : {Tesmi::HiddenMatchingElements::kTutorialName, Tesmi::SlidersMinigame::kTutorialName,
                             Tesmi::TRotateGame::kClassName, "AncientChest"})
        Tesmi::GamesBase::AddCompletedGame(game);
}

// The hint button after these stages points at the next step's object.
const std::map<std::string, std::string> kHintAfter = {
    {"H floor", "ThinStal"},     {"H order game", "ThickStal"}, {"H stairs", "Chest1"},
    {"H small key", "Corridor"}, {"H keys", "GateAct"},         {"G doors", "Riddle"},
    {"G riddle", "Slot"},        {"G lever", "PlanksTrigg"}};

// A play of `stages` from a profile seeded at `seed`, closed after the
// stages named in `closesAfter` and continued at the profile's location;
// the digest it ends in (closed at its end) and the profile's location at
// each Continue.
struct Play {
    TestSupport::ChapterDigest digest;
    std::vector<std::string> continuedAt;
};

Play PlayClosed(const std::vector<TestSupport::WalkStage>& stages, const std::string& seed,
                const std::vector<std::string>& closesAfter, bool checks) {
    std::vector<std::size_t> cuts{0};
    for (const std::string& name : closesAfter)
        for (std::size_t i = 0; i < stages.size(); ++i)
            if (stages[i].name == name) cuts.push_back(i + 1);
    if (cuts.back() != stages.size()) cuts.push_back(stages.size());
    // Closed after the last stage: continued once more, with nothing left to play.
    if (!closesAfter.empty() && closesAfter.back() == stages.back().name) cuts.push_back(stages.size());
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterHSavedFields);
    Play play;
    for (std::size_t part = 0; part + 1 < cuts.size(); ++part) {
        SCOPED_TRACE("stages " + std::to_string(cuts[part]) + " to " + std::to_string(cuts[part + 1]));
        bool played = false;
        driver.Run([&](GameHarness& g) {
            if (part == 0) {
                ASSERT_TRUE(driver.ContinueAt(seed));
                EveryTutorialSeen();
            } else {
                const std::string location = g.Profile()->msCurLocation;
                play.continuedAt.push_back(location);
                ASSERT_TRUE(driver.Continue(location));
            }
            for (std::size_t i = cuts[part]; i < cuts[part + 1]; ++i) {
                ASSERT_TRUE(driver.PlayStages(stages, i, i + 1));
                const auto hint = kHintAfter.find(stages[i].name);
                if (hint != kHintAfter.end()) TestSupport::ExpectHintAt(g, hint->second);
            }
            played = true;
            driver.Close();
            play.digest = driver.Digest();
            // The speed trophies' points are left out: their times differ
            // by the frames a close and a Continue add, so a game closed and
            // continued may end otherwise than the game in one run.
            for (const auto& trophy : g.Profile()->mTrophies)
                if (const auto* speed = dynamic_cast<const Tesmi::SpeedTrophy*>(trophy.get()))
                    if (speed->IsFinished()) play.digest.points -= speed->GetPoints();
        });
        if (!played || ::testing::Test::HasFailure()) break;
    }
    EXPECT_FALSE(game.HitFrameLimit());
    if (checks) ExpectNoMisses(driver);
    return play;
}

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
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

// The whole chapter from a seeded profile to chapter I: the stairs, three
// chests won through their games' own input, the figures, the trap, the gem
// search, the pouch and the small key, three keys, a painting and the gate;
// cutscene 6 and one hand-over. Continued after a close with the last
// chest's game on top after its win (the chest stays open and its figure
// comes) and one during the gem search, it ends in the same digest.
TEST(TLocationHWalkthrough, SeededProfilePlaysToChapterIAndEndsAlikeContinued) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterHWalk();
    const Play whole = PlayClosed(stages, TLocationH::kClassName, {}, true);
    ASSERT_FALSE(HasFailure());
    const TestSupport::ChapterDigest& digest = whole.digest;
    EXPECT_EQ(digest.top, "TLocationI");
    EXPECT_EQ(digest.location, "TLocationI");
    for (const char* entry : {"push Cutscene", "push TLocationI", "remove TLocationH"})
        EXPECT_EQ(Count(digest.screens, entry), 1) << entry << "\n" << digest.Text();
    for (const char* note : {"H_Observation2", "H_SignHint0", "CUTSCENE6_TEXT"})
        EXPECT_EQ(Count(digest.notes, note), 1) << note << "\n" << digest.Text();
    const Play continued = PlayClosed(stages, TLocationH::kClassName, {"H chest 3", "H gem search begins"}, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(continued.continuedAt, (std::vector<std::string>{"TLocationH", "TLocationH"}));
    // The rotation chest's game, closed during its win's effects, still
    // earns its trophy: the points are the same.
    EXPECT_TRUE(continued.digest.SameEndState(digest)) << "continued:\n"
                                                       << continued.digest.Text() << "in one run:\n"
                                                       << digest.Text();
}

// Chapters G and H as one run from a profile seeded at G to chapter I,
// closed and continued during cutscene 5, right after the hand-over to H,
// during cutscene 6 and right after the hand-over to I: each Continue is in
// the chapter the profile names, and each chapter finishes. The uses of
// chapter G count toward the trophy for items used in a row: its pop-up
// comes with the stairs and is closed before the chests.
TEST(TLocationHWalkthrough, ChaptersGAndHAsOneContinuedInBothCutscenesAndAfterEachHandOver) {
    std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterGWalk();
    for (TestSupport::WalkStage& stage : TestSupport::ChapterHWalk()) stages.push_back(std::move(stage));
    const Play play =
        PlayClosed(stages, "TLocationG", {"G tunnel", "G cutscene 5", "H gate", "H cutscene 6"}, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(play.continuedAt,
              (std::vector<std::string>{"TLocationG", "TLocationH", "TLocationH", "TLocationI"}));
    EXPECT_EQ(play.digest.top, "TLocationI");
    EXPECT_EQ(play.digest.location, "TLocationI");
}
