#include "support/chapters/WalkChapterI.h"

#include "chapters/LocationI/TLocationI.h"
#include "game/GamesBase.h"
#include "game/HOSubgame.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/RotatePlayer.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/TrophyPopups.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/rules/HiddenMatchingRules.h"

#include <map>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

using Tesmi::TLocationI;

// Null whenever something else is on top, such as a minigame or a cutscene, so callers test the
// result before using it.
TLocationI* Chapter(const GameHarness& g) { return dynamic_cast<TLocationI*>(g.TopScreen()); }

// The bubble on the hall, if any, closed by a click beside every object.
void CloseBubble(GameHarness& g) {
    // Closing one bubble may uncover another, so the top screen is read again on each pass. After
    // four tries it gives up without failing, which also covers a description that ignores clicks.
    for (int i = 0; i < 4; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

// A stage's steps from the chapter on top, a bubble closed before and after.
WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps) {
    // The steps are moved into the closure because the stage runs long after this function has
    // returned.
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

// Waits out the mode change, then polls for up to 8 seconds (80 times 0.1) until the four arrows
// exist and the board is idle. Null means the trap game has left the top, which is how PlayTrap
// learns that no board is left. On a timeout the game is returned as it stands.
Tesmi::TrapMiniGame* WaitForTrapBoard(GameHarness& g) {
    g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 0.5f);
    for (int i = 0; i < 80; ++i) {
        Tesmi::TrapMiniGame* trap = Trap(g);
        if (!trap || (trap->GetArrowButtons().size() == 4 && !trap->Board().busy)) return trap;
        g.Seconds(0.1f);
    }
    return Trap(g);
}

// Six is only an upper bound on the boards; the loop ends earlier once the game is no longer on
// top.
void PlayTrap(GameHarness& g) {
    for (int stage = 0; stage < 6; ++stage) {
        Tesmi::TrapMiniGame* trap = WaitForTrapBoard(g);
        if (!trap) return;
        // The oracle and the trial steps work on a copy, so the real board moves by clicks alone.
        // Detaching the view keeps the copy's steps from reaching the screen.
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        Tesmi::TrapSolution solution;
        // ASSERT returns from this function only, and needs it to be void; an unsolved board ends
        // the play here.
        ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution)) << "stage " << stage;
        for (int step : solution.steps) {
            // The copy takes each step before the game does, to tell how long to wait: a step that
            // returns something gets 2.5 seconds, a plain one 0.6. It also keeps the copy level
            // with the real board. A step is an offset from the first arrow's id, so step 2 clicks
            // kFirstArrowId + 2.
            const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
            g.ClickButton(Tesmi::TrapMiniGame::kFirstArrowId + step);
            g.Seconds(figure ? 2.5f : 0.6f);
        }
        g.Seconds(3);
    }
}

// --- Gate 1: every stage of the sliding blocks by the oracle's moves ---

void PlaySliders(GameHarness& g) {
    // The game is looked for again before each stage, so a win that closes it ends the loop before
    // the limit of eight. The 4 seconds let the solved stage give way to the next.
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g); ++stage) {
        SlidersTest::SolveStage(g);
        g.Seconds(4);
    }
}

// Records a failure and hands the value back, so a stage can report what went wrong and still end
// by returning false. ASSERT could not be used in a function that returns a value.
bool Check(ChapterDriver&, GameHarness& g, bool holds, const char* what) {
    EXPECT_TRUE(holds) << what;
    return holds;
}

// --- The gate of I3: the matching game, pairs opened as its symbols say ---

Tesmi::HiddenMatchingElements* Matching(GameHarness& g) {
    return dynamic_cast<Tesmi::HiddenMatchingElements*>(g.TopScreen());
}

