// Chapters F to L played as links of the chapter chain, each from the
// per-user files (profile, settings, saved game) the chapter before ended
// with, kept in tests/data/chain/<location>/. Each chapter is played once in
// one program run and once closed and continued in its middle and right
// after its hand-over; both end in the same state, each Continue lands in the
// chapter the profile names, and no chapter is continued from another
// chapter's saved game. Each chapter then checks the link it ends with.
// Chapter L ends the game: cutscene 10, the credits and the main menu, on a
// profile reset for a new game; its link is the per-user files after the end.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GamesBase.h"
#include "game/HOSubgame.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "profile/PlayerProfile.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/WalkChapterF.h"
#include "support/chapters/WalkChapterG.h"
#include "support/chapters/WalkChapterH.h"
#include "support/chapters/WalkChapterI.h"
#include "support/chapters/WalkChapterJ.h"
#include "support/chapters/WalkChapterK.h"
#include "support/chapters/WalkChapterL.h"

namespace {

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using TestSupport::WalkStage;

// A close and Continue before one of a chapter's stages.
struct Close {
    std::string stage;      // the stage played first after the Continue
    std::string continues;  // the location the profile names then
};

struct Chapter {
    std::string location;  // the class name the profile holds while it plays
    std::vector<WalkStage> stages;
    std::vector<Close> closes;  // in stage order; the game is also closed right after the hand-over
    std::string next;           // the location it hands over to; "" for the game's end
    // The tutorials a player has been through by the chapter's start, which
    // its walk does not play (marked seen as the chapter begins).
    std::function<void()> seen = [] {};
};

// The tutorials of the games marked seen, each once.
void Seen(std::initializer_list<const char*> games) {
    for (const char* game : games)
        if (!Tesmi::GamesBase::IsGameCompleted(game)) Tesmi::GamesBase::AddCompletedGame(game);
}

// Where the per-user files after the game's end are kept.
const char* const kEndLink = "AfterTheCredits";

// Every location in the game's order, as their saved games name them.
const std::vector<std::string> kOrder = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                         "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                         "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};

// Chapter I: the hall, gate 2, I3 to the raft and the crossing.
std::vector<WalkStage> ChapterIWalk() {
    std::vector<WalkStage> stages;
    for (auto walk : {TestSupport::ChapterIHallWalk(), TestSupport::ChapterIGate2Walk(),
                      TestSupport::ChapterIToRaftWalk(), TestSupport::ChapterICrossingWalk()})
        for (WalkStage& stage : walk) stages.push_back(std::move(stage));
    return stages;
}

// The chapters F to L by letter. Each is closed in its middle; F and J in
// their labyrinths (the Continue comes back at the open gate), H after a
// chest's game is won while it still lies on top, K during cutscene 8 and
// the capture, L in the pause after "LevelWin".
Chapter ChapterRow(char letter) {
    using namespace Tesmi;
    switch (letter) {
    case 'F':
        return {"TLocationF", TestSupport::ChapterFWalk(),
                {{"F gold key", "TLocationF"}, {"F labyrinth", "TLocationF"}}, "TLocationG"};
    case 'G':
        return {"TLocationG", TestSupport::ChapterGWalk(),
                {{"G list end", "TLocationG"}, {"G cutscene 5", "TLocationG"}}, "TLocationH",
                [] { Seen({"AncientChest"}); }};
    case 'H':
        return {"TLocationH", TestSupport::ChapterHWalk(),
                {{"H chest 3 figure", "TLocationH"}, {"H gem search ends", "TLocationH"}}, "TLocationI",
                [] {
                    Seen({TH1OrderGame::kClassName, TrapMiniGame::kClassName, HiddenMatchingElements::kTutorialName,
                          SlidersMinigame::kTutorialName, TRotateGame::kClassName, "AncientChest"});
                }};
    case 'I':
        return {"TLocationI", ChapterIWalk(), {{"crossing and relief", "TLocationI"}, {"cutscene 7", "TLocationI"}},
                "TLocationJ", [] {
                    Seen({SlidersMinigame::kTutorialName, TRotateGame::kClassName, HOSubgame::kTutorialDone,
                          HiddenMatchingElements::kTutorialName});
                }};
    case 'J':
        return {"TLocationJ", TestSupport::ChapterJWalk(),
                {{"J finds", "TLocationJ"}, {"J labyrinth", "TLocationJ"}}, "TLocationK",
                [] { Seen({HOSubgame::kTutorialDone}); }};
    case 'K':
        return {"TLocationK", TestSupport::ChapterKWalk(),
                {{"K2", "TLocationK"}, {"fire hits", "TLocationK"}, {"capture", "TLocationK"}}, "TLocationL",
                [] { Seen({SlidersMinigame::kTutorialName, TwoMatchingMinigame::kClassName, TMinigameWheels2D::kClassName}); }};
    default:
        return {"TLocationL", TestSupport::ChapterLWalk(), {{"chest", "TLocationL"}, {"the end", "TLocationL"}}, ""};
    }
}

