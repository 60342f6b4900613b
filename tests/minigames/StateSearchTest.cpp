/*
 * Drives the state search, its fixed pool of nodes and its heap with small state types that supply
 * the estimate, the goal test, the successors and the step cost. Begin takes a start and a goal
 * node, and Step or Run then expands open nodes until the state leaves 1 (searching) for 2
 * (solved), 3 (failed) or 4 (out of nodes). A solved search keeps its chain of nodes until
 * ReleaseSolution, while the other two ends give everything back by themselves, so the tests keep
 * counting the pool. Graph tables, the current grid and the counters are globals, which a test
 * sets before its search runs. Seeded puzzles are also compared with breadth-first oracles and
 * with kept step counts.
 */
#include "search/StateSearch.h"

#include "minigames/PinnedHints.h"
#include "SearchPuzzles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

using Tesmi::cStateSearch;
using namespace SearchPuzzles;

namespace {

// Taken from the grid walk's pool but compared with the pools of the other state types too, so the
// capacity must not depend on the type of the state.
constexpr int kPool = Tesmi::cSearchNodePool<GridWalk>::kCapacity;

// A small graph given by tables: states are node ids, each with its own
// estimate, edges with their costs, expanded in table order.
struct Edge {
    int from;
    int to;
    float cost;
};
struct GraphTables {
    std::vector<float> estimates;
    std::vector<Edge> edges;
};
// A state holds only its id and is copied into nodes, so it reaches the tables through this one
// pointer. Returning a reference lets the fixture set it.
GraphTables*& Tables()
{
    static GraphTables* tables = nullptr;
    return tables;
}

struct GraphNode {
    int id;
    // Looks up this node's own id and ignores the goal. Every id that is started from or pushed
    // needs an entry, while a goal that no edge reaches may lie outside the table.
    float Estimate(const GraphNode&) const { return Tables()->estimates[static_cast<std::size_t>(id)]; }
    bool MatchesGoal(GraphNode& goal) const { return id == goal.id; }
    bool Expand(cStateSearch<GraphNode>& search, const GraphNode*) const
    {
        // Pushes in table order, so the order of the edges decides which of two equal successors
        // comes first.
        for (const Edge& edge : Tables()->edges)
            if (edge.from == id)
                search.PushSuccessor(GraphNode{edge.to});
        return true;
    }
    float StepCost(const GraphNode& next) const
    {
        // The first matching edge gives the cost, so of two edges between the same nodes the later
        // one's cost is never used.
        for (const Edge& edge : Tables()->edges)
            if (edge.from == id && edge.to == next.id)
                return edge.cost;
        return 0;
    }
    bool SameAs(const GraphNode& other) const { return id == other.id; }
};

class Graph : public ::testing::Test {
protected:
    // Only the address is stored, so a test can fill the tables afterwards, as long as it does so
    // before its search reads them.
    void SetUp() override { Tables() = &tables; }
    void TearDown() override { Tables() = nullptr; }

    // The ids of the solution, the start left out.
    static std::vector<int> Solution(const cStateSearch<GraphNode>& search)
    {
        // Follows the child links, which form the path from start to goal once the search has
        // ended in state 2.
        std::vector<int> ids;
        for (const auto* node = search.GetStart()->child; node != nullptr; node = node->child)
            ids.push_back(node->state.id);
        return ids;
    }

