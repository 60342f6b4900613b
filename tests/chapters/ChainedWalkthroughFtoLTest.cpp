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
#include "profile/PlayerProfile.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"
#include "support/chapters/WalkChapterF.h"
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

using Chapter = TestSupport::ChapterRow;
using Close = TestSupport::ChapterClose;
using TestSupport::StageIndex;

// Where the per-user files after the game's end are kept.
const char* const kEndLink = "AfterTheCredits";

// Every location in the game's order, as their saved games name them.
const std::vector<std::string>& kOrder = TestSupport::ChapterOrder();

// The chapters F to L by letter, as the chain's rows have them.
Chapter ChapterRow(char letter) { return TestSupport::ChapterRowOf(std::string("TLocation") + letter); }

// The saved fields of whichever chapter is on top.
std::string ChaptersFtoLSavedFields(Tesmi::GamesBase& screen) {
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
bool ContinueChapterFromDisk(ChapterDriver& driver, GameHarness& g, const std::string& location) {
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
ChapterDigest PlayChapterInOneRun(const Chapter& chapter, TestSupport::UserFiles& endFiles) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(ChaptersFtoLSavedFields);
    ChapterDigest end;
    if (!TestSupport::SeedFromChain(game, chapter.location)) return end;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(ContinueChapterFromDisk(driver, g, chapter.location));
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

// The chapter closed and continued before the stages its closes name, and
// again right after it handed over (after the game's end: the menu comes
// with the profile reset, and the game is quit).
ChapterDigest PlayChapterWithCloses(const Chapter& chapter) {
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
        // Closed once the game's end has begun: the Continue finds the menu.
        if (close.continues.empty()) break;
    }
    if (!segment.location.empty()) {
        segment.to = chapter.stages.size();
        segments.push_back(segment);
    }
    segments.push_back({chapter.next, chapter.stages.size(), chapter.stages.size()});

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(ChaptersFtoLSavedFields);
    ChapterDigest end;
    if (!TestSupport::SeedFromChain(game, chapter.location)) return end;
    for (std::size_t n = 0; n < segments.size(); ++n) {
        const Segment& part = segments[n];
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
            ASSERT_TRUE(ContinueChapterFromDisk(driver, g, part.location));
            if (part.from == 0) chapter.seen();
            ASSERT_TRUE(driver.PlayStages(chapter.stages, part.from, part.to));
            // The profile names the location the next Continue lands in (the
            // chapter still playing, the next one once its hand-over has
            // begun), or the next one once it handed over.
            const bool endBegun =
                part.to < chapter.stages.size() && n + 1 < segments.size() && segments[n + 1].location.empty();
            if (endBegun)
                EXPECT_EQ(g.Profile()->msCurLocation, "") << "the profile is reset as the end begins";
            else if (part.to < chapter.stages.size() && n + 1 < segments.size())
                EXPECT_EQ(g.Profile()->msCurLocation, segments[n + 1].location);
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
void ExpectChapterEndsTheSame(char letter) {
    const Chapter chapter = ChapterRow(letter);
    TestSupport::UserFiles endFiles;
    const ChapterDigest whole = PlayChapterInOneRun(chapter, endFiles);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(whole.location, chapter.next) << whole.Text();
    TestSupport::ExpectChainLink(endFiles, chapter.next.empty() ? kEndLink : chapter.next, Entry());
    ChapterDigest continued = PlayChapterWithCloses(chapter);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "in one run:\n"
                                               << whole.Text();
}

// Each link of the chain: a test of its own and a CTest entry of its own
// (its suite's name ends in "Walkthrough"), run in parallel with the others.
TEST(ChainedWalkthrough, FToChapterGContinuedInChapterFInTheLabyrinthAndAfterItsHandOver) {
    ExpectChapterEndsTheSame('F');
}

TEST(ChainedWalkthrough, GToChapterHContinuedInChapterGInCutscene5AndAfterItsHandOver) {
    ExpectChapterEndsTheSame('G');
}

TEST(ChainedWalkthrough, HToChapterIContinuedAfterAChestsWinInTheGemSearchAndAfterItsHandOver) {
    ExpectChapterEndsTheSame('H');
}

TEST(ChainedWalkthrough, IToChapterJContinuedBeforeTheCrossingInCutscene7AndAfterItsHandOver) {
    ExpectChapterEndsTheSame('I');
}

TEST(ChainedWalkthrough, JToChapterKContinuedInTheSearchInTheLabyrinthAndAfterItsHandOver) {
    ExpectChapterEndsTheSame('J');
}

TEST(ChainedWalkthrough, KToChapterLContinuedInCutscene8BeforeTheHitInTheCaptureAndAfterItsHandOver) {
    ExpectChapterEndsTheSame('K');
}

// The game's end: its link is the per-user files after the credits, with
// the main menu on top and the profile reset.
TEST(ChainedWalkthrough, LToTheCreditsContinuedAfterTheFenceInTheLevelWinPauseInCutscene10AndAfterTheEnd) {
    ExpectChapterEndsTheSame('L');
}

}  // namespace