// The saved fields of whichever chapter is on top.
std::string SavedFields(Tesmi::GamesBase& screen) {
    return TestSupport::ChapterFSavedFields(screen) + TestSupport::ChapterHSavedFields(screen) +
           TestSupport::ChapterISavedFields(screen) + TestSupport::ChapterJSavedFields(screen) +
           TestSupport::ChapterKSavedFields(screen) + TestSupport::ChapterLSavedFields(screen);
}

// The saved game on disk when `location` continues: none, the location's
// own, or the one of the chapter before, left when the game was closed
// right after the hand-over, before the new chapter saved (under chapter
// L's cutscene 9, say). A location reads no saved game but its own.
void ExpectOwnSavedGame(const GameHarness& g, const std::string& location) {
    const std::string saved = TestSupport::SavedGameLocation(g, kOrder);
    const auto at = std::find(kOrder.begin(), kOrder.end(), location);
    const bool before = at != kOrder.begin() && at != kOrder.end() && saved == *(at - 1);
    EXPECT_TRUE(saved.empty() || saved == location || before)
        << "a saved game of " << saved << " where " << location << " continues";
}

// Continues the game the per-user files hold at the location.
bool ContinueFromDisk(ChapterDriver& driver, GameHarness& g, const std::string& location) {
    ExpectOwnSavedGame(g, location);
    EXPECT_EQ(g.Profile()->msCurLocation, location);
    const bool continued = driver.Continue(location);
    EXPECT_TRUE(TestSupport::NoUserFileSetAside(g));
    return continued;
}

// After the game's end: the main menu on top, the profile reset (no
// location, so Play starts a new game).
void ExpectTheEnd(GameHarness& g) {
    for (int i = 0; i < 100 && !g.Menu(); ++i) g.LongFrame();
    EXPECT_NE(g.Menu(), nullptr) << "the main menu is on top";
    EXPECT_EQ(g.Profile()->msCurLocation, "");
}

// Closes the game: the window's close button, or after the game's end the menu's quit.
void CloseAt(ChapterDriver& driver, GameHarness& g, bool afterTheEnd) {
    if (afterTheEnd)
        g.QuitFromMenu();
    else
        driver.Close();
}

// The chapter played in one program run from its link; `endFiles` receives
// the per-user files it ends with.
ChapterDigest PlayInOneRun(const Chapter& chapter, TestSupport::UserFiles& endFiles) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    ChapterDigest end;
    if (!TestSupport::SeedFromChain(game, chapter.location)) return end;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(ContinueFromDisk(driver, g, chapter.location));
        chapter.seen();
        ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, chapter.stages.size()));
        if (chapter.next.empty()) {
            ExpectTheEnd(g);
        } else {
            ASSERT_TRUE(driver.WaitForTopScreen(chapter.next));
            EXPECT_EQ(g.Profile()->msCurLocation, chapter.next);
        }
        CloseAt(driver, g, chapter.next.empty());
        end = TestSupport::DigestBeyondSpeed(driver, g);
    });
    EXPECT_FALSE(game.HitFrameLimit());
    endFiles = TestSupport::ReadUserFiles(game);
    return end;
}

// The index of the named stage (the stage count, with a failed test, when there is none).
std::size_t StageIndex(const std::vector<WalkStage>& stages, const std::string& name) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