// Groups the unmatched elements by symbol, then opens each group two at a time. With symbols 5, 7,
// 5, 7 the groups are 5: {0, 2} and 7: {1, 3}, so buttons 0 and 2 are clicked, then 1 and 3. Four
// of one symbol give the pairs (0, 1) and (2, 3).
void PlayMatching(GameHarness& g) {
    for (int stage = 0; stage < Tesmi::HiddenMatching::kStageCount; ++stage) {
        // Up to 200 frames for the stage to be ready and idle. Matching is called each time
        // because the game may close meanwhile.
        for (int i = 0; i < 200 && Matching(g) && (!Matching(g)->IsReady() || Matching(g)->IsBusy()); ++i) g.Frames(1);
        Tesmi::HiddenMatchingElements* game = Matching(g);
        if (!game) return;
        std::map<int, std::vector<int>> bySymbol;
        // The elements are read only before the first click; from then on the saved indexes are
        // enough, so nothing here depends on the list while the game plays on.
        const auto& elements = game->GetElements();
        for (int k = 0; k < static_cast<int>(elements.size()); ++k)
            if (!elements[static_cast<std::size_t>(k)]->matched)
                bySymbol[elements[static_cast<std::size_t>(k)]->symbol].push_back(k);
        for (const auto& [symbol, indexes] : bySymbol)
            for (std::size_t i = 0; i + 1 < indexes.size(); i += 2) {
                // The frame between the two clicks makes them separate presses; the pause after
                // the second lets the pair settle before the next one is opened.
                g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + indexes[i]);
                g.Frames(1);
                g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + indexes[i + 1]);
                g.Wait(1.8f);
            }
        // Waits up to 8 seconds for the stage number to pass the one just played: after stage 0 it
        // waits for 1. After the last stage the game may close instead, which also ends the wait.
        for (int i = 0; i < 80 && Matching(g) && Matching(g)->GetStage() <= stage; ++i) g.Wait(0.1f);
        g.Wait(2.6f);
    }
}

// The item on the cursor (the Machete after a cut) back into the bar by a
// right click on it, as a player puts it away.
bool Stow(GameHarness& g) {
    TLocationI* c = Chapter(g);
    const auto held = c ? c->GetHeldItem() : nullptr;
    const auto button = held ? held->GetButton() : nullptr;
    // An empty hand counts as done, so this can be called whether or not the item stayed on the
    // cursor. Past this line the chapter is known to be non-null, since the button came from it.
    if (!button) return true;
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    // Aims at the middle of the button: at x 400 with width 61 that is 430.5, the float division
    // keeping the half.
    g.RightClickAt(static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2,
                   static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2);
    g.Seconds(1);
    EXPECT_FALSE(c->GetHeldItem()) << "the hand is empty";
    return !c->GetHeldItem();
}

// A description bubble that takes no clicks waited out.
void WaitOutDescription(GameHarness& g) {
    Tesmi::GamesBase* top = g.TopScreen();
    // Gives up after 30 seconds (120 times 0.25) without failing, so the caller must check the
    // state it needs.
    for (int i = 0; i < 120 && top && top->IsDescriptionShown(); ++i) g.Wait(0.25f);
}

bool In(GameHarness& g, int sub, const char* what) {
    TLocationI* c = Chapter(g);
    // 1 is I1, 2 is I2, and any other number is I3.
    Tesmi::TakeUseGamesBase::sSubGame* want = !c ? nullptr : sub == 1 ? &c->GetI1() : sub == 2 ? &c->GetI2() : &c->GetI3();
    // The chapter is tested first, so a missing one fails instead of matching a null sub-game.
    const bool holds = c && c->GetCurrentSubGame() == want;
    EXPECT_TRUE(holds) << what;
    return holds;
}

// A click on the middle of that object's button: I2 and I3 have objects of
// the same name ("Relief"), and a look-up by name finds I2's first.
bool ClickOn(GameHarness& g, const boost::shared_ptr<Tesmi::ActiveObject>& object, float seconds) {
    // A null object is accepted and reported as a failure, so callers may pass a getter's result
    // directly.
    const auto button = object ? object->GetButton() : nullptr;
    EXPECT_TRUE(button) << "the object has a button";
    if (!button) return false;
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    g.ClickAt(static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2,
              static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2);
    g.Wait(seconds);
    return true;
}

// A stage that starts with the chapter on top and a bubble closed.
WalkStage Custom(const std::string& name, std::function<bool(ChapterDriver&, GameHarness&)> play) {
    // Unlike Stage, this closes no bubble at the end, so a play that raises one has to close it
    // before its own next click.
    return {name, [play = std::move(play)](ChapterDriver& driver, GameHarness& g) {
                if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
                CloseBubble(g);
                return play(driver, g);
            }};
}

}  // namespace