    GraphTables tables;
};

// Two phases that never end: each step finds the other phase cheaper than
// when it was closed, so the search reopens it for ever on a handful of nodes.
struct EndlessCounter {
    int phase;
    float Estimate(const EndlessCounter&) const { return 0; }
    bool MatchesGoal(EndlessCounter&) const { return false; }
    bool Expand(cStateSearch<EndlessCounter>& search, const EndlessCounter*) const
    {
        search.PushSuccessor(EndlessCounter{1 - phase});
        return true;
    }
    // The negative cost is what keeps it going: phase 0 starts at 0, phase 1 is reached at -1,
    // phase 0 again at -2, so each return is cheaper than the visit before.
    float StepCost(const EndlessCounter&) const { return -1; }
    bool SameAs(const EndlessCounter& other) const { return phase == other.phase; }
};

// Expands into one successor and then reports that not all were placed.
struct Overflowing {
    int id;
    float Estimate(const Overflowing&) const { return 0; }
    bool MatchesGoal(Overflowing&) const { return false; }
    bool Expand(cStateSearch<Overflowing>& search, const Overflowing*) const
    {
        search.PushSuccessor(Overflowing{id + 1});
        // Ids 0 and 1 report success and id 2 reports failure, so a search from 0 breaks off in
        // its third step.
        return id < 2;
    }
    float StepCost(const Overflowing&) const { return 1; }
    bool SameAs(const Overflowing& other) const { return id == other.id; }
};

// A tree of four children per node without an estimate: the search takes
// it layer by layer. The goal is any node of the goal's depth. Counts the
// successors that found the pool empty.
int gDropped = 0;
// Every step costs 1 and nothing is estimated, so a node's rank is its depth. The goal's id plays
// no part in the match.
struct CountingTree {
    int depth;
    int id;
    float Estimate(const CountingTree&) const { return 0; }
    bool MatchesGoal(CountingTree& goal) const { return depth == goal.depth; }
    bool Expand(cStateSearch<CountingTree>& search, const CountingTree*) const
    {
        // The ids stay distinct within a layer: node 0 has children 1 to 4, node 1 has 5 to 8,
        // node 2 has 9 to 12. No state is met twice, so each successor asks for a node of its own.
        for (int child = 1; child <= 4; ++child)
            if (!search.PushSuccessor(CountingTree{depth + 1, id * 4 + child}))
                ++gDropped;
        // Reports success even after dropped successors, so the search goes on with the nodes it
        // has instead of ending in state 4 as Overflowing does.
        return true;
    }
    float StepCost(const CountingTree&) const { return 1; }
    bool SameAs(const CountingTree& other) const { return depth == other.depth && id == other.id; }
};

// The grid walk with a hash, counting the comparisons of states.
int gComparisons = 0;
struct HashedWalk {
    int x;
    int y;
    float Estimate(const HashedWalk& goal) const { return GridWalk{x, y}.Estimate(GridWalk{goal.x, goal.y}); }
    bool MatchesGoal(HashedWalk& goal) const { return x == goal.x && y == goal.y; }
    bool Expand(cStateSearch<HashedWalk>& search, const HashedWalk* parent) const
    {
        // The order of the directions settles ties between equally good cells. The hashed search
        // is expected to take exactly as many steps as the plain one, so this order matters.
        const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& step : steps) {
            const HashedWalk next{x + step[0], y + step[1]};
            // Does not step straight back to the cell it came from. The start has no parent, hence
            // the null check.
            if (CurrentGrid()->Open(next.x, next.y) && !(parent && parent->x == next.x && parent->y == next.y))
                search.PushSuccessor(next);
        }
        return true;
    }
    float StepCost(const HashedWalk&) const { return 1.0f; }
    bool SameAs(const HashedWalk& other) const
    {
        ++gComparisons;
        return x == other.x && y == other.y;
    }
    // Numbers the cells row by row, so two cells inside the grid never share a value, and states
    // that SameAs calls equal always hash alike.
    std::size_t Hash() const { return static_cast<std::size_t>(y * Grid::kMax + x); }
};

}  // namespace

