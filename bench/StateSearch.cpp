// The state search against a breadth-first search on the same seeded puzzles
// in the same run: 8-puzzles scrambled by 20 to 40 slides and 48 x 48 grid
// walks with walls. Both must find the same number of moves. The figure is
// breadth-first time over search time, so above 1 means the state search is
// faster; the median of five alternating runs.
#include "tests/minigames/SearchPuzzles.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bench::Millis;
using Bench::Median;

using namespace SearchPuzzles;

constexpr int kRuns = 5;

// Times both over the cases, checking that they agree; reports the medians.
void Compare(benchmark::State& state, const char* name, const std::function<std::vector<float>()>& search,
             const std::function<std::vector<float>()>& oracle)
{
    std::vector<double> searched, breadth, ratios;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::vector<float> found, fewest;
            searched.push_back(Millis([&] { found = search(); }));
            breadth.push_back(Millis([&] { fewest = oracle(); }));
            if (found != fewest) {
                state.SkipWithError("the search and the breadth-first oracle disagree");
                return;
            }
            ratios.push_back(breadth.back() / searched.back());
        }
    }
    std::printf("%s: state search %.1f ms, breadth-first %.1f ms, breadth-first/search %.2f\n", name,
                Median(searched), Median(breadth), Median(ratios));
    state.counters["bfs/search"] = Median(ratios);
}

void BM_EightPuzzles(benchmark::State& state)
{
    std::mt19937 random(51);
    std::vector<EightPuzzle> puzzles;
    for (int i = 0; i < 40; ++i)
        puzzles.push_back(ScrambledEightPuzzle(random, 20 + i / 2));
    const EightPuzzle goal = SolvedEightPuzzle();
    Compare(
        state, "8-puzzles",
        [&] {
            std::vector<float> costs;
            for (const EightPuzzle& p : puzzles)
                costs.push_back(SearchCost(p, goal));
            return costs;
        },
        [&] {
            std::vector<float> costs;
            for (const EightPuzzle& p : puzzles)
                costs.push_back(float(EightPuzzleOracle(p, goal)));
            return costs;
        });
}
BENCHMARK(BM_EightPuzzles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GridWalks(benchmark::State& state)
{
    std::mt19937 random(51);
    std::vector<Grid> grids;
    for (int i = 0; i < 40; ++i)
        grids.push_back(MakeGrid(random, 48, 4));
    Compare(
        state, "grid walks",
        [&] {
            std::vector<float> costs;
            for (const Grid& grid : grids) {
                CurrentGrid() = &grid;
                costs.push_back(SearchCost(GridWalk{0, 0}, GridWalk{47, 47}));
            }
            return costs;
        },
        [&] {
            std::vector<float> costs;
            for (const Grid& grid : grids)
                costs.push_back(float(GridOracle(grid, GridWalk{0, 0}, GridWalk{47, 47})));
            return costs;
        });
}
BENCHMARK(BM_GridWalks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