std::vector<WalkStage> ChapterIGate2Walk() {
    // The trophies the search and the gate's game earn are announced first:
    // the first with the trophy tutorial, whose pointer holds every click but
    // the trophy button's until it is followed.
    const WalkStage trophies{"trophies", [](ChapterDriver& driver, GameHarness& g) {
                                 return driver.WaitForTopScreen(TLocationI::kClassName) && CloseQueuedTrophyPopups(g);
                             }};
    // The same door is clicked in two stages: first it opens the rotating game, and once that is
    // won it leads into I3.
    return {trophies, Stage("gate 2", {Click("I3Door", 0.5f), FinishMinigame("TRotateGame", RotateTest::PlayByClicks, 3)}),
            trophies, Stage("I3", {Click("I3Door", 1.5f)})};
}

// I2Door likewise starts the sliding blocks first and becomes the way into I2 after the win, so
// "gate 1" must come before "I2 and back". The walk ends in the hall, where the next one begins.
std::vector<WalkStage> ChapterIHallWalk() {
    return {
        Stage("trap", {Click("M1", 0.5f), FinishMinigame("TrapMiniGame", PlayTrap, 3)}),
        // A profile that played the chapters before earns a trophy with the
        // trap; its pop-up takes the next click, so it is closed first.
        {"trap's trophies",
         [](ChapterDriver& driver, GameHarness& g) {
             return driver.WaitForTopScreen(TLocationI::kClassName) && CloseQueuedTrophyPopups(g);
         }},
        Stage("gate 1", {Click("I2Door", 0.5f), FinishMinigame("SlidersMinigame", PlaySliders, 3)}),
        {"I2 and back",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
             CloseBubble(g);
             if (!driver.Walkthrough({Click("I2Door", 1.5f)})) return false;
             TLocationI* c = Chapter(g);
             if (!Check(driver, g, c && c->GetCurrentSubGame() == &c->GetI2(), "in I2")) return false;
             // The cave's start text on the first visit.
             CloseBubble(g);
             if (!driver.Walkthrough({Click("Shelf", 1.5f)})) return false;
             return Check(driver, g, c->GetCurrentSubGame() == &c->GetI1(), "back in the hall");
         }},
        {"trace",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
             CloseBubble(g);
             if (!driver.Walkthrough({Click("I1Trace", 1)})) return false;
             // The trace's description takes no clicks; the hall does again once it has gone.
             Tesmi::GamesBase* hall = g.TopScreen();
             for (int i = 0; i < 120 && hall && hall->IsDescriptionShown(); ++i) g.Wait(0.25f);
             TLocationI* c = Chapter(g);
             if (!c) return Check(driver, g, false, "the chapter is on top");
             // Repeats the check below to print the HUD mode, the top screen and the chapter's
             // progress when the trace did not react.
             EXPECT_TRUE(c->IsTraceRevealed())
                 << "hud=" << (g.Hud() ? g.Hud()->GetMode() : -1) << " changing=" << (g.Hud() && g.Hud()->IsModeChanging())
                 << " top=" << (g.TopScreen() ? g.TopScreen()->GetClassName() : "none")
                 << " msg=" << c->IsMessageShown() << " trap=" << c->IsTrapWon() << " gates=" << c->IsGateOpen(0)
                 << c->IsGateOpen(1) << " sub=" << (c->GetCurrentSubGame() == &c->GetI1());
             // Kept in a variable so that the next check runs and reports even when this one
             // fails.
             const bool revealed = Check(driver, g, c->IsTraceRevealed(), "the trace is revealed");
             return Check(driver, g, !c->IsDescriptionShown(), "its text has gone") && revealed;
         }},
        {"stalactites",
         [](ChapterDriver& driver, GameHarness& g) {
             if (!driver.WaitForTopScreen(TLocationI::kClassName)) return false;
             CloseBubble(g);
             if (!driver.Walkthrough({Click("BrokenStals", 3)})) return false;
             // The search runs inside the chapter, which stays the top screen; only the current
             // sub-game shows that it was entered. A failure here is recorded but does not stop
             // the stage.
             if (TLocationI* in = Chapter(g))
                 EXPECT_EQ(in->GetCurrentSubGame(), &in->GetStalsHO().GetSubGame()) << "into the search";
             // The wait after the fourth find gives the search time to finish and the hall time to
             // return, both checked below.
             if (!driver.Walkthrough({Pick("Element1"), Pick("Element2"), Pick("Element3"),
                                      Pick("Element4", 1), Wait(8)}))
                 return false;
             TLocationI* c = Chapter(g);
             if (!c) return Check(driver, g, false, "the chapter is on top");
             Tesmi::HOSubgame& search = c->GetStalsHO();
             EXPECT_TRUE(search.IsCompleted()) << "inside=" << search.IsInside() << " ready=" << search.IsReady()
                                               << " finds=" << search.GetItemDescs().size();
             const bool won = Check(driver, g, c->IsStalsHOWon(), "the stalactite search is won");
             return Check(driver, g, c->GetCurrentSubGame() == &c->GetI1(), "the hall is back") && won;
         }},
    };
}

