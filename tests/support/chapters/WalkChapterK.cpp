#include "support/chapters/WalkChapterK.h"
#include "support/chapters/PairsBoard.h"

#include "chapters/LocationK/TLocationK.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Hint.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "minigames/rules/WheelsRules.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The chapter on top and set up, a bubble closed; a trophy's pop-up shown
// (a profile that played the chapters before earns some with the doors'
// games) closed too, as it takes the next click.
// The major-hint screen, shown after a pop-up the game paused for, is waited
// out too: its catcher takes the next click to hide it.
TLocationK* Ready(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationK::kClassName)) return nullptr;
    if (!CloseQueuedTrophyPopups(g, 0)) return nullptr;
    CloseBubble(g);
    TLocationK* c = Chapter(g);
    const auto hint = c && c->GetScreens() ? c->GetScreens()->FindScreen("MajorHint") : nullptr;
    g.Frames(2);
    for (int i = 0; i < 100 && hint && hint->IsVisible(); ++i) g.Wait(0.1f);
    return Chapter(g);
}

// --- Door 1: each stage's pair pressed until the board is won ---

void SolvePairs(GameHarness& g) {
    using Board = Tesmi::TwoMatchingMinigame;
    for (int i = 0; i < 80; ++i) {
        auto* screen = dynamic_cast<Board*>(g.TopScreen());
        if (!screen) return;
        // A profile that played the chapters before has a trophy announced
        // over the board; its pop-up takes the clicks until it is closed.
        if (!CloseQueuedTrophyPopups(g, 0)) return;
        PressOnePair(g, *screen);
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


// --- The lava chamber ---

// 1 for K1, 2 for K2, 3 for K3, 0 for none.
int Here(const GameHarness& g) {
    TLocationK* c = Chapter(g);
    if (!c) return 0;
    const Tesmi::TakeUseGamesBase::sSubGame* sub = c->GetCurrentSubGame();
    return sub == &c->GetK1() ? 1 : sub == &c->GetK2() ? 2 : sub == &c->GetK3() ? 3 : 0;
}

// The chapter ready, a trophy won on the way announced and closed.
TLocationK* Quiet(ChapterDriver& driver, GameHarness& g) {
    if (!Ready(driver, g) || !CloseQueuedTrophyPopups(g, 0)) return nullptr;
    return Ready(driver, g);
}

// To sub-scene n by the arrows: K2 and K3 lead back to K1, K1's secret doors
// into K2 and K3.
bool GoTo(ChapterDriver& driver, GameHarness& g, int n) {
    if (!Quiet(driver, g)) return false;
    if (Here(g) == n) return true;
    if (Here(g) != 1 && !driver.Walkthrough({Click(Here(g) == 2 ? "K2GotoK1" : "K3GotoK1", 1.5f)})) return false;
    if (n != 1 && (!Quiet(driver, g) ||
                   !driver.Walkthrough({Click(n == 2 ? "K1SecretDoor1" : "K1SecretDoor2", 1.5f)})))
        return false;
    return Quiet(driver, g) && Check(Here(g) == n, "in the sub-scene walked to");
}

// Essence k (fire, water, air, earth) taken from its pedestal in K1 and put
// on the K2 altar.
bool BurnEssence(ChapterDriver& driver, GameHarness& g, int k) {
    const std::string pedestal = "K1EssenceB" + std::to_string(k + 1);
    return GoTo(driver, g, 1) && driver.Walkthrough({Click(pedestal, 1.5f)}) && GoTo(driver, g, 2) &&
           driver.Walkthrough({Drop(TLocationK::kEssences[k].name, "K2Altar", 0.2f)});
}

// The shown description's text, or "".
std::string Described(const GameHarness& g) {
    Tesmi::GamesBase* top = g.TopScreen();
    const auto hint = top ? top->GetDescriptionHint() : nullptr;
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

bool AirBeforeTheHeads(ChapterDriver& driver, GameHarness& g) {
    if (!BurnEssence(driver, g, 2)) return false;
    g.Seconds(3.2f);
    TLocationK* c = Chapter(g);
    if (!c) return false;
    const std::string nothing = c->GetK2().mScene->GetVarString("NothingHappened", "");
    const bool said = Check(Described(g) == nothing, "the altar says that nothing happened");
    CloseBubble(g);
    g.Seconds(1);
    c = Chapter(g);
    return said && c && Check(!c->IsEssenceCarried(), "the essence has burnt") &&
           Check(!c->IsHeadsRotated() && c->GetTarget(0)->mActive, "nothing has changed");
}

bool FireMisses(ChapterDriver& driver, GameHarness& g) {
    if (!BurnEssence(driver, g, 0)) return false;
    g.Seconds(3.2f);
    const bool said = Check(Described(g) == "K2_FIRE_ON_ALTAR", "the fire's text");
    CloseBubble(g);
    g.Seconds(1.5f);
    TLocationK* c = Chapter(g);
    return said && c && Check(!c->IsShotHit() && c->GetTarget(0)->mActive, "the shot has missed") &&
           Check(c->GetK2GotoK1()->mActive, "the way back stays open") &&
           Check(!c->IsEssenceCarried(), "the essence has burnt");
}

// Every stage of the wheels by the oracle's clicks on the wheels' clips.
void SolveWheels(GameHarness& g) {
    using Tesmi::TMinigameWheels2D;
    constexpr float kTurn = 0.6f;
    for (int stage = 0; stage < 8; ++stage) {
        auto* screen = dynamic_cast<TMinigameWheels2D*>(g.TopScreen());
        for (int i = 0; i < 120 && screen && !screen->IsSetUp(); ++i) g.Frames(1);
        if (!screen || screen->IsGameFinished() || screen->IsLeaving()) return;
        std::vector<int> clicks;
        if (!Tesmi::Wheels::OracleClicks(screen->GetPositions(), screen->GetLinks(), screen->GetTargetIndex(),
                                         clicks) ||
            clicks.empty()) {
            ADD_FAILURE() << "no oracle clicks for stage " << stage;
            return;
        }
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            const int wheel = clicks[i];
            const auto clip = screen->GetScene()->FindClip("_root.Table.Arm" + std::to_string(wheel + 1) + ".Wheel");
            if (!clip) {
                ADD_FAILURE() << "no wheel " << wheel;
                return;
            }
            const Tesmi::TesmiVector2 at = clip->GetTranslationAbsolute();
            g.ClickAt(at.x, at.y);
            // The last click's turn completes the stage.
            if (i + 1 < clicks.size()) g.Seconds(kTurn);
        }
        if (!screen->IsSolved()) {
            ADD_FAILURE() << "the oracle's clicks leave stage " << stage << " unsolved";
            return;
        }
        // The stage's effects and the next stage's arrival.
        g.Wait(kTurn + TMinigameWheels2D::kStageEffectsTime + 2.0f);
    }
}

bool WinWheels(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3) ||
        !driver.Walkthrough({Click("K3Altar", 0.5f), FinishMinigame(Tesmi::TMinigameWheels2D::kClassName, SolveWheels, 1)}))
        return false;
    TLocationK* c = Quiet(driver, g);
    if (!c || !Check(c->IsWheelsWon() && c->IsHeadsRotated(), "the wheels won turn the heads")) return false;
    // The heads turn and the balloon shows its 4 s.
    g.Seconds(4.5f);
    return Quiet(driver, g) != nullptr;
}