// The chapter closed and continued before the stages its closes name, and
// again right after it handed over (after the game's end: the menu comes
// with the profile reset, and the game is quit).
ChapterDigest PlayWithCloses(const Chapter& chapter) {
    struct Segment {
        std::string location;  // the location continued; "" after the game's end
        std::size_t from, to;  // the stages played
    };
    std::vector<Segment> segments;
    Segment segment{chapter.location, 0, 0};
    for (const Close& close : chapter.closes) {
        segment.to = StageIndex(chapter.stages, close.stage);
        segments.push_back(segment);
        segment = {close.continues, segment.to, 0};
    }
    segment.to = chapter.stages.size();
    segments.push_back(segment);
    segments.push_back({chapter.next, chapter.stages.size(), chapter.stages.size()});

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    ChapterDigest end;
    if (!TestSupport::SeedFromChain(game, chapter.location)) return end;
    for (const Segment& part : segments) {
        const bool handedOver = part.from == chapter.stages.size();
        SCOPED_TRACE((part.location.empty() ? std::string("after the end") : "continued at " + part.location) +
                     ", stages " + std::to_string(part.from) + " to " + std::to_string(part.to));
        bool played = false;
        driver.Run([&](GameHarness& g) {
            if (handedOver && chapter.next.empty()) {
                ExpectTheEnd(g);
                played = true;
                g.QuitFromMenu();
                end = TestSupport::DigestBeyondSpeed(driver, g);
                return;
            }
            ASSERT_TRUE(ContinueFromDisk(driver, g, part.location));
            if (part.from == 0) chapter.seen();
            ASSERT_TRUE(driver.PlayStages(chapter.stages, part.from, part.to));
            // The profile names the chapter still playing, or the next one
            // once it handed over.
            if (part.to < chapter.stages.size())
                EXPECT_EQ(g.Profile()->msCurLocation, chapter.location);
            else if (!chapter.next.empty())
                EXPECT_EQ(g.Profile()->msCurLocation, chapter.next);
            else
                ExpectTheEnd(g);
            played = true;
            CloseAt(driver, g, part.to == chapter.stages.size() && chapter.next.empty());
            if (handedOver) end = TestSupport::DigestBeyondSpeed(driver, g);
        });
        EXPECT_FALSE(game.HitFrameLimit());
        if (!played || ::testing::Test::HasFailure()) break;
    }
    return end;
}

// The running test's CTest entry, which renews the link it ends with.
std::string Entry() {
    return std::string("tests_chapters_ChainedWalkthrough.") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The chapter played in one run and with closes ends the same; the files the
// run in one piece ends with are the chain's next link.
void ExpectSameEnd(char letter) {
    const Chapter chapter = ChapterRow(letter);
    TestSupport::UserFiles endFiles;
    const ChapterDigest whole = PlayInOneRun(chapter, endFiles);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(whole.location, chapter.next) << whole.Text();
    TestSupport::ExpectChainLink(endFiles, chapter.next.empty() ? kEndLink : chapter.next, Entry());
    ChapterDigest continued = PlayWithCloses(chapter);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "in one run:\n"
                                               << whole.Text();
}

// Each link of the chain: a test of its own and a CTest entry of its own
// (its suite's name ends in "Walkthrough"), run in parallel with the others.
TEST(ChainedWalkthrough, FToChapterGContinuedInChapterFInTheLabyrinthAndAfterItsHandOver) {
    ExpectSameEnd('F');
}

TEST(ChainedWalkthrough, GToChapterHContinuedInChapterGInCutscene5AndAfterItsHandOver) { ExpectSameEnd('G'); }

TEST(ChainedWalkthrough, HToChapterIContinuedAfterAChestsWinInTheGemSearchAndAfterItsHandOver) {
    ExpectSameEnd('H');
}

TEST(ChainedWalkthrough, IToChapterJContinuedBeforeTheCrossingInCutscene7AndAfterItsHandOver) {
    ExpectSameEnd('I');
}

TEST(ChainedWalkthrough, JToChapterKContinuedInTheSearchInTheLabyrinthAndAfterItsHandOver) { ExpectSameEnd('J'); }

TEST(ChainedWalkthrough, KToChapterLContinuedInCutscene8BeforeTheHitInTheCaptureAndAfterItsHandOver) {
    ExpectSameEnd('K');
}

// The game's end: its link is the per-user files after the credits, with
// the main menu on top and the profile reset.
TEST(ChainedWalkthrough, LToTheCreditsContinuedAfterTheFenceInTheLevelWinPauseAndAfterTheEnd) { ExpectSameEnd('L'); }

}  // namespace
