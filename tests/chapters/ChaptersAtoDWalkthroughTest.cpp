// Chapters A, B, the memory board and D played as a chain of walkthroughs,
// each from where the one before ends: chapter A from New game, every other
// from the per-user files the chapter before ended with (kept as the chain's
// links in tests/data/chain/). Each chapter is played once in one program run
// and once closed and continued in its middle and right after its hand-over;
// both end in the same state, each Continue lands in the chapter the profile
// names, and no chapter is continued from another chapter's save. Each
// chapter's walkthrough then checks the link it ends with.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "game/GamesBase.h"
#include "profile/PlayerProfile.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"
#include "support/chapters/WalkChapterA.h"
#include "support/chapters/WalkChapterB.h"
#include "support/chapters/WalkChapterD.h"

namespace {

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using TestSupport::WalkStage;

using Chapter = TestSupport::ChapterRow;
using Close = TestSupport::ChapterClose;
using TestSupport::StageIndex;

// The chapters [first, last] of the game, in order, as the chain's rows have them.
std::vector<Chapter> Chapters(std::size_t first, std::size_t last)
{
    std::vector<Chapter> chapters;
    for (std::size_t i = first; i <= last; ++i)
        chapters.push_back(TestSupport::ChapterRowOf(TestSupport::ChapterOrder()[i]));
    return chapters;
}

// Where a played stretch of the game starts and ends. A stretch from chapter
// A starts with New game; any other continues from the chain's link at its
// first chapter.
struct Stretch {
    std::size_t first, last;  // the chapters played
    std::string end;          // the location that follows the last
};

const char* const kLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE"};

// The saved fields of whichever chapter is on top.
std::string SavedFields(Tesmi::GamesBase& screen)
{
    return TestSupport::ChapterASavedFields(screen) + TestSupport::ChapterBSavedFields(screen) +
           TestSupport::ChapterDSavedFields(screen);
}

// New game for chapter A; a player who has been through the memory board's
// tutorial before (a board reads it when it is made, and the profile keeps
// it for the chapters after).
void StartNewGame(ChapterDriver& driver)
{
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
    ASSERT_TRUE(driver.NewGame(""));
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
}

// The per-user files of the chain's link where the stretch starts, before the first run.
bool Seed(GameHarness& game, const Stretch& stretch)
{
    return stretch.first == 0 || TestSupport::SeedFromChain(game, kLocations[stretch.first]);
}

// Whether the saved game on disk may be there when `location` continues:
// none, or the location's own. The memory board keeps its progress in the
// profile: it writes no saved game, so the chapter before's stays on disk,
// and it does not read it.
bool MayBeOnDisk(const std::string& saved, const std::string& location)
{
    if (saved.empty() || saved == location)
        return true;
    const std::vector<std::string> order{"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE",
                                         "TLocationF"};
    const auto at = std::find(order.begin(), order.end(), location);
    const bool writesNone = location == "TMemoBoard";
    return writesNone && at != order.begin() && at != order.end() && saved == *(at - 1);
}

// Continues the game the per-user files hold at the location: the saved game
// on disk is the location's, or none.
void ContinueFromDisk(ChapterDriver& driver, GameHarness& g, const std::string& location)
{
    const std::string saved = TestSupport::SavedGameLocation(
        g, {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF"});
    EXPECT_TRUE(MayBeOnDisk(saved, location)) << "a saved game of " << saved << " where " << location << " continues";
    EXPECT_EQ(g.Profile()->msCurLocation, location);
    ASSERT_TRUE(driver.Continue(location));
    EXPECT_TRUE(TestSupport::NoUserFileSetAside(g));
}

// The stretch played in one program run; `endFiles`, when given, receives
// the per-user files it ends with. `drawing`: whether frames reach the window.
ChapterDigest PlayInOneRun(const Stretch& stretch, TestSupport::UserFiles* endFiles = nullptr, bool drawing = false)
{
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawing(drawing);
    driver.SetSavedFieldsReader(SavedFields);
    const std::vector<Chapter> chapters = Chapters(stretch.first, stretch.last);
    ChapterDigest end;
    if (!Seed(game, stretch))
        return end;
    driver.Run([&](GameHarness& g) {
        if (stretch.first == 0)
            StartNewGame(driver);
        else
            ContinueFromDisk(driver, g, kLocations[stretch.first]);
        if (::testing::Test::HasFatalFailure())
            return;
        for (const Chapter& chapter : chapters) {
            SCOPED_TRACE(chapter.location);
            EXPECT_EQ(g.Profile()->msCurLocation, chapter.location);
            ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, chapter.stages.size()));
        }
        ASSERT_TRUE(driver.WaitForTopScreen(stretch.end));
        EXPECT_EQ(g.Profile()->msCurLocation, stretch.end);
        driver.Close();
        end = TestSupport::DigestBeyondSpeed(driver, g);
    });
    if (endFiles)
        *endFiles = TestSupport::ReadUserFiles(game);
    return end;
}

// One program run of the interrupted game: it starts with New game (no
// location) or continues `location`, plays stages [from, to) of one chapter
// and is closed.
struct Segment {
    std::string location;
    std::size_t chapter = 0, from = 0, to = 0;
};

// Each chapter closed and continued before the stages its closes name, and
// again right after it handed over to the next.
ChapterDigest PlayWithCloses(const Stretch& stretch)
{
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(SavedFields);
    const std::vector<Chapter> chapters = Chapters(stretch.first, stretch.last);
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const Chapter& chapter = chapters[i];
        Segment segment{i == 0 && stretch.first == 0 ? "" : chapter.location, i, 0, 0};
        for (const Close& close : chapter.closes) {
            segment.to = StageIndex(chapter.stages, close.stage);
            segments.push_back(segment);
            segment = {close.continues, i, segment.to, 0};
        }
        segment.to = chapter.stages.size();
        segments.push_back(segment);
    }
    segments.push_back({stretch.end, chapters.size(), 0, 0});

