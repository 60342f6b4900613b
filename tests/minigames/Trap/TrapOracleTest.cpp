#include "minigames/Trap/TrapLevelFile.h"
#include "minigames/rules/TrapOracle.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tesmi;

namespace {

// Plays the board's own solution list through Move: before each figure move
// the heroine walks the oracle's way to it, at the end she walks out.
void PlaySolution(TrapBoard& board) {
    TrapTimelineView view;
    board.SetView(&view);
    const std::vector<TrapHintMove> hints = board.Solution();
    for (const TrapHintMove& hint : hints) {
        const TrapFigureMove move{TrapWhole(hint.sx), TrapWhole(hint.sy), TrapWhole(hint.dx), TrapWhole(hint.dy)};
        std::vector<int> steps;
        ASSERT_TRUE(FindTrapWayTo(board, move, steps))
            << "no way to move " << move.fromX << "," << move.fromY << " to " << move.toX << "," << move.toY;
        for (int step : steps) {
            board.Move(step);
            view.timeline.RunAll();
        }
        ASSERT_TRUE(board.solvable);
    }
    std::vector<int> steps;
    ASSERT_TRUE(FindTrapWayOut(board, steps));
    for (int step : steps) {
        board.Move(step);
        view.timeline.RunAll();
    }
    EXPECT_TRUE(board.won);
    for (const TrapHintMove& hint : board.Solution()) EXPECT_TRUE(hint.done);
    board.SetView(nullptr);
}

// A shipped stage's board as its level file gives it.
bool ReadContentStage(const char* level, int stage, TrapBoard& board, int& stagesLeft) {
    const std::string name = std::string("TrapMinigameLevel_") + level + "_Stage_" + std::to_string(stage) + ".xml";
    return ReadTrapLevelFile(TestSupport::DemoDataFolder() + "/properties/MinigameInstances/Trap/" + name, board,
                             stagesLeft);
}

// The stage set up as the screen starts it: pieces placed, fire lines traced.
void PrepareForPlay(TrapBoard& board) {
    TrapTimelineView view;
    board.SetView(&view);
    board.PrepareStage();
    board.InitFireLines();
    view.timeline.RunAll();
    board.SetView(nullptr);
}

}  // namespace

TEST(TrapOracle, SeededStagesWinByTheirRecordedSolution) {
    int solved = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const TrapStageSpec spec = GenerateTrapStage(seed, 5 + seed % 2, 1);
        TrapSolution solution;
        if (!SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution, 60000)) continue;
        ++solved;
        TrapBoard board = TrapBoardFromSpec(spec, nullptr);
        board.Solution() = TrapSolutionHints(spec, solution);
        PlaySolution(board);

        // The steps themselves win too, and break no rule on the way.
        TrapBoard replay = TrapBoardFromSpec(spec, nullptr);
        for (int step : solution.steps) TrapStepAndWait(replay, step);
        EXPECT_TRUE(replay.won);
        EXPECT_TRUE(replay.solvable);
    }
    EXPECT_GE(solved, 4);
}

TEST(TrapOracle, AStageWithoutAWayOutIsNotSolved) {
    // A wall of obstacles, and a fire line no statue can stop.
    for (const auto& rows : {std::vector<std::string>{"..O..", "..O..", "C.O..", "..O..", "..O.."},
                             std::vector<std::string>{"..d..", ".....", "C....", ".....", "....."}}) {
        TrapSolution solution;
        EXPECT_FALSE(SolveTrapBoard(TrapBoardFromSpec(TrapStageFromRows(rows, 1), nullptr), solution));
    }
    // A way that needs a broken rule does not count.
    TrapStageSpec spec = TrapStageFromRows({"OOOOO", "OOOOO", "CS...", "OOOOO", "OOOOO"}, 1);
    TrapPieceAt(spec, 2, 3).bannedPlaces = "3,3";
    TrapSolution solution;
    EXPECT_FALSE(SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution));
}

