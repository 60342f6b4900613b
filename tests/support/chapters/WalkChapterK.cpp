#include "support/chapters/WalkChapterK.h"

#include "chapters/LocationK/TLocationK.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

using Tesmi::TLocationK;

TLocationK* Chapter(const GameHarness& g) { return dynamic_cast<TLocationK*>(g.TopScreen()); }

// The bubble on the hall, if any, closed by a click beside every object.
void CloseBubble(GameHarness& g) {
    for (int i = 0; i < 4; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

bool Check(bool holds, const char* what) {
    EXPECT_TRUE(holds) << what;
    return holds;
}

// The chapter on top and set up, a bubble closed.
TLocationK* Ready(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationK::kClassName)) return nullptr;
    CloseBubble(g);
    return Chapter(g);
}

// --- Door 1: each stage's pair pressed until the board is won ---

void SolvePairs(GameHarness& g) {
    using Board = Tesmi::TwoMatchingMinigame;
    for (int i = 0; i < 80; ++i) {
        auto* screen = dynamic_cast<Board*>(g.TopScreen());
        if (!screen) return;
        if (!screen->IsReady() || !screen->GetGame()) {
            g.Seconds(0.5f);
            continue;
        }
        auto& board = *screen->GetGame();
        Board::TwoMatchingGame::Elem* first = nullptr;
        Board::TwoMatchingGame::Elem* second = nullptr;
        if (!board.FindPair(first, second)) {
            g.Seconds(0.5f);
            continue;
        }
        const auto& elements = board.GetStages()[board.GetCurrentStage()].elements;
        const int ids[2] = {Board::kFirstElementId + static_cast<int>(first - elements.data()),
                            Board::kFirstElementId + static_cast<int>(second - elements.data())};
        // The stage's buttons come once it is laid out, and go when its pair is found.
        int live = 0;
        for (Tesmi::Widget* child : screen->mAddedWidgets)
            if (auto* button = dynamic_cast<Tesmi::ButtonWidget*>(child))
                live += button->mId == ids[0] || button->mId == ids[1];
        if (live < 2) {
            g.Seconds(0.5f);
            continue;
        }
        g.ClickButton(ids[0]);
        g.Frames(1);
        g.ClickButton(ids[1]);
        g.Seconds(2.5f);
    }
    ADD_FAILURE() << "the pairs board is not won";
}

// --- Door 2: every stage of the sliding blocks by the oracle's moves ---

void SolveSliders(GameHarness& g) {
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g); ++stage) {
        SlidersTest::SolveStage(g);
        g.Seconds(4);
    }
}

bool Figures(ChapterDriver& driver, GameHarness& g) {
    if (!Ready(driver, g)) return false;
    if (!driver.Walkthrough({Pick("HO_Fire"), Pick("HO_Fish"), Pick("HO_Bird"), Pick("HO_Human"),
                             Drop("HO_Fire", "K1Postument2"), Drop("HO_Fish", "K1Postument2")}))
        return false;
    TLocationK* c = Chapter(g);
    if (!c || !Check(c->GetFiguresPlaced() == 1, "the fish stands on its pedestal")) return false;
    // The fire figure swapped off comes back to the cursor, or to the bar.
    const bool held = c->GetHeldItem() && c->GetHeldItem()->GetName() == "HO_Fire";
    if (!driver.Walkthrough({held ? Click("K1Postument1") : Drop("HO_Fire", "K1Postument1"),
                             Drop("HO_Bird", "K1Postument3"), Drop("HO_Human", "K1Postument4", 1.5f)}))
        return false;
    c = Chapter(g);
    if (!c || !Check(c->IsFiguresDone(), "the four figures stand")) return false;
    // The lightning ends, and its major-hint screen shows and fades.
    g.Seconds(6);
    c = Ready(driver, g);
    return c && Check(c->GetK1MinigamePointer(0)->IsActive(), "the lightning has ended");
}

bool Pylons(ChapterDriver& driver, GameHarness& g) {
    if (!Ready(driver, g) || !driver.Walkthrough({Drop("Machete", "K1Pylon1", 1.5f)})) return false;
    TLocationK* c = Chapter(g);
    // The machete stays on the cursor after its blow: a click on the bar's free end puts it back.
    for (int i = 0; i < 3 && c && c->GetHeldItem() && c->GetInventory(); ++i) {
        const Tesmi::Inventory& bar = *c->GetInventory();
        Tesmi::TesmiVector2 at(bar.mPosition.x + static_cast<float>(bar.mWidth) - 8,
                               bar.mPosition.y + static_cast<float>(bar.mHeight) / 2);
        if (const auto zoom = Tesmi::System::GetZoomManager()) at = zoom->WindowToGame(at);
        g.ClickAt(at.x, at.y);
        g.Seconds(1);
    }
    return c && Check(c->IsPylonsDestroyed(), "the pylons are broken") && Check(!c->GetHeldItem(), "nothing held");
}

