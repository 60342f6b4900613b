// The trap minigame's stage files: three stages for each of the levels H, I
// and L, their solutions found by the oracle and written as "Hint" moves.
#include "ContentTables.h"

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/rules/TrapOracle.h"

using namespace Tesmi;

namespace Placeholders {

namespace {

// Level H teaches: stage 1 starts with a free step up, then right; in stage 2
// a shot breaks the crystal barrier; stage 3 has a statue to stop a fire line
// and a figure that must not reach the last column.
std::vector<TrapStageSpec> LevelH() {
    TrapStageSpec first = TrapStageFromRows({"OOOOO",
                                             "..S.O",
                                             "CO..O",
                                             "OO.OO",
                                             "OO..."},
                                            3);
    TrapStageSpec second = TrapStageFromRows({"r...X.",
                                              ".S....",
                                              "C.....",
                                              "...O..",
                                              "......",
                                              "..O..."},
                                             2);
    TrapPieceSpec& barrier = TrapPieceAt(second, 5, 1);
    barrier.distance = 5;
    barrier.vertical = true;
    TrapStageSpec third = TrapStageFromRows({"...d...",
                                             ".......",
                                             "..R..O.",
                                             "C....S.",
                                             ".O.....",
                                             "...O...",
                                             "......."},
                                            1);
    TrapPieceAt(third, 6, 4).bannedPlaces = "7,4;6,3";
    return {first, second, third};
}

// The first seed from `seed` on whose stage the oracle finds a way that
// moves at least two figures.
TrapStageSpec GeneratedStage(std::uint32_t seed, int dimension, int stagesLeft) {
    for (;; ++seed) {
        TrapStageSpec spec = GenerateTrapStage(seed, dimension, stagesLeft);
        TrapSolution solution;
        if (SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution, 60000) && solution.figureMoves.size() >= 2)
            return spec;
    }
}

void AddStage(ContentSet& set, const std::string& level, int stage, const TrapStageSpec& spec) {
    TrapSolution solution;
    const bool solved = SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution);
    const std::string xml = solved ? TrapLevelXml(spec, TrapSolutionHints(spec, solution)) : std::string();
    set.xmlFiles.push_back({"properties/MinigameInstances/Trap/TrapMinigameLevel_" + level + "_Stage_" +
                                std::to_string(stage) + ".xml",
                            [xml] { return xml; }, [solved] { return solved; }});
}

}  // namespace

ContentSet TrapContent() {
    ContentSet set;
    const std::vector<TrapStageSpec> h = LevelH();
    for (int stage = 1; stage <= 3; ++stage) AddStage(set, "H", stage, h[stage - 1]);
    const int sizes[] = {5, 6, 6};
    for (int stage = 1; stage <= 3; ++stage) {
        AddStage(set, "I", stage, GeneratedStage(100u * stage, sizes[stage - 1], 4 - stage));
        AddStage(set, "L", stage, GeneratedStage(1000u * stage, sizes[stage - 1] + 1, 4 - stage));
    }
    return set;
}

}  // namespace Placeholders