TEST(SearchPool, TakesFromTheFreeListInBlockOrderAndGivesBackToItsHead)
{
    Tesmi::cSearchNodePool<GridWalk> pool;
    EXPECT_EQ(pool.CountFree(), kPool);
    auto* first = pool.Take();
    auto* second = pool.Take();
    // Comparing pointers through std::less gives a total order even where the built-in operator
    // would promise none.
    EXPECT_TRUE(std::less<const void*>()(first, second)) << "the free list runs in block order";
    EXPECT_EQ(first->parent, nullptr) << "the block is zero-filled";
    EXPECT_EQ(first->child, nullptr);
    EXPECT_EQ(pool.CountUsed(), 2);
    pool.GiveBack(first);
    EXPECT_EQ(pool.Take(), first) << "a node given back is the next one taken";
    std::vector<Tesmi::sSearchNode<GridWalk>*> rest;
    // Take returns null once the pool is empty, which ends the loop. The two nodes taken before
    // are still out, so kPool - 2 are left to collect.
    while (auto* node = pool.Take())
        rest.push_back(node);
    EXPECT_EQ(rest.size(), std::size_t(kPool - 2));
    EXPECT_EQ(pool.CountFree(), 0);
    pool.GiveBack(second);
    pool.GiveBack(rest.front());
    EXPECT_EQ(pool.CountFree(), 2);
    EXPECT_EQ(pool.CountUsed(), kPool - 2);
}

// The heap against the standard heap algorithms under "a before b when
// a.f < b.f": pushes and pops with many equal f values, and an entry whose f
// is lowered in place moving up as the standard push moves the last one. Each
// node knows its place.
TEST(SearchHeap, EqualFValuesFollowTheHeapOrderNotTheAgeOfTheNodes)
{
    // The fields the heap works with are f, which orders the entries, and heapIndex, which it has
    // to keep equal to the entry's place. The id serves only the test.
    struct Node {
        float f;
        int id;
        std::size_t heapIndex = 0;
    };
    // Checks two rules for every place: the node knows its index, and its parent at (at - 1) / 2
    // has no larger f. For place 4 the parent is place 1.
    const auto placesKept = [](const std::vector<Node*>& heap) {
        for (std::size_t at = 0; at < heap.size(); ++at) {
            if (heap[at]->heapIndex != at)
                return false;
            if (at > 0 && heap[(at - 1) / 2]->f > heap[at]->f)
                return false;
        }
        return true;
    };
    // The standard algorithms keep the largest entry in front, so the comparison is turned round
    // to bring the smallest f there.
    const auto later = [](const Node* a, const Node* b) { return a->f > b->f; };

    // Four nodes of equal f come out a, c, b, d.
    std::vector<Node> four{{1, 0}, {1, 1}, {1, 2}, {1, 3}};
    std::vector<Node*> heap;
    for (Node& node : four)
        Tesmi::SearchHeap::Push(heap, &node);
    std::vector<int> order;
    while (!heap.empty())
        order.push_back(Tesmi::SearchHeap::Pop(heap)->id);
    // After a leaves, the right child c rises on the tie and d fills its place, giving c, b, d.
    // When c leaves, b is the only child left and rises before d.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));

    std::mt19937 random(7);
    // Sized once and never grown, because both heaps hold pointers into it.
    std::vector<Node> nodes(400);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::vector<Node*> ours, reference;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Only the values 0 to 3 occur among 400 nodes, so ties are common, and ties are where
            // two heaps would differ.
            nodes[i] = Node{float(random() % 4), int(i)};
            if (random() % 3 == 0 && !ours.empty()) {
                // The reference's front has to be compared before pop_heap moves it to the back,
                // where pop_back drops it.
                ASSERT_EQ(Tesmi::SearchHeap::Pop(ours), reference.front());
                std::pop_heap(reference.begin(), reference.end(), later);
                reference.pop_back();
            }
            Tesmi::SearchHeap::Push(ours, &nodes[i]);
            reference.push_back(&nodes[i]);
            std::push_heap(reference.begin(), reference.end(), later);
            // Compares the whole arrays and not just the fronts, so every entry must stand in the
            // same place in both heaps.
            ASSERT_EQ(ours, reference);
            ASSERT_TRUE(placesKept(ours));
        }
        // Entries lowered, as when a better way to an open node is found.
        for (int lowered = 0; lowered < 20; ++lowered) {
            const std::size_t at = random() % ours.size();
            Node* node = ours[at];
            const float previous = node->f;
            // Lowers by 0, 1 or 2, so an entry whose f did not change is covered as well.
            node->f -= float(random() % 3);
            Tesmi::SearchHeap::Changed(ours, node, previous);
            // Ending the range just after the entry makes it the last one of a smaller heap, so
            // push_heap moves it up past its parents. These all lie before it, and the entries
            // behind stay untouched.
            std::push_heap(reference.begin(), reference.begin() + long(at) + 1, later);
            ASSERT_EQ(ours, reference);
            ASSERT_TRUE(placesKept(ours));
        }
        // One raised moves down; the pops then come in order of f.
        Node* raised = ours[random() % ours.size()];
        const float previous = raised->f;
        raised->f += 2;
        Tesmi::SearchHeap::Changed(ours, raised, previous);
        ASSERT_TRUE(placesKept(ours));
        // Lies below any possible f: the smallest start is 0, and twenty lowerings by at most 2
        // reach no further than -40.
        float last = -100;
        while (!ours.empty()) {
            const float f = Tesmi::SearchHeap::Pop(ours)->f;
            ASSERT_LE(last, f);
            last = f;
        }
    }
}

