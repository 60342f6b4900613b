#include "support/chapters/WalkChapterL.h"

#include "chapters/LocationL/TLocationL.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "minigames/Rotate/RotatePlayer.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "scene/ActiveObject.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/ChapterFixture.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

using Tesmi::TLocationL;

TLocationL* Chapter(const GameHarness& g) { return dynamic_cast<TLocationL*>(g.TopScreen()); }

bool Check(bool holds, const char* what) {
    EXPECT_TRUE(holds) << what;
    return holds;
}

bool InBar(TLocationL& c, const std::string& name) {
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item && item->GetName() == name) return true;
    return false;
}

// Waits until the item has landed in the bar.
bool WaitForBar(GameHarness& g, const std::string& name, float seconds = 6) {
    for (float waited = 0; waited < seconds; waited += 0.25f) {
        TLocationL* c = Chapter(g);
        if (c && InBar(*c, name)) return true;
        // A trophy the step earned is announced first, and its pop-up (or
        // the first trophy's tutorial) closed as a player closes it.
        if (!CloseQueuedTrophyPopups(g, 0)) return false;
        g.Seconds(0.25f);
    }
    ADD_FAILURE() << "no " << name << " in the bar";
    return false;
}

// The bubble on the courtyard, if any, closed by a click beside every object.
void CloseBubble(GameHarness& g) {
    for (int i = 0; i < 4; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

// The chapter on top and set up, a bubble closed and the trophies earned
// meanwhile announced (the first trophy's tutorial pointer holds every
// click but the trophy button's until it is followed).
TLocationL* Ready(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationL::kClassName)) return nullptr;
    CloseBubble(g);
    if (!CloseQueuedTrophyPopups(g)) return nullptr;
    CloseBubble(g);
    return Chapter(g);
}

// --- The inner doors: each board walked along its level file's solution ---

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

// The steps pressed by the arrows, each waited out as the copy shows it
// takes (longer when it moves a figure and fire may follow).
void PressSteps(GameHarness& g, Tesmi::TrapBoard& copy, const std::vector<int>& steps) {
    for (int step : steps) {
        const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
        g.ClickButton(Tesmi::TrapMiniGame::kFirstArrowId + step);
        g.Seconds(figure ? 2.5f : 0.6f);
    }
}

void PlayTrap(GameHarness& g) {
    for (int stage = 0; stage < 6; ++stage) {
        Tesmi::TrapMiniGame* trap = WaitForTrapBoard(g);
        if (!trap) return;
        // A text the game shows first is closed by a click, as a player closes it.
        for (int i = 0; i < 5 && (trap->IsDescriptionShown() || trap->IsMessageShown()); ++i) {
            g.ClickAt(512, 150);
            g.Seconds(1);
        }
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        ASSERT_FALSE(copy.Solution().empty()) << "stage " << trap->GetStage() << " has no solution in its file";
        const int before = trap->GetStage();
        for (const Tesmi::TrapHintMove& move : trap->Board().Solution()) {
            const Tesmi::TrapFigureMove figure{Tesmi::TrapWhole(move.sx), Tesmi::TrapWhole(move.sy),
                                               Tesmi::TrapWhole(move.dx), Tesmi::TrapWhole(move.dy)};
            std::vector<int> steps;
            ASSERT_TRUE(Tesmi::FindTrapWayTo(copy, figure, steps))
                << "no way to move the figure at " << figure.fromX << ", " << figure.fromY;
            PressSteps(g, copy, steps);
        }
        std::vector<int> out;
        ASSERT_TRUE(Tesmi::FindTrapWayOut(copy, out)) << "no way out after the file's moves";
        PressSteps(g, copy, out);
        for (int i = 0; i < 100 && Trap(g) == trap && trap->GetStage() == before; ++i) g.Wait(0.1f);
        if (Trap(g) != trap) return;
        ASSERT_NE(trap->GetStage(), before) << "the board is not crossed";
    }
}

// --- The end: cutscene 10, the credits, the menu ---

std::shared_ptr<Tesmi::Cutscene> TopCutscene(GameHarness& g) {
    const Tesmi::Widget* top = g.App().GetTopScreen();
    for (const auto& screen : g.App().GetScreenStack())
        if (screen.get() == top) return std::dynamic_pointer_cast<Tesmi::Cutscene>(screen);
    return nullptr;
}

// The pause after "LevelWin" ends in cutscene 10.
bool TheEnd(ChapterDriver& driver, GameHarness&) { return driver.WaitForCutscene(30); }

// Cutscene 10 plays out; the credits follow it and run.
bool Credits(ChapterDriver&, GameHarness& g) {
    std::weak_ptr<Tesmi::Cutscene> closing = TopCutscene(g);
    std::shared_ptr<Tesmi::Cutscene> credits;
    for (int i = 0; i < 600 && !credits; ++i) {
        g.Seconds(0.1f);
        const std::shared_ptr<Tesmi::Cutscene> top = TopCutscene(g);
        if (top && top != closing.lock()) credits = top;
    }
    if (!Check(credits != nullptr, "the credits follow cutscene 10")) return false;
    for (int i = 0; i < 100 && !(credits->IsRunning() && credits->GetTimer(Tesmi::Cutscene::kTimer) > 0.5f); ++i)
        g.Frames(1);
    return Check(credits->IsRunning(), "the credits run");
}

