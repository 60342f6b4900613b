// The labyrinth's corner search (cLabLevel::PathTo) against the Dijkstra
// oracle over half-cell and entry direction, in the same run, on seeded
// mazes of the largest size, 64 x 64 cells (128 x 128 half-cells), a fifth
// of them walls. Every way found must be a free walk no cheaper than the
// oracle's. The figure is oracle time over search time (above 1: the search
// is faster), the median of five alternating runs, with the share of goals
// the search reached within its 2000 expansions and how many of its ways
// cost what the oracle's do.
#include "minigames/Labyrinth/cLabLevel.h"
#include "tests/minigames/Labyrinth/LabyrinthTestLevels.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Bench::Median;
using Bench::Millis;
using namespace Tesmi;

constexpr int kRuns = 5;
constexpr int kMazes = 40;

void BM_LargestMazes(benchmark::State& state)
{
    std::vector<std::unique_ptr<cLabLevel>> levels;
    for (unsigned seed = 1; seed <= kMazes; ++seed) {
        levels.push_back(std::make_unique<cLabLevel>(nullptr));
        levels.back()->SetLevel(LabyrinthTest::RandomMaze(seed, kLabMaxCells, kLabMaxCells, 20));
    }
    std::vector<double> searched, oracle, ratios;
    int found = 0, equal = 0;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::vector<std::shared_ptr<cFinalPath>> ways(levels.size());
            std::vector<int> costs(levels.size());
            searched.push_back(Millis([&] {
                for (std::size_t i = 0; i < levels.size(); ++i)
                    ways[i] = levels[i]->PathTo(levels[i]->GetData().exitX, levels[i]->GetData().exitY);
            }));
            oracle.push_back(Millis([&] {
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    const LabLevelData& d = levels[i]->GetData();
                    costs[i] = LabOracleCost(d, d.startX, d.startY, d.exitX, d.exitY);
                }
            }));
            ratios.push_back(oracle.back() / searched.back());
            found = equal = 0;
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (!ways[i])
                    continue;
                if (!IsFreeLabWalk(levels[i]->GetData(), *ways[i]) || LabPathCost(*ways[i]) < costs[i]) {
                    state.SkipWithError("a way of the search is no free walk or beats the oracle");
                    return;
                }
                ++found;
                equal += LabPathCost(*ways[i]) == costs[i];
            }
        }
    }
    std::printf("64 x 64 mazes: search %.2f ms, oracle %.2f ms, oracle/search %.2f; "
                "found %d of %d, %d as cheap as the oracle's\n",
                Median(searched), Median(oracle), Median(ratios), found, kMazes, equal);
    state.counters["oracle/search"] = Median(ratios);
    state.counters["found"] = found;
}
BENCHMARK(BM_LargestMazes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