TEST_F(Graph, AStartThatIsTheGoalSucceedsAtOnceWithAnEmptySolution)
{
    tables.estimates = {0};
    cStateSearch<GraphNode> search;
    EXPECT_EQ(search.GetState(), 0);
    search.Begin(GraphNode{0}, GraphNode{0});
    EXPECT_EQ(search.GetState(), 1);
    EXPECT_EQ(search.Step(), 2);
    // Recognising the goal counts as a step, even though nothing was expanded.
    EXPECT_EQ(search.mStepCount, 1);
    EXPECT_EQ(search.GetStart()->child, nullptr);
    EXPECT_EQ(search.GetPool().CountUsed(), 2) << "the start and the goal stay taken";
    search.ReleaseSolution();
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
}

TEST_F(Graph, ACheaperWayToAClosedNodeReopensItAndReplacesTheOpenGoal)
{
    // 0 -> 1 costs 3; 0 -> 2 -> 1 costs 2 but 2 looks far, so 1 is closed
    // first, with 3 on the open list at 13; then 2 reopens 1 at 2 and 1
    // replaces 3 at 12.
    tables.estimates = {0, 0, 5, 0};
    tables.edges = {{0, 1, 3}, {0, 2, 1}, {2, 1, 1}, {1, 3, 10}};
    cStateSearch<GraphNode> search;
    search.Begin(GraphNode{0}, GraphNode{3});
    EXPECT_EQ(search.Step(), 1);  // 0
    EXPECT_EQ(search.Step(), 1);  // 1 at 3
    EXPECT_EQ(search.GetClosed().back()->state.id, 1);
    EXPECT_EQ(search.Step(), 1);  // 2: 1 reopened
    ASSERT_EQ(search.GetClosed().size(), 2u);
    EXPECT_EQ(search.GetClosed()[0]->state.id, 0);
    EXPECT_EQ(search.GetClosed()[1]->state.id, 2) << "the closed 1 is taken out";
    ASSERT_EQ(search.GetOpen().size(), 2u);
    EXPECT_EQ(search.GetOpen().front()->state.id, 1);
    EXPECT_FLOAT_EQ(search.GetOpen().front()->g, 2);
    EXPECT_EQ(search.Step(), 1);  // 1 at 2: 3 improves to 12
    // Still one entry: the better way to 3 takes the place of the old one instead of standing
    // beside it.
    ASSERT_EQ(search.GetOpen().size(), 1u);
    EXPECT_FLOAT_EQ(search.GetOpen().front()->g, 12);
    EXPECT_EQ(search.Step(), 2);
    EXPECT_EQ(Solution(search), (std::vector<int>{2, 1, 3}));
    EXPECT_FLOAT_EQ(search.GetGoal()->g, 12);
    // The four are 0, 2, 1 and 3. The goal is counted once, so the search does not hold a separate
    // goal node beside the one that ends the chain.
    EXPECT_EQ(search.GetPool().CountUsed(), 4) << "only the start and the solution stay taken";
    search.ReleaseSolution();
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
}

