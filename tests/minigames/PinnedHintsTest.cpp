// The hints of the shipped sliding-block levels and of the wheels' stages as
// the shipped scene sets them up, asked from each start and again after each
// first move they show, compared with the answers kept in tests/data/hints.
#include "minigames/PinnedHints.h"

#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/rules/SlidersRules.h"
#include "minigames/rules/WheelsRules.h"
#include "minigames/rules/WheelsSearch.h"
#include "platform/CRuntime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Playing the hint's first move again and again ends every shipped level
// well within this many hints.
constexpr int kMostPinnedHints = 60;

TEST(PinnedHints, TheShippedSlidingBlockLevelsAnswerAsKept)
{
    const std::string folder = TestSupport::DemoDataPath("properties/MinigameInstances/SlidersMinigameLevels");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, while the kept lines are compared in order.
    std::sort(names.begin(), names.end());
    // A level added or removed stops the test here, before any line is compared.
    ASSERT_EQ(names.size(), 15u);

    std::vector<std::string> lines;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto screen = std::make_shared<Tesmi::SlidersMinigame>(nullptr, "TEMP");
        ASSERT_TRUE(Tesmi::SlidersMinigame::ReadLevelFile(folder + "/" + name, *screen));
        // A copy of the board, which the moves below change step by step.
        Tesmi::Sliders::Board board = screen->GetBoard()->GetRules();
        bool solved = false;
        for (int hint = 0; hint < kMostPinnedHints && !solved; ++hint) {
            const Tesmi::Sliders::HintResult result =
                Tesmi::Sliders::SearchHint(board.layout, board.grid, board.goalGrid);
            lines.push_back(name + " " + std::to_string(hint) + ": " + PinnedHints::SlidersLine(result));
            ASSERT_EQ(result.state, Tesmi::AStarSearch::kSucceeded);
            // No move to play: the loop ends with the board unsolved, and the check after it
            // fails.
            if (result.path.empty())
                break;
            const Tesmi::SlidersMove& first = result.path.front();
            // Only the block and the direction are passed on, not the hint's number of cells. The
            // next hint is then asked from the board this slide leaves, until the key block goes
            // out.
            solved = Tesmi::Sliders::SlideOnBoard(board, first.block, first.positive ? 1 : -1).keyLeaves;
        }
        EXPECT_TRUE(solved) << "the hints' first moves take the key out";
        Tesmi::GamesBase::ReleaseStatics();
    }
    PinnedHints::ExpectKept("sliders-shipped-levels", lines);
}

TEST(PinnedHints, TheWheelsStagesOfTheShippedSceneAnswerAsKept)
{
    // The scene's values: stages up to seven wheels, six turns a scramble.
    const std::string scene = TestSupport::ReadFile(TestSupport::DemoDataPath("properties/SceneWheels2D.xml"));
    // The loop below uses constants instead of reading the scene, so the scene's text is checked
    // first. Were its values changed, the test would stop here and not compare stages the game no
    // longer sets up.
    ASSERT_NE(scene.find("<var name=\"MaxWheels\" value=\"7\"/>"), std::string::npos);
    ASSERT_NE(scene.find("<var name=\"Complexity\" value=\"6\"/>"), std::string::npos);
    constexpr int kComplexity = 6;

    std::vector<std::string> lines;
    for (int wheels = Tesmi::Wheels::kFirstWheels; wheels <= Tesmi::sWheelsState::kMaxWheels; ++wheels) {
        for (unsigned seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(::testing::Message() << wheels << " wheels, seed " << seed);
            // The seed fixes the links and the scramble. Both take from one sequence of draws, and
            // the scramble needs the links, so their order matters to the kept answers.
            Platform::CrtSrand(seed);
            const int target = Tesmi::Wheels::TargetOfStage(wheels);
            std::vector<int> links, positions;
            Tesmi::Wheels::BuildLinks(links, wheels, Platform::CrtRand);
            Tesmi::Wheels::Scramble(positions, links, wheels, target, kComplexity, Platform::CrtRand);
            // SolveWheels is given only the positions. The wheel count, the goal and the partners
            // are static state, so they must be set for each stage before the first hint is asked.
            Tesmi::sWheelsState::sWheelCount = static_cast<std::uint8_t>(wheels);
            Tesmi::sWheelsState::sGoalPosition = static_cast<std::uint8_t>(target);
            Tesmi::sWheelsState::SetPartners(links);
            for (int hint = 0; hint < kMostPinnedHints && !Tesmi::Wheels::IsSolved(positions, target); ++hint) {
                const std::vector<int> clicks = Tesmi::SolveWheels(positions);
                // Stage, seed and hint number come before the answer: two clicks on wheels 1 and 4
                // read "7 wheels, seed 3, 0: 2: 1 4".
                lines.push_back(std::to_string(wheels) + " wheels, seed " + std::to_string(seed) + ", " +
                                std::to_string(hint) + ": " + PinnedHints::WheelsLine(clicks));
                // An empty answer is still recorded, as "0:", but it has no first click to play.
                if (clicks.empty())
                    break;
                // Plays one click only, so the next search starts one step further on and its
                // answer is pinned as well.
                Tesmi::Wheels::TurnWheel(positions, links, clicks.front(), true);
            }
        }
    }
    PinnedHints::ExpectKept("wheels-shipped-stages", lines);
}

}  // namespace