    ChapterDigest end;
    if (!Seed(game, stretch))
        return end;
    for (const Segment& segment : segments) {
        const bool last = segment.chapter == chapters.size();
        SCOPED_TRACE((segment.location.empty() ? std::string("New game") : "continued at " + segment.location) +
                     ", stages " + std::to_string(segment.from) + " to " + std::to_string(segment.to));
        bool played = false;
        driver.Run([&](GameHarness& g) {
            if (segment.location.empty())
                StartNewGame(driver);
            else
                ContinueFromDisk(driver, g, segment.location);
            if (::testing::Test::HasFatalFailure())
                return;
            if (!last) {
                const Chapter& chapter = chapters[segment.chapter];
                ASSERT_TRUE(driver.PlayStages(chapter.stages, segment.from, segment.to));
                // The profile names the chapter still playing, or the next
                // one once this one handed over.
                const bool handedOver = segment.to == chapter.stages.size();
                const std::size_t next = segment.chapter + 1;
                EXPECT_EQ(g.Profile()->msCurLocation,
                          !handedOver ? chapter.location : next < chapters.size() ? chapters[next].location : stretch.end);
            }
            played = true;
            driver.Close();
            if (last)
                end = TestSupport::DigestBeyondSpeed(driver, g);
        });
        if (!played || ::testing::Test::HasFailure())
            break;
    }
    return end;
}

// The stretch played in one run and with closes ends the same; the files the
// run in one piece ends with are the chain's link at the stretch's end,
// which `test` (the CTest entry) renews.
void ExpectSameEnd(const Stretch& stretch, const std::string& test)
{
    ChapterDigest whole;
    TestSupport::UserFiles endFiles;
    whole = PlayInOneRun(stretch, &endFiles);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(whole.top, stretch.end);
    TestSupport::ExpectChainLink(endFiles, stretch.end, "tests_chapters_ChainedWalkthrough." + test);
    ChapterDigest continued;
    continued = PlayWithCloses(stretch);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(continued.top, stretch.end);
    EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "in one run:\n"
                                               << whole.Text();
}

// Each link of the chain: a test of its own and a CTest entry of its own
// (its suite's name ends in "Walkthrough"), run in parallel with the others.
TEST(ChainedWalkthrough, ANewGameToChapterBContinuedInChapterAAndAfterItsHandOver)
{
    ExpectSameEnd({0, 0, "TLocationB"}, "ANewGameToChapterBContinuedInChapterAAndAfterItsHandOver");
}

TEST(ChainedWalkthrough, BToTheBoardContinuedInChapterBAndAfterItsHandOver)
{
    ExpectSameEnd({1, 1, "TMemoBoard"}, "BToTheBoardContinuedInChapterBAndAfterItsHandOver");
}

TEST(ChainedWalkthrough, CBoardToChapterDContinuedInTheBoardAndAfterItsHandOver)
{
    ExpectSameEnd({2, 2, "TLocationD"}, "CBoardToChapterDContinuedInTheBoardAndAfterItsHandOver");
}

TEST(ChainedWalkthrough, DToChapterEContinuedInChapterDAndAfterItsHandOver)
{
    ExpectSameEnd({3, 3, "TLocationE"}, "DToChapterEContinuedInChapterDAndAfterItsHandOver");
}

TEST(ChainedWalkthrough, EToChapterFContinuedInChapterEAndAfterItsHandOver)
{
    ExpectSameEnd({4, 4, "TLocationF"}, "EToChapterFContinuedInChapterEAndAfterItsHandOver");
}

// Drawing nothing into the window changes nothing the game does: the memory
// board's walkthrough ends in the same digest, screens included, and the
// same per-user files, drawn or not.
TEST(ChainedWalkthrough, DrawingNothingEndsInTheSameDigestAsDrawing)
{
    const Stretch board{2, 2, "TLocationD"};
    TestSupport::UserFiles droppedFiles, drawnFiles;
    const ChapterDigest dropped = PlayInOneRun(board, &droppedFiles, false);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const ChapterDigest drawn = PlayInOneRun(board, &drawnFiles, true);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(dropped.Text(), drawn.Text());
    EXPECT_TRUE(droppedFiles == drawnFiles) << "the per-user files differ";
}

}  // namespace