bool FireHits(ChapterDriver& driver, GameHarness& g) {
    if (!BurnEssence(driver, g, 0)) return false;
    // The shot flies its second and the explosion begins the capture.
    g.Seconds(2);
    TLocationK* c = Chapter(g);
    return c && Check(c->IsShotHit(), "the shot has hit") && Check(c->IsCapturePending(), "the capture runs") &&
           Check(!c->GetK2GotoK1()->mActive, "the way back is closed");
}

bool Capture(ChapterDriver&, GameHarness& g) {
    const auto pushed = [&g] {
        const auto& log = g.ScreenLog();
        return std::find(log.begin(), log.end(), "push TLocationL") != log.end();
    };
    for (int i = 0; i < 200 && !pushed(); ++i) g.Wait(0.1f);
    if (!Check(pushed(), "chapter L is pushed")) return false;
    g.Seconds(1);
    return Check(Chapter(g) == nullptr, "chapter K has gone");
}

}  // namespace

void SeenChapterKTutorials() {
    for (const char* seen : {Tesmi::SlidersMinigame::kTutorialName, Tesmi::TwoMatchingMinigame::kClassName,
                             Tesmi::TMinigameWheels2D::kClassName})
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

std::vector<WalkStage> ChapterKWalk() {
    std::vector<WalkStage> stages = ChapterKHallWalk();
    stages.push_back({"air before the heads", AirBeforeTheHeads});
    stages.push_back({"fire misses", FireMisses});
    stages.push_back({"wheels", WinWheels});
    stages.push_back({"fire hits", FireHits});
    stages.push_back({"capture", Capture});
    return stages;
}

std::string ChapterKSavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationK*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "figures=" << c->GetFiguresPlaced() << " pylons=" << c->IsPylonsDestroyed() << " gate=" << c->IsGateOpened()
        << " doors=" << c->IsDoorSolved(0) << c->IsDoorSolved(1) << " cutscene=" << c->IsCutscenePending()
        << c->IsCutsceneSeen() << " essence=" << c->IsEssenceCarried() << " music=" << c->GetMusicSetName();
    if (c->IsHeadsRotated() || c->IsWheelsWon() || c->IsK2ObservationSeen() || c->IsK2GateObserved())
        out << " heads=" << c->IsHeadsRotated() << " wheels=" << c->IsWheelsWon() << " hit=" << c->IsShotHit();
    return out.str();
}

}  // namespace TestSupport