TEST_F(Graph, TwoEqualSuccessorsOfOneExpansionKeepOnlyTheFirst)
{
    tables.estimates = {0, 0, 0};
    tables.edges = {{0, 1, 1}, {0, 1, 1}};
    cStateSearch<GraphNode> search;
    // No edge leads to node 2, so the search must run dry: one step expands 0, one expands 1, and
    // the third finds the open list empty.
    search.Begin(GraphNode{0}, GraphNode{2});
    EXPECT_EQ(search.Step(), 1);
    ASSERT_EQ(search.GetOpen().size(), 1u);
    EXPECT_EQ(search.GetPool().CountUsed(), 3) << "start, goal and one successor";
    EXPECT_EQ(search.Step(), 1);
    EXPECT_EQ(search.Step(), 3) << "exhausted";
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
}

TEST_F(Graph, AFinishedSearchStaysAsItIsAndGivesNothingBackTwice)
{
    tables.estimates = {0, 0};
    tables.edges = {{0, 1, 1}};
    cStateSearch<GraphNode> search;
    // A release before any Begin must do nothing, just like the one during the search two lines
    // below.
    search.ReleaseSolution();
    search.Begin(GraphNode{0}, GraphNode{1});
    search.ReleaseSolution();
    EXPECT_EQ(search.GetPool().CountUsed(), 2) << "no release while searching";
    EXPECT_EQ(search.Run(), 2);
    const int steps = search.mStepCount;
    // On a finished search Step only repeats the result and leaves the step count alone.
    EXPECT_EQ(search.Step(), 2);
    EXPECT_EQ(search.mStepCount, steps);
    search.ReleaseSolution();
    search.ReleaseSolution();
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
    EXPECT_EQ(search.GetPool().CountUsed(), 0);

    // Failed: further steps neither step nor give anything back.
    cStateSearch<GraphNode> failed;
    // Goal 5 appears in no edge, so the search can only fail. The nodes are already back by then,
    // and the release below must not return them again.
    failed.Begin(GraphNode{0}, GraphNode{5});
    EXPECT_EQ(failed.Run(), 3);
    EXPECT_EQ(failed.Step(), 3);
    failed.ReleaseSolution();
    EXPECT_EQ(failed.GetPool().CountFree(), kPool);
}

TEST(StateSearch, OutOfNodesGivesEveryNodeBackOnceAndThenStays)
{
    cStateSearch<Overflowing> search;
    search.Begin(Overflowing{0}, Overflowing{-1});
    EXPECT_EQ(search.Step(), 1);
    EXPECT_EQ(search.Step(), 1);
    EXPECT_EQ(search.Step(), 4);
    // Nobody called ReleaseSolution here: running out of nodes empties the search by itself, the
    // start and the goal included.
    EXPECT_EQ(search.GetPool().CountFree(), kPool) << "the successors and the expanded node included";
    EXPECT_EQ(search.Step(), 4);
    EXPECT_EQ(search.mStepCount, 3);
    search.ReleaseSolution();
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
    EXPECT_EQ(search.GetPool().CountUsed(), 0);
}

