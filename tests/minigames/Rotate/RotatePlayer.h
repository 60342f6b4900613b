#pragma once
// The rotation game as a player plays it in the real program: the board
// waited for, and a level solved by clicking the pipes of the oracle's way
// where they are drawn.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/Rotate/TRotateGame.h"
#include "minigames/rules/RotateRules.h"
#include "scenegraph/Clip.h"
#include "support/GameHarness.h"

namespace RotateTest {

using TestSupport::GameHarness;
using Tesmi::TRotateGame;
namespace R = Tesmi::RotateRules;

inline TRotateGame* Rotate(GameHarness& g) { return dynamic_cast<TRotateGame*>(g.TopScreen()); }

// Frames until the game's board is built.
inline TRotateGame* WaitForBoard(GameHarness& g)
{
    for (int i = 0; i < 200; ++i) {
        TRotateGame* game = Rotate(g);
        if (game && game->IsReady() && game->GetWidth() > 0 && game->GetGrid().Cell(0, 0).mPipe)
            return game;
        g.Frames(1);
    }
    ADD_FAILURE() << "the rotation board was not built";
    return nullptr;
}

// The frame position of an end node from the border cell it opens into.
inline std::pair<int, int> FramePosition(TRotateGame& game, Tesmi::sRotateCell& node)
{
    for (int d = 0; d < 4; ++d) {
        for (int r = 0; r < game.GetRows(); ++r) {
            for (int c = 0; c < game.GetWidth(); ++c) {
                if (node.mNeighbours[d] != &game.GetGrid().Cell(r, c))
                    continue;
                switch (d) {
                case R::kDown: return {c + 1, 0};
                case R::kUp: return {c + 1, game.GetRows() + 1};
                case R::kRight: return {0, r + 1};
                default: return {game.GetWidth() + 1, r + 1};
                }
            }
        }
    }
    return {-1, -1};
}

// The level the game plays, as the oracle sees it.
inline R::Level LiveLevel(TRotateGame& game)
{
    R::Level level;
    level.width = game.GetWidth();
    level.height = game.GetRows();
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c)
            level.kinds.push_back(game.GetGrid().Kind(r, c));
    std::tie(level.startX, level.startY) = FramePosition(game, game.GetStartNode());
    std::tie(level.endX, level.endY) = FramePosition(game, game.GetFinishNode());
    return level;
}

inline bool ShowsTurn(const Tesmi::sRotateCell& cell, int kind, int turn)
{
    int a = 0, b = 0;
    R::KindEnds(kind, turn, a, b);
    return std::minmax(a, b) == std::minmax(cell.mEndA, cell.mEndB);
}

// Clicks each pipe of the oracle's way ("Button[r][c]") for the level as
// given (the live board's pieces, ends where the caller puts them) until it
// shows the oracle's turn or the game counts its level solved. Answers the
// clicks made.
inline int SolveByClicks(GameHarness& g, TRotateGame& game, const R::Level& level)
{
    std::vector<int> turns;
    EXPECT_TRUE(R::SolveAlongFlow(level, turns)) << "the oracle finds no way";
    std::vector<int> way;
    R::FollowFlow(level, turns, &way);
    int clicks = 0;
    for (int k : way) {
        const int r = k / level.width;
        const int c = k % level.width;
        for (int n = 0; n < 4 && !game.IsSolvedHere(); ++n) {
            if (ShowsTurn(game.GetGrid().Cell(r, c), level.kinds[static_cast<std::size_t>(k)], turns[k]))
                break;
            const Tesmi::TesmiVector2 at = game.GetGrid().Cell(r, c).mPipe->GetTranslationAbsolute();
            g.ClickAt(at.x, at.y);
            ++clicks;
            g.Seconds(0.3f);
        }
    }
    return clicks;
}

// The same for the level the game plays; the level is then solved.
inline int SolveByClicks(GameHarness& g, TRotateGame& game) { return SolveByClicks(g, game, LiveLevel(game)); }

// The next stage's board, built and not yet solved; null, without a failure,
// once the game has left the top (its last stage won).
inline TRotateGame* WaitForUnsolvedBoard(GameHarness& g)
{
    for (int i = 0; i < 200; ++i) {
        TRotateGame* game = Rotate(g);
        if (!game)
            return nullptr;
        if (game->IsReady() && game->GetWidth() > 0 && game->GetGrid().Cell(0, 0).mPipe && !game->IsSolvedHere())
            return game;
        g.Frames(1);
    }
    return nullptr;
}

// Every stage solved by clicks, as a player goes on from stage to stage,
// until the game leaves the top.
inline void PlayByClicks(GameHarness& g)
{
    for (int stage = 0; stage < 8; ++stage) {
        TRotateGame* game = WaitForUnsolvedBoard(g);
        if (!game || SolveByClicks(g, *game) == 0)
            return;
        g.Seconds(4);
    }
}

}  // namespace RotateTest
