/*
 * Checks SolveWheels on seeded boards by replaying its moves with Wheels::ReplayClicks and by
 * asking Wheels::OracleClicks whether a solution exists. SolveWheels takes only the positions;
 * wheel count, target and links reach it through static members of sWheelsState, so each test that
 * solves a board calls SetSearch first. MakeBoard draws from a fixed seed, which lets the moves
 * found be compared with pinned lists from run to run. The remaining tests use small hand-made
 * boards to fix the search's result, its state and its estimate.
 */
#include "minigames/rules/WheelsRules.h"
#include "minigames/rules/WheelsSearch.h"

#include "platform/CRuntime.h"

#include "minigames/PinnedHints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace Tesmi;

namespace {

// The values are static and stay set after a test ends, so a test that left this call out would
// solve with the previous test's board.
void SetSearch(int wheels, int target, const std::vector<int>& links)
{
    sWheelsState::sWheelCount = static_cast<std::uint8_t>(wheels);
    sWheelsState::sGoalPosition = static_cast<std::uint8_t>(target);
    sWheelsState::SetPartners(links);
}

// A seeded board of the game: links, then a scramble or, with `anyBoard`,
// positions drawn at random (about half of those have no solution).
struct Board {
    std::vector<int> links, positions;
    int target;
};

// The order of draws is part of the result: seed, links, then positions. Links are drawn before
// the branch, so one seed gives the same links with and without `anyBoard`. Another order would
// change the boards and with them the pinned moves.
Board MakeBoard(int wheels, unsigned seed, bool anyBoard)
{
    Board board;
    Platform::CrtSrand(seed);
    board.target = Wheels::TargetOfStage(wheels);
    Wheels::BuildLinks(board.links, wheels, Platform::CrtRand);
    if (anyBoard) {
        for (int i = 0; i < wheels; ++i)
            board.positions.push_back(Platform::CrtRand() % Wheels::kPositions);
    } else {
        Wheels::Scramble(board.positions, board.links, wheels, board.target, 6, Platform::CrtRand);
    }
    return board;
}

}  // namespace

TEST(WheelsSearch, EveryResultReplaysAndOneIsFoundWheneverTheOracleHasOne)
{
    std::vector<std::string> pinned;
    for (int wheels = 4; wheels <= 6; ++wheels) {
        int solvable = 0, unsolvable = 0;
        for (unsigned seed = 1; seed <= 60; ++seed) {
            for (bool anyBoard : {false, true}) {
                const Board board = MakeBoard(wheels, seed, anyBoard);
                SetSearch(wheels, board.target, board.links);
                std::vector<int> oracle;
                const bool oracleSolves = Wheels::OracleClicks(board.positions, board.links, board.target, oracle);
                const std::vector<int> moves = SolveWheels(board.positions);
                pinned.push_back(std::to_string(wheels) + " wheels, seed " + std::to_string(seed) +
                                 (anyBoard ? ", any: " : ": ") + PinnedHints::WheelsLine(moves));
                SCOPED_TRACE(::testing::Message() << wheels << " wheels, seed " << seed << (anyBoard ? ", any" : ""));
                if (!moves.empty()) {
                    EXPECT_TRUE(Wheels::ReplayClicks(board.positions, board.links, board.target, moves));
                }
                // On a board already at its target the oracle succeeds with no clicks. The search
                // returns an empty list there too, so moves are demanded only when the oracle
                // needed some.
                if (oracleSolves && !oracle.empty()) {
                    EXPECT_FALSE(moves.empty());
                }
                if (!oracleSolves) {
                    EXPECT_TRUE(moves.empty());
                }
                (oracleSolves ? solvable : unsolvable) += 1;
            }
        }
        // The 60 scrambles alone bring the count to 60, so passing needs at least one solvable
        // board among the 60 random ones.
        EXPECT_GT(solvable, 60) << "every scramble and some random boards";
        EXPECT_GT(unsolvable, 0);
    }
    PinnedHints::ExpectKept("wheels-oracle-boards", pinned);
}

