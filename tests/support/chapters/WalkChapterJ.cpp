#include "support/chapters/WalkChapterJ.h"

#include "chapters/LocationJ/TLocationJ.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "minigames/rules/LabyrinthRules.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <sstream>

namespace TestSupport {

namespace {

using Tesmi::TLocationJ;

TLocationJ* Chapter(const GameHarness& g) { return dynamic_cast<TLocationJ*>(g.TopScreen()); }

// Waits until the square shows no bubble and no trophy pop-up is waiting,
// closing a message by a click beside every object and a pop-up by its button.
void QuietSquare(GameHarness& g) {
    for (int i = 0; i < 300; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top) return;
        if (g.Hud() && g.Hud()->IsTrophyPopupShown()) {
            if (!CloseTrophyPopup(g, 0)) return;
            continue;
        }
        if (top->IsMessageShown() && i % 10 == 0) g.ClickAt(8, 8);
        if (!top->IsMessageShown() && !top->IsDescriptionShown()) {
            CloseQueuedTrophyPopups(g, 2);
            return;
        }
        g.Wait(0.1f);
    }
}

bool Check(bool holds, const char* what) {
    EXPECT_TRUE(holds) << what;
    return holds;
}

// Each step on the square on top, the square quiet before and after each.
bool SquareSteps(ChapterDriver& driver, GameHarness& g, const std::vector<ChapterStep>& steps) {
    if (!driver.WaitForTopScreen(TLocationJ::kClassName)) return false;
    for (const ChapterStep& step : steps) {
        QuietSquare(g);
        if (!driver.Walkthrough({step})) return false;
    }
    QuietSquare(g);
    return true;
}

WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps) {
    return {name, [steps = std::move(steps)](ChapterDriver& driver, GameHarness& g) {
                return SquareSteps(driver, g, steps);
            }};
}

// Clicks a half-cell of the labyrinth's grid where it is drawn.
void ClickHalfCell(GameHarness& g, Tesmi::TLabirynth& lab, int x, int y) {
    const Tesmi::TesmiVector2 at = lab.GetLevel()->HalfCellCentre(x, y);
    g.ClickAt(at.x, at.y);
    g.Frames(1);
}

// The labyrinth won as a player who has found its way: the solver's arrows
// laid by clicks, then the start button; the character walks to the exit.
void SolveLabyrinth(GameHarness& g) {
    auto* lab = dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen());
    for (int i = 0; i < 300 && lab && !lab->IsReady(); ++i) g.Frames(1);
    ASSERT_TRUE(lab && lab->GetLevel());
    const boost::shared_ptr<Tesmi::cLabLevel> level = lab->GetLevel();
    std::vector<Tesmi::LabArrow> solution;
    ASSERT_EQ(Tesmi::SolveLabLevel(level->GetData(), solution), Tesmi::LabSolveEnd::Won);
    g.Seconds(0.5f);
    // A trophy still waiting to be announced (earned before a close and a
    // Continue) pauses the labyrinth with its pop-up: closed first.
    ASSERT_TRUE(CloseQueuedTrophyPopups(g, 15));
    for (const Tesmi::LabArrow& a : solution)
        for (int guard = 0; guard < 5; ++guard) {
            const std::shared_ptr<Tesmi::cLabArrow> laid = level->GetArrow(a.x, a.y);
            if (laid && laid->direction == a.direction) break;
            ClickHalfCell(g, *lab, a.x, a.y);
        }
    ASSERT_TRUE(lab->GetStartButton());
    g.ClickWidget(lab->GetStartButton().get());
    for (int i = 0; i < 60 * 120 && !lab->IsWon(); ++i) g.Frames(1);
    ASSERT_TRUE(lab->IsWon()) << "the labyrinth is won";
}

std::vector<ChapterStep> PieceSteps() {
    const int statueOf[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    std::vector<ChapterStep> steps;
    for (int k = 1; k <= 10; ++k) {
        const std::string piece = "Piece" + std::to_string(k);
        steps.push_back(Pick(piece));
        steps.push_back(Drop(piece, "J1Statute" + std::to_string(statueOf[k - 1])));
    }
    // The critical moment's screen after the tenth.
    steps.push_back(Wait(5));
    return steps;
}

}  // namespace

std::vector<WalkStage> ChapterJWalk() {
    return {
        Stage("J relief", {Click("J1Relief1")}),
        Stage("J statue pairs", {Click("J1Statute1"), Click("J1Statute3"), Click("J1Statute5"), Click("J1Statute7"),
                                 Click("J1Statute9"), Click("J1Statute11")}),
        Stage("J pieces", PieceSteps()),
        {"J into the search",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!SquareSteps(driver, g, {Click("J1Gate", 3)})) return false;
             TLocationJ* c = Chapter(g);
             return Check(c && c->GetHO().IsInside(), "inside the search");
         }},
        {"J finds",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.WaitForTopScreen(TLocationJ::kClassName)) return false;
             g.Seconds(1);
             QuietSquare(g);
             if (!driver.Walkthrough({Pick("Element1"), Pick("Element2"), Pick("Element3"), Pick("Element4", 1),
                                      Wait(8)}))
                 return false;
             TLocationJ* c = Chapter(g);
             if (!Check(c != nullptr, "the chapter is on top")) return false;
             const bool won = Check(c->IsHOWon(), "the search is won");
             return Check(c->GetCurrentSubGame() == &c->GetJ1(), "the square is back") && won;
         }},
        {"J gate",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!SquareSteps(driver, g, {Wait(1)})) return false;
             // A player who has been through the labyrinth's tutorial before.
             Tesmi::GamesBase::AddCompletedGame(Tesmi::TLabirynth::kClassName);
             if (!driver.Walkthrough({Click("J1Gate", 1)})) return false;
             QuietSquare(g);
             return driver.WaitForTopScreen(Tesmi::TLabirynth::kClassName, 10);
         }},
        {"J labyrinth",
         [](ChapterDriver& driver, GameHarness& g) {
             Tesmi::GamesBase::AddCompletedGame(Tesmi::TLabirynth::kClassName);
             // After a Continue the open gate leads there again.
             if (Chapter(g) && !SquareSteps(driver, g, {Click("J1Gate", 1)})) return false;
             return driver.Walkthrough({FinishMinigame(Tesmi::TLabirynth::kClassName, SolveLabyrinth, 1)}) &&
                    driver.WaitForTopScreen(TLocationJ::kNextLocation);
         }},
    };
}

std::string ChapterJSavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationJ*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "pieces=" << c->GetPiecesPlaced() << " left=";
    for (int s = 0; s < TLocationJ::kStatues; ++s) out << c->GetPiecesLeft(s);
    out << " pairs=";
    for (int p = 0; p < TLocationJ::kStatues / 2; ++p) out << c->IsObservationSeen(p);
    out << " reliefs=" << c->AreReliefsSeen() << " ho=" << c->IsHOWon() << " trace=" << c->IsTraceRevealed();
    return out.str();
}

}  // namespace TestSupport
