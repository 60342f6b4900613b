// Chapter C from a profile continued at the board: the chink, the crystal,
// the entrance, three stages played by dragging each jewel to the hole the
// board showed it in, and the exit.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scene/ActiveObject.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkMemoBoard.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

std::wstring Value(const ChapterDigest& digest, const char* key)
{
    const auto it = digest.values.find(key);
    return it == digest.values.end() ? L"(none)" : it->second;
}

void ExpectEnded(const ChapterDigest& digest)
{
    SCOPED_TRACE(digest.Text());
    EXPECT_EQ(Value(digest, TMemoBoard::kEndedKey), L"1");
    EXPECT_EQ(Value(digest, TMemoBoard::kInMinigameKey), L"0");
    EXPECT_EQ(Value(digest, TMemoBoard::kItemsCountKey), L"4");
    EXPECT_NE(std::find(digest.completed.begin(), digest.completed.end(), TMemoBoard::kCompletedGame),
              digest.completed.end());
}

// The board continued from its entrance to the exit, played in one launch,
// or with the window closed in the 3-jewel stage once its jewels lie loose
// and the game continued in a second launch. The digest it ends in.
ChapterDigest PlayThrough(bool closeInTheThreeJewelStage)
{
    const std::vector<TestSupport::WalkStage> stages = TestSupport::MemoBoardStages();
    const std::size_t exit = stages.size() - 1;
    const std::size_t closeAt = closeInTheThreeJewelStage ? 4 : exit;  // after "shake 3"
    GameHarness game;
    ChapterDriver driver(game);
    ChapterDigest digest;
    // Plays stages [from, exit), leaves through the exit and checks that
    // nothing looked up was missing.
    const auto finish = [&](std::size_t from) {
        ASSERT_TRUE(driver.PlayStages(stages, from, stages.size()));
        digest = driver.Digest();
        TestSupport::ExpectNoMissedLookups(driver);
    };
    bool closed = false;
    driver.Run([&](GameHarness&) {
        // A player who has been through the board's tutorial before.
        Tesmi::GamesBase::AddCompletedGame(TMemoBoard::kCompletedGame);
        ASSERT_TRUE(driver.ContinueAt("TMemoBoard"));
        if (closeAt == exit) {
            finish(0);
        } else {
            ASSERT_TRUE(driver.PlayStages(stages, 0, closeAt));
            closed = true;
        }
        driver.Close();
    });
    if (!closed) return digest;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TMemoBoard"));
        TMemoBoard* board = Board(g);
        ASSERT_TRUE(board);
        EXPECT_TRUE(board->IsInMinigame());
        EXPECT_EQ(board->GetJewelCount(), 3) << "back in the 3-jewel stage";
        finish(closeAt);
        driver.Close();
    });
    return digest;
}

TEST(MemoBoardWalkthroughTest, ContinuedBoardPlaysThroughToChapterD)
{
    const ChapterDigest played = PlayThrough(false);
    ExpectEnded(played);
    const ChapterDigest resumed = PlayThrough(true);
    ExpectEnded(resumed);
    EXPECT_TRUE(played.SameEndState(resumed)) << played.Text() << "---\n" << resumed.Text();
}

}  // namespace