// With seven wheels the search may come back empty although a solution exists. A miss is therefore
// counted, not failed, while a list that is returned must still replay.
TEST(WheelsSearch, SevenWheelsShareFoundWithinThePool)
{
    std::vector<std::string> pinned;
    int solvable = 0, found = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const Board board = MakeBoard(7, seed, false);
        SetSearch(7, board.target, board.links);
        std::vector<int> oracle;
        // Scrambles are expected to be solvable, so an oracle failure stops the test instead of
        // lowering the share.
        ASSERT_TRUE(Wheels::OracleClicks(board.positions, board.links, board.target, oracle)) << seed;
        ++solvable;
        const std::vector<int> moves = SolveWheels(board.positions);
        pinned.push_back("seed " + std::to_string(seed) + ": " + PinnedHints::WheelsLine(moves));
        if (!moves.empty()) {
            EXPECT_TRUE(Wheels::ReplayClicks(board.positions, board.links, board.target, moves)) << seed;
            ++found;
        }
    }
    std::printf("seven wheels: the search found %d of %d scrambles the oracle solves\n", found, solvable);
    RecordProperty("SevenWheelsFound", found);
    EXPECT_GT(found, 0);
    PinnedHints::ExpectKept("wheels-seven-oracle-boards", pinned);
}

TEST(WheelsSearch, OneClickLeftIsThatClickAndTheGoalCarriesItsMove)
{
    // A click turns a wheel and its partner: links[2] is 1, so clicking wheel 2 turns {1, 0, 0, 1}
    // into {1, 1, 1, 1}, the target.
    const std::vector<int> links = {2, 3, 1, 0};
    SetSearch(4, 1, links);
    // Wheel 2 and its partner 1 a quarter behind.
    const std::vector<int> moves = SolveWheels({1, 0, 0, 1});
    EXPECT_EQ(moves, std::vector<int>{2});

    // Runs the search by hand to look at its nodes, which are read before ReleaseSolution.
    cStateSearch<sWheelsState> search;
    search.Begin(sWheelsState::FromPositions({1, 0, 0, 1}), sWheelsState::MakeGoal());
    ASSERT_EQ(search.Run(), 2);
    EXPECT_EQ(search.GetGoal()->state.move, 2) << "the goal takes the matched node's move";
    // One click means a path of two nodes, so the start's child is the goal itself.
    EXPECT_EQ(search.GetStart()->child, search.GetGoal());
    search.ReleaseSolution();
}

TEST(WheelsSearch, ASolvedBoardGivesNoMoves)
{
    SetSearch(5, 3, {1, 2, 3, 4, 0});
    EXPECT_TRUE(SolveWheels({3, 3, 3, 3, 3}).empty());
}

// Nine entries go in each time and the last two are dropped. The links kept form a ring in which
// wheel 6 leads back to 0.
TEST(WheelsSearch, OnlyTheFirstSevenPositionsAndLinksEnterTheState)
{
    const sWheelsState state = sWheelsState::FromPositions({1, 2, 3, 0, 1, 2, 3, 1, 2});
    EXPECT_EQ(state.move, 0);
    const std::uint8_t expected[7] = {1, 2, 3, 0, 1, 2, 3};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(state.positions[i], expected[i]);
    SetSearch(7, 0, {1, 2, 3, 4, 5, 6, 0, 8, 7});
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sWheelsState::sPartners[i], (i + 1) % 7);
}

TEST(WheelsSearch, MoreWheelsThanTheStateHoldsGiveNoMoves)
{
    SetSearch(8, 1, {1, 2, 3, 4, 5, 6, 7, 0});
    EXPECT_TRUE(SolveWheels({0, 1, 1, 1, 1, 1, 1, 1}).empty());
}

// Quarters are counted forward, wrapping after 3. Towards 1, position 2 needs three (2, 3, 0, 1),
// 0 needs one, 3 needs two and 1 none, six in all. As one click turns two wheels, the sum can
// exceed the clicks left.
TEST(WheelsSearch, TheEstimateCountsForwardQuartersUnhalved)
{
    SetSearch(4, 1, {1, 2, 3, 0});
    const sWheelsState goal = sWheelsState::MakeGoal();
    EXPECT_EQ(sWheelsState::FromPositions({1, 1, 1, 1}).Estimate(goal), 0.0f);
    EXPECT_EQ(sWheelsState::FromPositions({2, 0, 3, 1}).Estimate(goal), 3.0f + 1.0f + 2.0f);
}