// A click skips the credits forward within their skip range; they end and
// give the main menu back.
bool ToTheMenu(ChapterDriver& driver, GameHarness& g) {
    std::shared_ptr<Tesmi::Cutscene> credits = TopCutscene(g);
    if (!Check(credits != nullptr, "the credits are on top")) return false;
    const float at = credits->GetTimer(Tesmi::Cutscene::kTimer);
    float skipTo = -1;
    for (const auto& range : credits->GetSkipRanges())
        if (range.begTime < at && at < range.endTime && skipTo < 0) skipTo = range.endTime;
    if (!Check(skipTo > 0, "the credits' clock lies in a skip range")) return false;
    g.ClickAt(512, 384);
    g.Frames(1);
    EXPECT_GE(credits->GetTimer(Tesmi::Cutscene::kTimer), skipTo) << "the click skips to the range's end";
    credits.reset();
    if (!driver.Walkthrough({WaitOutCutscene()})) return false;
    for (int i = 0; i < 300 && !(g.Menu() && g.App().GetTopScreen() == g.Menu()); ++i) g.Frames(1);
    return Check(g.Menu() && g.App().GetTopScreen() == g.Menu(), "the main menu is on top");
}

// A stage's steps from the chapter on top.
WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps, std::function<bool(GameHarness&)> after) {
    return {name, [steps = std::move(steps), after = std::move(after)](ChapterDriver& driver, GameHarness& g) {
                return Ready(driver, g) && driver.Walkthrough(steps) && after(g);
            }};
}

}  // namespace

std::vector<WalkStage> ChapterLWalk() {
    return {
        {"cutscene 9",
         [](ChapterDriver& driver, GameHarness& g) {
             // Continued from the menu, the chapter is set up under cutscene 9, which plays out;
             // once it has begun (at chapter K's hand-over, say) it does not come again.
             // The log before the stage holds the cutscenes of the chapters before, in a whole game's run.
             const auto& log = g.ScreenLog();
             const std::size_t before = log.size();
             return driver.Walkthrough({WaitOutCutscene(), WaitForScreen(TLocationL::kClassName)}) &&
                    Check(std::count(log.begin() + static_cast<std::ptrdiff_t>(std::min(before, log.size())),
                                     log.end(), "remove Cutscene") <= 1,
                          "cutscene 9 plays once") &&
                    Ready(driver, g);
         }},
        Stage("toolbox", {Click("L1Toolbox", 1.5f)}, [](GameHarness& g) { return WaitForBar(g, "Pincers"); }),
        Stage("doormat and key", {Click("L1Doormat", 1.5f)},
              [](GameHarness& g) {
                  CloseBubble(g);
                  TLocationL* c = Chapter(g);
                  return c && Check(!Object(c->GetL1(), "L1Doormat")->mActive, "the doormat is lifted") &&
                         (g.ClickObject("Key"), g.Seconds(1.5f), WaitForBar(g, "Key"));
              }),
        Stage("outer doors", {Drop("Key", "L1Doors", 1.5f)},
              [](GameHarness& g) {
                  TLocationL* c = Chapter(g);
                  return c && Check(c->GetObject(TLocationL::kFence)->mActive, "the doors are open");
              }),
        Stage("fence", {Drop("Pincers", "L1Fence", 1.5f)},
              [](GameHarness& g) {
                  TLocationL* c = Chapter(g);
                  return c && Check(c->GetObject(TLocationL::kChest)->mActive, "the fence is cut");
              }),
        Stage("chest", {Click("L1Chest", 0.5f), FinishMinigame("TRotateGame", RotateTest::PlayByClicks, 3)},
              [](GameHarness& g) {
                  TLocationL* c = Chapter(g);
                  return c && Check(c->GetPuzzleFlag(2), "the chest is open") && WaitForBar(g, "DoorHandle");
              }),
        Stage("trap", {Click("L1Doors2", 0.5f), FinishMinigame("TrapMiniGame", PlayTrap, 3)},
              [](GameHarness& g) {
                  TLocationL* c = Chapter(g);
                  return c && Check(c->GetPuzzleFlag(4), "the trap is won");
              }),
        Stage("handle", {Drop("DoorHandle", "L1Doors2", 2)},
              [](GameHarness& g) {
                  TLocationL* c = Chapter(g);
                  return c && Check(!c->GetObject(TLocationL::kDoors2)->mActive, "the inner doors are open") &&
                         Check(c->IsDescriptionShown(), "\"LevelWin\" is shown") &&
                         Check(!c->IsHandOverStarted(), "the end waits");
              }),
        {"the end", TheEnd},
        {"credits", Credits},
        {"to the menu", ToTheMenu},
    };
}

std::string ChapterLSavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationL*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "flags=";
    for (int n = 1; n < 5; ++n) out << c->GetPuzzleFlag(n);
    out << " stages=" << c->GetChestStagesSolved() << " end=" << c->IsHandOverStarted();
    return out.str();
}

}  // namespace TestSupport