// Items carry over between these stages, so their order matters: the Stone from I3 breaks the
// barrel in the hall, the boards picked there bridge the gap in I2, and the LongPlank taken in I2
// goes onto the raft.
std::vector<WalkStage> ChapterIToRaftWalk() {
    const WalkStage trophies{"trophies", [](ChapterDriver& driver, GameHarness& g) {
                                 return driver.WaitForTopScreen(TLocationI::kClassName) && CloseQueuedTrophyPopups(g);
                             }};
    return {
        Custom("stone and thick root",
               [](ChapterDriver& driver, GameHarness& g) {
                   if (!In(g, 3, "in I3") || !driver.Walkthrough({Pick("Stone"), Drop("Machete", "RootTrigg", 2)}))
                       return false;
                   CloseBubble(g);
                   // The Machete is put away before the click that leaves I3, so that the click is
                   // made with an empty hand.
                   return Stow(g) && driver.Walkthrough({Click("I1Trigg", 1.5f)}) && In(g, 1, "back in the hall");
               }),
        Custom("barrel",
               [](ChapterDriver& driver, GameHarness& g) {
                   if (!driver.Walkthrough({Drop("Stone", "Barrel", 2)})) return false;
                   CloseBubble(g);
                   // Three picks by the same name, one for each board the bridge takes in the next
                   // stage.
                   return driver.Walkthrough({Pick("Board"), Pick("Board"), Pick("Board"), Click("I2Door", 1.5f)}) &&
                          In(g, 2, "in I2");
               }),
        trophies,
        Custom("bridge and roots",
               [](ChapterDriver& driver, GameHarness& g) {
                   for (int n = 0; n < 3; ++n) {
                       if (!driver.Walkthrough({Drop("Board", "Bridge", 1.5f)})) return false;
                       // A bubble left open would take the next click, so it is closed after each
                       // board.
                       CloseBubble(g);
                   }
                   if (!driver.Walkthrough({Pick("LongPlank"), Drop("Machete", "Roots", 2)})) return false;
                   CloseBubble(g);
                   // The way from I2 to I3 goes through the hall: Shelf leads back there, and
                   // I3Door leads on.
                   return Stow(g) && driver.Walkthrough({Click("Shelf", 1.5f), Click("I3Door", 1.5f)}) &&
                          In(g, 3, "in I3");
               }),
        trophies,
        Custom("cenote",
               [](ChapterDriver& driver, GameHarness& g) {
                   if (!driver.Walkthrough({Drop("ThickRoot", "I3Island", 3)})) return false;
                   TLocationI* c = Chapter(g);
                   if (!Check(driver, g, c && c->GetIslandsHO().IsInside(), "into the cenote search")) return false;
                   if (!driver.Walkthrough({Pick("Element1"), Pick("Element2"), Pick("Element3"), Pick("Element4", 1),
                                            Wait(8)}))
                       return false;
                   // Looked up again because the search has come and gone since the first look.
                   c = Chapter(g);
                   return Check(driver, g, c && c->IsIslandsHOWon(), "the cenote search is won") &&
                          In(g, 3, "back in I3");
               }),
        trophies,
        Custom("raft",
               [](ChapterDriver& driver, GameHarness& g) {
                   for (const char* part : {"StalsAll", "ThinRoots", "LongPlank"}) {
                       if (!driver.Walkthrough({Drop(part, "Island2", 1.5f)})) return false;
                       CloseBubble(g);
                   }
                   // The critical moment's screen, then its text.
                   g.Wait(6);
                   CloseBubble(g);
                   TLocationI* c = Chapter(g);
                   // The plank has a flag of its own, so raft state 2 alone does not show that all
                   // the parts are in place.
                   return Check(driver, g, c && c->GetRaftState() == 2 && c->IsPlankPlaced(), "the raft is ready");
               }),
    };
}