bool Gate(ChapterDriver& driver, GameHarness& g) {
    if (!Ready(driver, g) || !driver.Walkthrough({Click("K1Gate", 1)})) return false;
    // The trace's description takes no clicks; the hall does again once it has gone.
    Tesmi::GamesBase* hall = g.TopScreen();
    for (int i = 0; i < 120 && hall && hall->IsDescriptionShown(); ++i) g.Wait(0.25f);
    TLocationK* c = Chapter(g);
    if (c && !c->IsGateOpened())
        ADD_FAILURE() << "held=" << (c->GetHeldItem() ? c->GetHeldItem()->GetName() : "none")
                      << " described=" << c->IsDescriptionShown() << " message=" << c->IsMessageShown()
                      << " m1=" << c->GetK1MinigamePointer(0)->IsActive() << " handler=" << !c->GetGate()->mClickHandler.empty()
                      << " top=" << (g.TopScreen() ? g.TopScreen()->GetClassName() : "none");
    return c && Check(c->IsGateOpened(), "the gate is open") && Check(!c->IsDescriptionShown(), "its text has gone");
}

bool Door(ChapterDriver& driver, GameHarness& g, int door) {
    const std::string name = "K1SecretDoor" + std::to_string(door + 1);
    const char* screen = door == 0 ? Tesmi::TwoMatchingMinigame::kClassName : "SlidersMinigame";
    if (!Ready(driver, g) ||
        !driver.Walkthrough({Click(name, 0.5f), FinishMinigame(screen, door == 0 ? SolvePairs : SolveSliders, 3)}))
        return false;
    TLocationK* c = Ready(driver, g);
    // The door slides aside.
    g.Seconds(3.5f);
    return c && Check(c->IsDoorSolved(door), "the door's minigame is won");
}

}  // namespace

void SeenChapterKTutorials() {
    for (const char* seen : {Tesmi::SlidersMinigame::kTutorialName, Tesmi::TwoMatchingMinigame::kClassName})
        Tesmi::GamesBase::AddCompletedGame(seen);
}

std::vector<WalkStage> ChapterKHallWalk() {
    return {
        {"figures", Figures},
        {"pylons", Pylons},
        {"gate", Gate},
        {"door 1", [](ChapterDriver& d, GameHarness& g) { return Door(d, g, 0); }},
        {"door 2", [](ChapterDriver& d, GameHarness& g) { return Door(d, g, 1); }},
        {"into K2",
         [](ChapterDriver& driver, GameHarness& g) {
             return Ready(driver, g) && driver.Walkthrough({Click("K1SecretDoor1", 0.5f)}) &&
                    driver.WaitForCutscene(10);
         }},
        {"K2",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.Walkthrough({WaitOutCutscene(1)})) return false;
             TLocationK* c = Ready(driver, g);
             return c && Check(c->GetCurrentSubGame() == &c->GetK2(), "in K2") &&
                    Check(c->IsCutsceneSeen(), "the cutscene has ended") &&
                    Check(c->GetMusicSetName() == "TLocationK_2", "the second music set");
         }},
        {"back to K1",
         [](ChapterDriver& driver, GameHarness& g) {
             TLocationK* c = Ready(driver, g);
             if (!c || !driver.Walkthrough({Click("K2GotoK1", 1.5f)})) return false;
             c = Chapter(g);
             return c && Check(c->GetCurrentSubGame() == &c->GetK1(), "back in K1");
         }},
        {"K3",
         [](ChapterDriver& driver, GameHarness& g) {
             TLocationK* c = Ready(driver, g);
             if (!c || !driver.Walkthrough({Click("K1SecretDoor2", 1.5f)})) return false;
             c = Chapter(g);
             return c && Check(c->GetCurrentSubGame() == &c->GetK3(), "in K3");
         }},
    };
}

std::string ChapterKSavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationK*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "figures=" << c->GetFiguresPlaced() << " pylons=" << c->IsPylonsDestroyed() << " gate=" << c->IsGateOpened()
        << " doors=" << c->IsDoorSolved(0) << c->IsDoorSolved(1) << " cutscene=" << c->IsCutscenePending()
        << c->IsCutsceneSeen() << " essence=" << c->IsEssenceCarried() << " music=" << c->GetMusicSetName();
    return out.str();
}

}  // namespace TestSupport
