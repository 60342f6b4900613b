#include "support/chapters/WalkChapterF.h"
#include "support/chapters/PairsBoard.h"

#include "chapters/LocationF/TLocationF.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "support/chapters/MinigameMoves.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/ObjectsContainer.h"
#include "shell/GameApp.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <sstream>

namespace TestSupport {

using Tesmi::TLocationF;

Tesmi::TLocationF* ChapterF(const GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationF*>(screen.get())) return chapter;
    return nullptr;
}

void QuietHall(GameHarness& g) {
    // An item left on the cursor goes back to the bar, as the right button puts it.
    if (auto* f = dynamic_cast<TLocationF*>(g.TopScreen()); f && f->GetHeldItem()) {
        g.RightClickAt(512, 120);
        g.Seconds(0.5f);
    }
    for (int i = 0; i < 200; ++i) {
        TLocationF* f = dynamic_cast<TLocationF*>(g.TopScreen());
        if (!f) return;
        if (g.Hud() && g.Hud()->IsTrophyPopupShown()) {
            if (!CloseTrophyPopup(g, 0)) return;
            continue;
        }
        if (f->IsMessageShown() && i % 10 == 0) g.ClickAt(8, 8);
        if (!f->IsMessageShown() && !f->IsDescriptionShown()) {
            CloseQueuedTrophyPopups(g, 2);
            return;
        }
        g.Wait(0.1f);
    }
}

bool TurnMask(GameHarness& g, int mask, int pattern) {
    QuietHall(g);
    g.ClickObject("F1MaskHook" + std::to_string(mask));
    g.Seconds(2.2f);
    TLocationF* f = ChapterF(g);
    if (!f || f->GetPattern() != pattern) {
        ADD_FAILURE() << "mask " << mask << " turned, the pattern is " << (f ? f->GetPattern() : -1) << ", not "
                      << pattern;
        return false;
    }
    return true;
}

namespace {

bool Steps(ChapterDriver& driver, GameHarness& g, const std::vector<ChapterStep>& steps) {
    QuietHall(g);
    return driver.Walkthrough(steps);
}

// The pairs board solved (by a player who has seen its tutorial): each
// stage's one pair pressed until the board is won.
void SolveBoard(GameHarness& g) {
    using Board = Tesmi::TwoMatchingMinigame;
    for (int i = 0; i < 60; ++i) {
        auto* screen = dynamic_cast<Board*>(g.TopScreen());
        if (!screen) return;
        PressOnePair(g, *screen);
    }
    ADD_FAILURE() << "the pairs board is not won";
}

bool Web(ChapterDriver& driver, GameHarness& g) {
    if (!CloseQueuedTrophyPopups(g, 5) || !Steps(driver, g, {Drop("Machete", "F1Web", 1.5f)})) return false;
    TLocationF* f = ChapterF(g);
    return f && (f->GetHint(0) && f->GetHint(0)->mDone);
}

bool MaskOne(ChapterDriver&, GameHarness& g) { return TurnMask(g, 1, 4); }

bool Riddle(ChapterDriver& driver, GameHarness& g) {
    return Steps(driver, g, {Click("F1Locker2", 0.5f), FinishMinigame("TRiddleGame", WinRiddleByMoves, 1)}) &&
           driver.WaitForTopScreen(TLocationF::kClassName) && (g.Seconds(2.5f), ChapterF(g)->IsLockerWon(1));
}

bool Oil(ChapterDriver& driver, GameHarness& g) {
    TLocationF* f = ChapterF(g);
    return Steps(driver, g, {Drop("Oil", "F1MaskHook3", 1.5f)}) && f && f->IsMaskOiled();
}

bool PatternOne(ChapterDriver&, GameHarness& g) { return TurnMask(g, 1, 0) && TurnMask(g, 3, 1); }

bool Board(ChapterDriver& driver, GameHarness& g) {
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TwoMatchingMinigame::kClassName);
    if (!Steps(driver, g, {Click("F1Locker1", 0.5f), FinishMinigame("TwoMatchingMinigame", SolveBoard, 1)}) ||
        !driver.WaitForTopScreen(TLocationF::kClassName))
        return false;
    g.Seconds(1);
    TLocationF* f = ChapterF(g);
    const auto key = f ? f->GetSilverKey() : nullptr;
    if (!key || !key->mPickable || key->GetState() != Tesmi::Item::kInScene) {
        ADD_FAILURE() << "no silver key lies at locker 1 to be picked";
        return false;
    }
    return true;
}

// Picked while stairs 1 stands out below locker 1.
bool SilverKey(ChapterDriver& driver, GameHarness& g) {
    TLocationF* f = ChapterF(g);
    return Steps(driver, g, {Pick("SilverKey")}) && f && !f->GetSilverKey();
}

