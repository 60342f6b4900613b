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
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

// Frames until the test holds, at most `seconds` long.
template <class Test>
bool WaitUntil(GameHarness& g, float seconds, Test test)
{
    for (int i = 0; i * GameHarness::kFrameMs < seconds * 1000 && !test(); ++i) g.Frames(1);
    return test();
}

// Plays the current stage: the shake, then each jewel dragged to its hole.
void PlayStage(GameHarness& g, TMemoBoard& board)
{
    const int jewels = board.GetJewelCount();
    SCOPED_TRACE(std::to_string(jewels) + " jewels");
    ASSERT_TRUE(WaitUntil(g, 12, [&board] { return board.GetAcceptButton()->mActive; }));
    // The holes the board showed the jewels in.
    std::vector<Tesmi::MemoRules::HoleOffset> shown(board.GetHoleOffsets().begin(),
                                                   board.GetHoleOffsets().begin() + jewels);
    g.ClickObject("AcceptButton");
    ASSERT_TRUE(WaitUntil(g, 5, [&board] { return board.IsBoardActive(); }));
    g.Seconds(4);
    for (int i = 0; i < jewels; ++i) {
        const Tesmi::TesmiVector2 at = board.GetBoardBody()->GetPosition();
        const auto& hole = shown[static_cast<std::size_t>(i)];
        DragJewel(g, board, i, at.x + static_cast<float>(hole.x), at.y + static_cast<float>(hole.y));
    }
    EXPECT_TRUE(board.IsStageWon());
    EXPECT_FALSE(board.IsBoardActive());
}

// The board's end state and the hand-over to chapter D.
void LeaveThroughTheExit(GameHarness& g, TMemoBoard& board)
{
    ASSERT_TRUE(WaitUntil(g, 5, [&board] { return board.GetExit()->mActive; }));
    EXPECT_FALSE(board.IsInMinigame());
    EXPECT_TRUE(board.IsMinigameEnded());
    const bool chapterD = static_cast<bool>(Tesmi::MakeLocationByName(g.App(), TMemoBoard::kNextLocation));
    // Two clicks at the exit: the first closes it.
    float x = 0, y = 0;
    ASSERT_TRUE(g.ObjectCentre("Exit", x, y));
    g.ClickAt(x, y);
    g.ClickAt(x, y);
    g.Wait(3);
    const std::vector<std::string>& log = g.ScreenLog();
    const auto push = std::find(log.begin(), log.end(), "push TLocationD");
    const auto remove = std::find(log.begin(), log.end(), "remove TMemoBoard");
    if (chapterD) {
        EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationD"), 1) << "one hand-over per board";
        ASSERT_NE(push, log.end());
        EXPECT_LT(push - log.begin(), remove - log.begin()) << "chapter D comes before the board goes";
    } else {
        // Without chapter D the board stays where it is; the values are
        // those it writes when it goes.
        EXPECT_EQ(push, log.end());
        EXPECT_EQ(remove, log.end());
        board.SaveStateToProfile();
    }
}

std::wstring Value(const ChapterDigest& digest, const char* key)
{
    const auto it = digest.values.find(key);
    return it == digest.values.end() ? L"(none)" : it->second;
}

// The misses of a played board, but the loaders' probes for other
// extensions and alpha files of the board's pictures and sounds, and the
// start-hint settings a scene may leave out.
std::vector<std::string> Misses(const ChapterDriver& driver)
{
    const std::set<std::string> optional = {"variable MajorHintHighlight", "variable HighlightPos",
                                            "variable LocationStartHint", "variable mbMajorHintAutoShow",
                                            "variable mbNoWalkSnd",        "variable MajorHintSnd"};
    std::vector<std::string> misses;
    for (const std::string& miss : driver.MissedLookupsBut(optional))
        if (miss.rfind("file images/memo/", 0) != 0 && miss.rfind("file sounds/memo/", 0) != 0)
            misses.push_back(miss);
    return misses;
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

TEST(MemoBoardWalkthroughTest, ContinuedBoardPlaysThroughToChapterD)
{
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        // A player who has been through the board's tutorial before.
        Tesmi::GamesBase::AddCompletedGame(TMemoBoard::kCompletedGame);
        ASSERT_TRUE(driver.ContinueAt("TMemoBoard"));
        TMemoBoard* board = Board(g);
        ASSERT_TRUE(board);
        ASSERT_TRUE(WaitUntil(g, 10, [board] { return board->IsBoardSetUp(); }));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("Chink"),
                                        TestSupport::Drop("HiddenCrystal", "HiddenCrystalSlot"),
                                        TestSupport::Click("M2")}));
        ASSERT_TRUE(board->IsInMinigame());
        for (int stage = 0; stage < 3; ++stage) PlayStage(g, *board);
        // The board's own look-ups; chapter D's are its own tests' business.
        const std::vector<std::string> boardMisses = Misses(driver);
        LeaveThroughTheExit(g, *board);
        ExpectEnded(driver.Digest());
        EXPECT_EQ(boardMisses, std::vector<std::string>());
        driver.Close();
    });
}

}  // namespace
