#pragma once
// The sliding-block game as a player plays it in the real program: arrows
// pressed where their blocks' ends are drawn, the tutorial's steps, a stage
// solved by the oracle's moves, and what the board shows read back.
#include <functional>
#include <string>
#include <utility>

#include "graphics/widgets/Hint.h"
#include "minigames/MinigameFrames.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace SlidersTest {

using TestSupport::GameHarness;
using Tesmi::SlidersMinigame;

inline SlidersMinigame* Sliders(GameHarness& g)
{
    return dynamic_cast<SlidersMinigame*>(g.TopScreen());
}

inline std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
{
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Waits until the stage's board is there, idle, and its reset can be pressed.
inline void WaitForStage(GameHarness& g)
{
    for (int i = 0; i < 100; ++i) {
        SlidersMinigame* screen = Sliders(g);
        if (screen && screen->GetBoard() && !screen->GetBoard()->IsBusy() && screen->GetResetButton() &&
            screen->GetResetButton()->mActive)
            return;
        g.Seconds(0.1f);
    }
    ADD_FAILURE() << "the stage did not become playable";
}

// Whether the block can slide that way now.
inline bool CanSlide(const SlidersMinigame::SlidersGame& board, std::size_t block, int direction)
{
    const Tesmi::Sliders::Board& rules = board.GetRules();
    const Tesmi::Sliders::BlockSpec& b = rules.blocks[block];
    const auto cellAt = [&](int r, int c) { return rules.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
    return Tesmi::Sliders::ScanSlide(cellAt, b.row, b.column, b.horizontal, b.length, direction).count > 0;
}

// The middle of the block's end cell toward the direction, where its
// picture is drawn: the block clip's own matrix applied to the end.
inline Tesmi::TesmiVector2 DrawnEnd(const SlidersMinigame::SlidersGame& board, std::size_t block, int direction)
{
    const SlidersMinigame::SlidersGame::Block& b = board.GetBlocks()[block];
    const float half = (static_cast<float>(b.length) / 2.0f - 0.5f) * SlidersMinigame::sBoardCellSize;
    return b.clip->GetWorldMatrix().TransformPoint(Tesmi::TesmiVector2(0, static_cast<float>(direction) * half));
}

// Presses the arrow at the block's drawn end, as a player does.
inline void ClickArrow(GameHarness& g, std::size_t block, int direction)
{
    const Tesmi::TesmiVector2 at = DrawnEnd(*Sliders(g)->GetBoard(), block, direction);
    g.ClickAt(at.x, at.y);
}

// Near-white pixels of the arrow picture around the block's drawn end.
inline int ArrowPixels(const MinigameFrames::Frame& frame, const SlidersMinigame::SlidersGame& board, std::size_t block,
                int direction)
{
    const Tesmi::TesmiVector2 at = DrawnEnd(board, block, direction);
    return frame.CountColour({static_cast<int>(at.x) - 16, static_cast<int>(at.y) - 16, 32, 32}, 0xF0F0F0, 30);
}

// The launch box, the pointed arrow pressed where it is drawn, then the
// three texts closed by clicks. `whilePointed` runs while the pointer shows,
// with the block and the way of the arrow it should point at.
inline void PlayTutorial(GameHarness& g, const std::function<void(std::size_t, int)>& whilePointed = {})
{
    SlidersMinigame* screen = Sliders(g);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(screen->GetMessageHint()), "SLIDERS_TUT_LAUNCH");
    g.ClickAt(512, 300);
    g.Seconds(0.5f);
    EXPECT_EQ(Shown(screen->GetDescriptionHint()), "SLIDERS_TUT_MOVE_BLOCK");
    // The pointer is on the first block that can slide by -1, or by +1.
    const SlidersMinigame::SlidersGame& board = *screen->GetBoard();
    std::size_t block = board.GetBlocks().size();
    int way = 0;
    for (const int direction : {-1, 1}) {
        for (std::size_t i = 0; i < board.GetBlocks().size() && way == 0; ++i)
            if (CanSlide(board, i, direction)) {
                block = i;
                way = direction;
            }
    }
    ASSERT_NE(way, 0);
    const int row = board.GetRules().blocks[block].row, column = board.GetRules().blocks[block].column;
    if (whilePointed)
        whilePointed(block, way);
    ClickArrow(g, block, way);
    g.Seconds(1);
    EXPECT_TRUE(board.GetRules().blocks[block].row != row || board.GetRules().blocks[block].column != column)
        << "the pointed block slid";
    // Each text that points, points into what it names where it is drawn.
    const auto drawn = [](const boost::shared_ptr<Tesmi::Clip>& clip) {
        return clip ? MinigameFrames::PictureRect(*clip) : MinigameFrames::Rect{0, 0, 0, 0};
    };
    const std::pair<const char*, std::function<MinigameFrames::Rect()>> steps[] = {
        {"SLIDERS_TUT_CANTSTOP", {}},
        {"SLIDERS_TUT_CUBBY", [&] { return drawn(screen->GetCubbyClip()); }},
        {"SLIDERS_TUT_RESET", [&] { return drawn(screen->GetScene()->FindClip("_root.root2.ResetPicture")); }},
    };
    for (const auto& [text, named] : steps) {
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), text);
        if (named) {
            EXPECT_EQ(MinigameFrames::PointedOutside(named()), "") << text;
        }
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
    }
    EXPECT_TRUE(g.Profile()->HasCompletedGame(SlidersMinigame::kTutorialName));
}

// Solves the stage from where its blocks are now by pressing, by id, the
// arrows of the oracle's shortest way; the last press takes the key out.
inline void SolveStage(GameHarness& g)
{
    WaitForStage(g);
    SlidersMinigame* screen = Sliders(g);
    ASSERT_TRUE(screen && screen->GetBoard());
    const SlidersMinigame::SlidersGame& board = *screen->GetBoard();
    Tesmi::Sliders::Level level;
    level.dimension = board.GetDimension();
    level.exitColumn = board.GetExitColumn();
    level.blocks = board.GetRules().blocks;
    const Tesmi::Sliders::OracleResult oracle = Tesmi::Sliders::SolveByOracle(level, 200000);
    ASSERT_TRUE(oracle.solvable) << Tesmi::Sliders::WriteLevelXml(level);
    ASSERT_FALSE(oracle.shortest.empty());
    for (const Tesmi::SlidersMove& move : oracle.shortest) {
        ClickArrow(g, static_cast<std::size_t>(move.block), move.positive ? 1 : -1);
        for (int i = 0; i < 40 && screen->GetBoard()->IsBusy(); ++i)
            g.Seconds(0.05f);
        g.Frames(2);
    }
}

}  // namespace SlidersTest