bool Chest(ChapterDriver&, GameHarness& g) {
    if (!TurnMask(g, 3, 0) || !TurnMask(g, 2, 2)) return false;
    TLocationF* f = ChapterF(g);
    return f && f->IsChestRevealed() && f->GetChest() && f->GetChest()->mActive;
}

bool GoldKey(ChapterDriver& driver, GameHarness& g) {
    TLocationF* f = ChapterF(g);
    return Steps(driver, g, {Drop("SilverKey", "F1Chest", 1.5f)}) && f && f->IsChestOpened();
}

// The bowl taken: the search starts 2.1 s later with the bowl as the cursor.
bool Bowl(ChapterDriver& driver, GameHarness& g) {
    if (!Steps(driver, g, {Pick("Bowl", 3)})) return false;
    TLocationF* f = ChapterF(g);
    if (!f || !f->IsGoldSearch()) {
        ADD_FAILURE() << "the gold search does not start";
        return false;
    }
    return driver.Walkthrough({Wait(2)});
}

// The critical moments' screen is up: it covers the whole game, and a click
// on it only closes it.
bool CriticalMomentsShown(TLocationF& f) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        f.GetScreens() ? f.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible();
}

// The six golds gathered into the list. The critical moments' screen shows
// and the HUD changes back from the list, hiding the bar for 2 s: both are
// waited out, as a player waits for the bar. A profile seeded at chapter F
// earns a trophy here whose pop-up passes that time; one that played from
// New game has it already, and a press on the bar would meet no bar.
bool Golds(ChapterDriver& driver, GameHarness& g) {
    std::vector<ChapterStep> steps;
    for (int n = 1; n <= 6; ++n) steps.push_back(Pick("Gold" + std::to_string(n), 0.5f));
    steps.push_back(Wait(3));
    if (!driver.Walkthrough(steps)) return false;
    QuietHall(g);
    TLocationF* f = ChapterF(g);
    if (!f || f->IsGoldSearch()) {
        ADD_FAILURE() << "the gold search does not end";
        return false;
    }
    const auto busy = [f] { return CriticalMomentsShown(*f) || !f->GetInventory() || !f->GetInventory()->mActive; };
    for (int i = 0; i < 100 && busy(); ++i) g.Wait(0.1f);
    if (busy()) {
        ADD_FAILURE() << "the critical moments' screen stays, or the bar does not come back, after the gold search";
        return false;
    }
    return true;
}

// The golden key in the gate (stairs 2 stands out in pattern 2), turned, and
// the gate lifted; the next click leaves for the labyrinth.
bool Gate(ChapterDriver& driver, GameHarness& g) {
    // A player who has been through the labyrinth's tutorial before.
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TLabirynth::kClassName);
    return Steps(driver, g, {Drop("GoldKeyB", "F1Gate", 1), Click("F1Gate", 5.5f), Click("F1Gate", 0.5f)}) &&
           driver.WaitForTopScreen(Tesmi::TLabirynth::kClassName, 10);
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

// From the labyrinth, or from the open gate after a Continue, to chapter G.
bool Labyrinth(ChapterDriver& driver, GameHarness& g) {
    Tesmi::GamesBase::AddCompletedGame(Tesmi::TLabirynth::kClassName);
    if (ChapterF(g) && !Steps(driver, g, {Click("F1Gate", 0.5f)})) return false;
    return driver.Walkthrough({FinishMinigame(Tesmi::TLabirynth::kClassName, SolveLabyrinth, 1)}) &&
           driver.WaitForTopScreen("TLocationG");
}

}  // namespace

std::vector<WalkStage> ChapterFWalk() {
    return {{"F web", Web},         {"F mask 1", MaskOne},     {"F riddle", Riddle},     {"F oil", Oil},
            {"F pattern 1", PatternOne}, {"F board", Board},     {"F silver key", SilverKey}, {"F chest", Chest},
            {"F gold key", GoldKey},     {"F bowl", Bowl},       {"F golds", Golds},          {"F gate", Gate},
            {"F labyrinth", Labyrinth}};
}

std::string ChapterFSavedFields(Tesmi::GamesBase& screen) {
    auto* f = dynamic_cast<TLocationF*>(&screen);
    if (!f) return {};
    std::ostringstream out;
    out << "pattern=" << f->GetPattern() << " masks=" << f->GetMaskState(0) << f->GetMaskState(1)
        << f->GetMaskState(2) << " flags=";
    for (bool flag : f->GetFlags()) out << flag;
    return out.str();
}

}  // namespace TestSupport