TEST(StateSearch, AnEndlessSearchIsCancelledAfterExactlyOneMillionAndOneSteps)
{
    cStateSearch<EndlessCounter> search;
    search.Begin(EndlessCounter{0}, EndlessCounter{2});
    int calls = 0;
    int result = 1;
    while (result == 1) {
        result = search.Step();
        ++calls;
        // Plays the part of a caller that cancels. The flag is set after step 1,000,000, and the
        // next call returns 3 without counting a step, which makes one call more than there are
        // steps.
        if (search.mStepCount == cStateSearch<EndlessCounter>::kCancelSteps)
            search.mCancel = true;
    }
    EXPECT_EQ(result, 3);
    EXPECT_EQ(calls, 1000001);
    EXPECT_EQ(search.mStepCount, 1000000);
    EXPECT_EQ(search.GetPool().CountFree(), kPool);

    // Run applies the same limit by itself, with no cancel set from outside.
    cStateSearch<EndlessCounter> driven;
    driven.Begin(EndlessCounter{0}, EndlessCounter{2});
    EXPECT_EQ(driven.Run(), 3);
    EXPECT_EQ(driven.mStepCount, 1000000);
}

TEST(StateSearch, AWalledInStartExhaustsTheOpenListAndGivesEveryNodeBack)
{
    Grid grid;
    grid.width = grid.height = 5;
    // Closes the start's right, lower and diagonal neighbours. The first step therefore expands
    // the corner without a successor, and the second finds nothing open.
    for (int at : {1, Grid::kMax, Grid::kMax + 1})
        grid.walls[static_cast<std::size_t>(at)] = true;
    CurrentGrid() = &grid;
    cStateSearch<GridWalk> search;
    search.Begin(GridWalk{0, 0}, GridWalk{4, 4});
    EXPECT_EQ(search.Step(), 1);
    EXPECT_EQ(search.Step(), 3);
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
    // The grid is local to the test, so the global pointer must not outlive it.
    CurrentGrid() = nullptr;
}

// Layers 0 to 6 of the tree take 5461 nodes; layer 7 fills the pool. A
// goal in layer 7 is still found; one in layer 8 never is.
TEST(StateSearch, WithEveryNodeTakenFurtherSuccessorsAreDropped)
{
    // The depth of the goal and the state in which the search must end, 2 for solved or 3 for
    // failed.
    struct Case {
        int goalDepth;
        int end;
    };
    for (const Case& c : {Case{7, 2}, Case{8, 3}}) {
        SCOPED_TRACE(c.goalDepth);
        // The counter is global and has to start again for each case, or the first case's drops
        // would satisfy the check in the second.
        gDropped = 0;
        cStateSearch<CountingTree> search;
        search.Begin(CountingTree{0, 0}, CountingTree{c.goalDepth, 0});
        EXPECT_EQ(search.Run(), c.end);
        // Drops are expected in both cases. For depth 7 they come while layer 6 is being expanded,
        // before any node of layer 7 is looked at, and enough of that layer was placed to find the
        // goal.
        EXPECT_GT(gDropped, 0);
        search.ReleaseSolution();
        EXPECT_EQ(search.GetPool().CountFree(), kPool);
    }
}

// Their expansions are kept.
TEST(StateSearch, SeededGridWalksCostWhatTheBreadthFirstOracleFinds)
{
    std::mt19937 random(51);
    std::vector<std::string> pinned;
    int solvable = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // The sizes run from 20 to 31 and then begin again. All grids come from one generator, so
        // an additional draw in one round would change every later round and its kept line.
        const Grid grid = MakeGrid(random, 20 + round % 12, 4);
        CurrentGrid() = &grid;
        const GridWalk start{0, 0}, goal{grid.width - 1, grid.height - 1};
        const int oracle = GridOracle(grid, start, goal);
        cStateSearch<GridWalk> search;
        search.Begin(start, goal);
        const int result = search.Run();
        pinned.push_back("round " + std::to_string(round) + ": " + std::to_string(result) + " " +
                         std::to_string(search.mStepCount));
        // A negative oracle value means the far corner cannot be reached, and the search must then
        // fail rather than merely find a longer way.
        ASSERT_EQ(result, oracle < 0 ? 3 : 2);
        if (oracle >= 0) {
            ++solvable;
            EXPECT_FLOAT_EQ(search.GetGoal()->g, float(oracle));
            // Counts the links as well as the cost, so a broken or overlong chain is caught even
            // if the goal's cost is right.
            int length = 0;
            for (const auto* node = search.GetStart()->child; node != nullptr; node = node->child)
                ++length;
            EXPECT_EQ(length, oracle) << "the chain runs from the start's child to the goal";
        }
        search.ReleaseSolution();
        EXPECT_EQ(search.GetPool().CountFree(), kPool);
    }
    // Guards the test itself: were most grids blocked, the comparison of costs would hardly ever
    // run.
    EXPECT_GT(solvable, 10);
    CurrentGrid() = nullptr;
    PinnedHints::ExpectKept("grid-walk-oracle-cases", pinned);
}