std::vector<WalkStage> ChapterICrossingWalk() {
    const WalkStage trophies{"trophies", [](ChapterDriver& driver, GameHarness& g) {
                                 return driver.WaitForTopScreen(TLocationI::kClassName) && CloseQueuedTrophyPopups(g);
                             }};
    return {
        // The raft's finish may have earned a trophy, whose pop-up takes the next click.
        trophies,
        Custom("crossing and relief",
               [](ChapterDriver& driver, GameHarness& g) {
                   if (!driver.Walkthrough({Click("Island2", 2)})) return false;
                   TLocationI* across = Chapter(g);
                   if (!across || !ClickOn(g, across->GetRelief(), 1)) return false;
                   // The relief's text is waited out first, and only then is any bubble that
                   // remains clicked away.
                   WaitOutDescription(g);
                   CloseBubble(g);
                   TLocationI* c = Chapter(g);
                   // The empty click handler shows that the relief, once seen, no longer answers
                   // clicks.
                   return Check(driver, g, c && c->IsReliefActive() && c->GetRelief()->mClickHandler.empty(),
                                "across, the relief seen");
               }),
        trophies,
        Stage("gate", {Click("I3Gate", 0.5f), FinishMinigame("HiddenMatchingElements", PlayMatching, 3)}),
        trophies,
        Custom("exit",
               [](ChapterDriver& driver, GameHarness& g) {
                   // Counted beforehand because earlier moves played the same sound: from 7 the
                   // count must reach exactly 8, and 9 would mean the second click had set off
                   // another move.
                   const long sounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
                   // The second click lands where the gate was, on what lies there by then.
                   float x = 0, y = 0;
                   // The gate's centre is read before the first click, while the object can still
                   // be found by name.
                   if (!g.ObjectCentre("I3Gate", x, y) || !driver.Walkthrough({Click("I3Gate", 0.2f)})) return false;
                   g.ClickAt(x, y);
                   g.Seconds(0.2f);
                   EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), sounds + 1) << "a second click changes nothing";
                   return driver.WaitForCutscene(10);
               }),
        {"cutscene 7",
         [](ChapterDriver& driver, GameHarness& g) {
             // Continued during the cutscene: the gate leads on again.
             if (dynamic_cast<TLocationI*>(g.App().GetTopScreen()) && !(driver.WaitForTopScreen(TLocationI::kClassName) &&
                                 driver.Walkthrough({Click("I3Gate", 0.5f)}) && driver.WaitForCutscene(10)))
                 return false;
             // Reached with the cutscene running in both cases, whether it was still on top or was
             // started again from the gate.
             return driver.Walkthrough({WaitOutCutscene(1), WaitForScreen(TLocationI::kNextLocation, 1)});
         }},
    };
}

// Flags print as 1 or 0 and some share a label with no space between: gates=10 means the first
// gate is open and the second shut, and raft=21 means state 2 with the plank placed. Any other
// screen gives an empty string.
std::string ChapterISavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationI*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "trap=" << c->IsTrapWon() << " gates=" << c->IsGateOpen(0) << c->IsGateOpen(1)
        << " trace=" << c->IsTraceRevealed() << " i3=" << c->IsI3Allowed() << " stals=" << c->IsStalsHOWon()
        << " barrel=" << c->IsBarrelBroken() << " boards=" << c->GetBoardsPlaced() << " cenote=" << c->IsIslandsHOWon()
        << " raft=" << c->GetRaftState() << c->IsPlankPlaced() << " across=" << c->IsReliefActive();
    return out.str();
}

}  // namespace TestSupport