TEST(TrapOracle, EveryContentStageWinsByItsFile) {
    for (const char* level : {"H", "I", "L"}) {
        for (int stage = 1; stage <= 3; ++stage) {
            SCOPED_TRACE(std::string(level) + " stage " + std::to_string(stage));
            TrapBoard board;
            int stagesLeft = 0;
            ASSERT_TRUE(ReadContentStage(level, stage, board, stagesLeft));
            EXPECT_EQ(stagesLeft, 4 - stage);
            EXPECT_GE(board.Size(), 5);
            EXPECT_LE(board.Size(), 7);
            EXPECT_FALSE(board.Solution().empty());
            PrepareForPlay(board);
            PlaySolution(board);
        }
    }
}

// The hint's step, taken each time and nothing else, wins every shipped
// stage without breaking a rule: it leads to each figure move of the file's
// solution in turn, pushes, and at the end walks out.
TEST(TrapOracle, TheHintsStepsAloneWinEveryContentStage) {
    for (const char* level : {"H", "I", "L"}) {
        for (int stage = 1; stage <= 3; ++stage) {
            SCOPED_TRACE(std::string(level) + " stage " + std::to_string(stage));
            TrapBoard board;
            int stagesLeft = 0;
            ASSERT_TRUE(ReadContentStage(level, stage, board, stagesLeft));
            PrepareForPlay(board);
            int steps = 0;
            for (; steps < 200 && !board.won; ++steps) {
                const int step = TrapHintStep(board);
                ASSERT_GE(step, 0) << "no hint after " << steps << " steps";
                const int x = board.HeroineX(), y = board.HeroineY();
                TrapStepAndWait(board, step);
                ASSERT_TRUE(board.solvable) << "the hint's step " << steps << " broke a rule";
                EXPECT_TRUE(board.HeroineX() != x || board.HeroineY() != y) << "the hint's step " << steps << " was refused";
            }
            EXPECT_TRUE(board.won) << steps << " steps";
        }
    }
    // Once every move is done the hint's steps lead out.
    TrapBoard open = TrapBoardFromSpec(TrapStageFromRows({".....", ".....", "C....", ".....", "....."}, 1), nullptr);
    EXPECT_EQ(TrapHintStep(open), kTrapRight);
    TrapBoard walled = TrapBoardFromSpec(TrapStageFromRows({"..O..", "..O..", "C.O..", "..O..", "..O.."}, 1), nullptr);
    EXPECT_EQ(TrapHintStep(walled), -1) << "no way, no step";
}

TEST(TrapOracle, LevelHTeachesAStepUpThenRightAndAShotAtABarrier) {
    const std::string folder = TestSupport::DemoDataFolder() + "/properties/MinigameInstances/Trap/";
    TrapBoard board;
    int stagesLeft = 0;
    ASSERT_TRUE(ReadTrapLevelFile(folder + "TrapMinigameLevel_H_Stage_1.xml", board, stagesLeft));
    board.PrepareStage();
    TrapSolution solution;
    ASSERT_TRUE(SolveTrapBoard(board, solution));
    ASSERT_GE(solution.steps.size(), 2u);
    EXPECT_EQ(solution.steps[0], kTrapUp);
    EXPECT_EQ(solution.steps[1], kTrapRight);
    TrapBoard up = board;
    TrapStepAndWait(up, kTrapUp);
    EXPECT_EQ(up.HeroineY(), board.HeroineY() - 1) << "the step up is free";

    TrapBoard second;
    ASSERT_TRUE(ReadTrapLevelFile(folder + "TrapMinigameLevel_H_Stage_2.xml", second, stagesLeft));
    second.PrepareStage();
    second.InitFireLines();
    ASSERT_TRUE(SolveTrapBoard(second, solution));
    TrapBoard played = second;
    for (int step : solution.steps) TrapStepAndWait(played, step);
    int crystals = 0;
    for (int x = 0; x < played.Size(); ++x)
        for (int y = 0; y < played.Size(); ++y) crystals += played.Cell(x, y).kind == kTrapCrystals;
    EXPECT_EQ(crystals, 0) << "the shot broke the barrier on the way";
}