TEST(StateSearch, SeededEightPuzzlesCostWhatTheBreadthFirstOracleFinds)
{
    std::mt19937 random(51);
    std::vector<std::string> pinned;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Scrambles with 10, 12 and so on up to 32 moves. The oracle gives the true distance,
        // which may be shorter than the scramble.
        const EightPuzzle start = ScrambledEightPuzzle(random, 10 + 2 * round);
        int steps = 0;
        EXPECT_FLOAT_EQ(SearchCost(start, SolvedEightPuzzle(), &steps),
                        float(EightPuzzleOracle(start, SolvedEightPuzzle())));
        // The cost must match the oracle, while the steps are held against the kept list, so a
        // change in the search order shows even when the costs stay right.
        pinned.push_back("round " + std::to_string(round) + ": " + std::to_string(steps));
    }
    PinnedHints::ExpectKept("eight-puzzle-oracle-cases", pinned);
}

// States with a hash are found among the visited ones without a scan: a
// handful of comparisons per successor however many states were visited,
// and the same search as without the hash.
TEST(StateSearch, VisitedStatesWithAHashAreFoundWithoutAScan)
{
    std::mt19937 random(78);
    const Grid grid = MakeGrid(random, Grid::kMax, 6);
    CurrentGrid() = &grid;
    cStateSearch<GridWalk> plain;
    plain.Begin(GridWalk{0, 0}, GridWalk{grid.width - 1, grid.height - 1});
    const int plainResult = plain.Run();
    gComparisons = 0;
    cStateSearch<HashedWalk> hashed;
    hashed.Begin(HashedWalk{0, 0}, HashedWalk{grid.width - 1, grid.height - 1});
    EXPECT_EQ(hashed.Run(), plainResult);
    // Equal step counts show that the hash only speeds up the look-up and does not alter which
    // states are expanded.
    EXPECT_EQ(hashed.mStepCount, plain.mStepCount);
    EXPECT_GT(hashed.mStepCount, 500) << "a search over many states";
    // The goal's cost is compared only after a solved search, since a failed one has given its
    // nodes back.
    if (plainResult == 2) {
        EXPECT_EQ(hashed.GetGoal()->g, plain.GetGoal()->g);
    }
    // The bound is 2 * 4 = 8 comparisons a step. A scan over the visited states would need more
    // with every step and pass it well before 500 steps.
    EXPECT_LE(gComparisons, 8 * hashed.mStepCount) << "two look-ups of at most four successors a step";
    plain.ReleaseSolution();
    hashed.ReleaseSolution();
    EXPECT_EQ(hashed.GetPool().CountFree(), kPool);
    CurrentGrid() = nullptr;
}

// A search the caller bounds gives up (fails) after that many steps, with
// every node given back.
TEST(StateSearch, ACallersStepLimitEndsTheSearchAsFailed)
{
    cStateSearch<EndlessCounter> search;
    search.Begin(EndlessCounter{0}, EndlessCounter{2});
    // Far below the million steps at which Run cancels by itself, so this limit is what ends the
    // search.
    search.mStepLimit = 500;
    EXPECT_EQ(search.Run(), 3);
    EXPECT_EQ(search.mStepCount, 500);
    EXPECT_EQ(search.GetPool().CountFree(), kPool);
}
