// The wheels hint's search against the breadth-first oracle over every
// position, in the same run, on seeded seven-wheel boards as the game makes
// them (links, then a scramble of six backward turns). Every click list the
// search finds must solve its board; the oracle's are the fewest. The figure
// is oracle time over search time (above 1: the search is faster), the
// median of five alternating runs, with the share of boards the search
// solved within its pool and its clicks against the oracle's.
#include "minigames/rules/WheelsRules.h"
#include "minigames/rules/WheelsSearch.h"
#include "platform/CRuntime.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Bench::Millis;
using Bench::Median;

using namespace Tesmi;

constexpr int kRuns = 5;
constexpr int kBoards = 40;
constexpr int kWheels = 7;

struct Board {
    std::vector<int> links, positions;
    int target;
};

void BM_SevenWheels(benchmark::State& state)
{
    std::vector<Board> boards;
    for (unsigned seed = 1; seed <= kBoards; ++seed) {
        Platform::CrtSrand(seed);
        Board board;
        board.target = Wheels::TargetOfStage(kWheels);
        Wheels::BuildLinks(board.links, kWheels, Platform::CrtRand);
        Wheels::Scramble(board.positions, board.links, kWheels, board.target, 6, Platform::CrtRand);
        boards.push_back(board);
    }
    std::vector<double> searched, breadth, ratios;
    std::size_t found = 0, searchClicks = 0, oracleClicks = 0;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::vector<std::vector<int>> moves(boards.size()), fewest(boards.size());
            searched.push_back(Millis([&] {
                for (std::size_t i = 0; i < boards.size(); ++i) {
                    sWheelsState::sWheelCount = kWheels;
                    sWheelsState::sGoalPosition = static_cast<std::uint8_t>(boards[i].target);
                    sWheelsState::SetPartners(boards[i].links);
                    moves[i] = SolveWheels(boards[i].positions);
                }
            }));
            breadth.push_back(Millis([&] {
                for (std::size_t i = 0; i < boards.size(); ++i)
                    Wheels::OracleClicks(boards[i].positions, boards[i].links, boards[i].target, fewest[i]);
            }));
            ratios.push_back(breadth.back() / searched.back());
            found = searchClicks = oracleClicks = 0;
            for (std::size_t i = 0; i < boards.size(); ++i) {
                if (moves[i].empty())
                    continue;
                if (!Wheels::ReplayClicks(boards[i].positions, boards[i].links, boards[i].target, moves[i])) {
                    state.SkipWithError("a click list of the search does not solve its board");
                    return;
                }
                ++found;
                searchClicks += moves[i].size();
                oracleClicks += fewest[i].size();
            }
        }
    }
    std::printf("seven wheels: search %.2f ms, breadth-first %.2f ms, breadth-first/search %.2f; "
                "found %zu of %d, %zu clicks against the oracle's %zu\n",
                Median(searched), Median(breadth), Median(ratios), found, kBoards, searchClicks, oracleClicks);
    state.counters["bfs/search"] = Median(ratios);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SevenWheels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
