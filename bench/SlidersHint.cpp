// The sliding-block hint's search against the breadth-first oracle on the
// fifteen stages of the game's level files, in one run: both must solve
// every stage, and the search's way is never shorter than the oracle's. The
// figure is oracle time over search time (above 1: the search is faster),
// the median of five alternating rounds; the moves of both are printed.
#include "minigames/Sliders/SlidersMinigame.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bench::Millis;
using Bench::Median;

using namespace Tesmi;

constexpr int kRounds = 5;

// The fifteen stages as the screen's reader builds them.
std::vector<Sliders::Board> ReadStages()
{
    std::vector<Sliders::Board> boards;
    for (const char* set : {"Zero", "First", "Second", "Third", "Fourth"}) {
        for (int stage = 1; stage <= 3; ++stage) {
            const std::string path = std::string(TESMI_SOURCE_DIR) +
                                     "/data/properties/MinigameInstances/SlidersMinigameLevels/SlidersMinigameLevel_" +
                                     set + "_" + std::to_string(stage) + ".xml";
            auto screen = std::make_shared<SlidersMinigame>(nullptr, "TEMP");
            if (SlidersMinigame::ReadLevelFile(path, *screen) && screen->GetBoard())
                boards.push_back(screen->GetBoard()->GetRules());
        }
    }
    return boards;
}

Sliders::Level LevelOf(const Sliders::Board& board)
{
    Sliders::Level level;
    level.dimension = board.dimension;
    level.exitColumn = board.layout.exitColumn;
    level.blocks = board.blocks;
    return level;
}

void BM_FifteenStages(benchmark::State& state)
{
    const std::vector<Sliders::Board> boards = ReadStages();
    if (boards.size() != 15) {
        state.SkipWithError("the fifteen level files could not all be read");
        return;
    }
    std::vector<double> searched, breadth, ratios;
    std::size_t hintMoves = 0, oracleMoves = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<Sliders::HintResult> hints;
            std::vector<Sliders::OracleResult> oracles;
            searched.push_back(Millis([&] {
                for (const Sliders::Board& board : boards)
                    hints.push_back(Sliders::SearchHint(board.layout, board.grid, board.goalGrid));
            }));
            breadth.push_back(Millis([&] {
                for (const Sliders::Board& board : boards)
                    oracles.push_back(Sliders::SolveByOracle(LevelOf(board), 1000000, true));
            }));
            hintMoves = oracleMoves = 0;
            for (std::size_t i = 0; i < boards.size(); ++i) {
                if (hints[i].state != AStarSearch::kSucceeded || !oracles[i].solvable ||
                    hints[i].path.size() < oracles[i].shortest.size()) {
                    state.SkipWithError("the search and the oracle disagree on a stage");
                    return;
                }
                hintMoves += hints[i].path.size();
                oracleMoves += oracles[i].shortest.size();
            }
            ratios.push_back(breadth.back() / searched.back());
        }
    }
    std::printf("fifteen stages: search %.2f ms (%zu moves), breadth-first %.2f ms (%zu moves), "
                "breadth-first/search %.2f\n",
                Median(searched), hintMoves, Median(breadth), oracleMoves, Median(ratios));
    state.counters["bfs/search"] = Median(ratios);
}
BENCHMARK(BM_FifteenStages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
