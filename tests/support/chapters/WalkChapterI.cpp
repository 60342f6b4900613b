#include "support/chapters/WalkChapterI.h"

#include "chapters/LocationI/TLocationI.h"
#include "game/GamesBase.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/RotateRules.h"
#include "minigames/rules/TrapOracle.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

using Tesmi::TLocationI;
namespace R = Tesmi::RotateRules;

TLocationI* Chapter(const GameHarness& g) { return dynamic_cast<TLocationI*>(g.TopScreen()); }

// The bubble on the hall, if any, closed by a click beside every object.
void CloseBubble(GameHarness& g) {
    for (int i = 0; i < 4; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

// A stage's steps from the chapter on top, a bubble closed before and after.
WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps) {
    return {name, [steps = std::move(steps)](ChapterDriver& driver, GameHarness& g) {
                if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
                CloseBubble(g);
                if (!driver.Walkthrough(steps)) return false;
                CloseBubble(g);
                return true;
            }};
}

// --- The trap: each board walked along the oracle's way by its arrows ---

Tesmi::TrapMiniGame* Trap(GameHarness& g) { return dynamic_cast<Tesmi::TrapMiniGame*>(g.TopScreen()); }

Tesmi::TrapMiniGame* WaitForTrapBoard(GameHarness& g) {
    g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 0.5f);
    for (int i = 0; i < 80; ++i) {
        Tesmi::TrapMiniGame* trap = Trap(g);
        if (!trap || (trap->GetArrowButtons().size() == 4 && !trap->Board().busy)) return trap;
        g.Seconds(0.1f);
    }
    return Trap(g);
}

void PlayTrap(GameHarness& g) {
    for (int stage = 0; stage < 6; ++stage) {
        Tesmi::TrapMiniGame* trap = WaitForTrapBoard(g);
        if (!trap) return;
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        Tesmi::TrapSolution solution;
        ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution)) << "stage " << stage;
        for (int step : solution.steps) {
            const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
            g.ClickButton(Tesmi::TrapMiniGame::kFirstArrowId + step);
            g.Seconds(figure ? 2.5f : 0.6f);
        }
        g.Seconds(3);
    }
}

// --- Gate 1: every stage of the sliding blocks by the oracle's moves ---

void PlaySliders(GameHarness& g) {
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g); ++stage) {
        SlidersTest::SolveStage(g);
        g.Seconds(4);
    }
}

// --- Gate 2: the pipes turned along the flow's way ---

Tesmi::TRotateGame* Rotate(GameHarness& g) { return dynamic_cast<Tesmi::TRotateGame*>(g.TopScreen()); }

Tesmi::TRotateGame* WaitForRotateBoard(GameHarness& g) {
    for (int i = 0; i < 200; ++i) {
        Tesmi::TRotateGame* game = Rotate(g);
        if (!game) return nullptr;
        if (game->IsReady() && game->GetWidth() > 0 && game->GetGrid().Cell(0, 0).mPipe && !game->IsSolvedHere())
            return game;
        g.Frames(1);
    }
    return nullptr;
}

// The frame position of an end node from the border cell it opens into.
std::pair<int, int> FramePosition(Tesmi::TRotateGame& game, Tesmi::sRotateCell& node) {
    for (int d = 0; d < 4; ++d)
        for (int r = 0; r < game.GetRows(); ++r)
            for (int c = 0; c < game.GetWidth(); ++c) {
                if (node.mNeighbours[d] != &game.GetGrid().Cell(r, c)) continue;
                switch (d) {
                case R::kDown: return {c + 1, 0};
                case R::kUp: return {c + 1, game.GetRows() + 1};
                case R::kRight: return {0, r + 1};
                default: return {game.GetWidth() + 1, r + 1};
                }
            }
    return {-1, -1};
}

bool ShowsTurn(const Tesmi::sRotateCell& cell, int kind, int turn) {
    int a = 0, b = 0;
    R::KindEnds(kind, turn, a, b);
    return std::minmax(a, b) == std::minmax(cell.mEndA, cell.mEndB);
}

void SolveRotateStage(GameHarness& g, Tesmi::TRotateGame& game) {
    R::Level level;
    level.width = game.GetWidth();
    level.height = game.GetRows();
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c) level.kinds.push_back(game.GetGrid().Kind(r, c));
    std::tie(level.startX, level.startY) = FramePosition(game, game.GetStartNode());
    std::tie(level.endX, level.endY) = FramePosition(game, game.GetFinishNode());
    std::vector<int> turns;
    ASSERT_TRUE(R::SolveAlongFlow(level, turns)) << "the oracle finds no way";
    std::vector<int> way;
    R::FollowFlow(level, turns, &way);
    for (int k : way) {
        const int r = k / level.width;
        const int c = k % level.width;
        for (int n = 0; n < 4 && !game.IsSolvedHere(); ++n) {
            if (ShowsTurn(game.GetGrid().Cell(r, c), level.kinds[static_cast<std::size_t>(k)], turns[k])) break;
            const Tesmi::TesmiVector2 at = game.GetGrid().Cell(r, c).mPipe->GetTranslationAbsolute();
            g.ClickAt(at.x, at.y);
            g.Seconds(0.3f);
        }
    }
}

void PlayRotate(GameHarness& g) {
    for (int stage = 0; stage < 8; ++stage) {
        Tesmi::TRotateGame* game = WaitForRotateBoard(g);
        if (!game) return;
        SolveRotateStage(g, *game);
        g.Seconds(4);
    }
}

bool Check(ChapterDriver&, GameHarness& g, bool holds, const char* what) {
    EXPECT_TRUE(holds) << what;
    return holds;
}

}  // namespace

std::vector<WalkStage> ChapterIHallWalk() {
    return {
        Stage("trap", {Click("M1", 0.5f), FinishMinigame("TrapMiniGame", PlayTrap, 3)}),
        Stage("gate 1", {Click("I2Door", 0.5f), FinishMinigame("SlidersMinigame", PlaySliders, 3)}),
        Stage("gate 2", {Click("I3Door", 0.5f), FinishMinigame("TRotateGame", PlayRotate, 3)}),
        Stage("trace", {Click("I1Trace", 1), Dismiss(1)}),
        {"stalactites",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
             CloseBubble(g);
             if (!driver.Walkthrough({Click("BrokenStals", 3), Pick("Element1"), Pick("Element2"), Pick("Element3"),
                                      Pick("Element4", 1), Wait(4)}))
                 return false;
             TLocationI* c = Chapter(g);
             return Check(driver, g, c && c->IsStalsHOWon() && c->GetCurrentSubGame() == &c->GetI1(),
                          "the stalactite search is won and the hall is back");
         }},
        Stage("I2 and back", {Click("I2Door", 1.5f), Click("Shelf", 1.5f)}),
        Stage("I3", {Click("I3Door", 1.5f)}),
    };
}

std::string ChapterISavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationI*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "trap=" << c->IsTrapWon() << " gates=" << c->IsGateOpen(0) << c->IsGateOpen(1)
        << " trace=" << c->IsTraceRevealed() << " i3=" << c->IsI3Allowed() << " stals=" << c->IsStalsHOWon()
        << " barrel=" << c->IsBarrelBroken();
    return out.str();
}

}  // namespace TestSupport
