#include "support/chapters/WalkChapterB.h"

#include "chapters/LocationB/TLocationB.h"
#include "game/GamesBase.h"
#include "game/HOSubgame.h"
#include "shell/GameApp.h"
#include "shell/NotebookScreen.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/chapters/MinigameMoves.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <sstream>

namespace TestSupport {

namespace {

using Tesmi::TLocationB;

// A spot of the entrance and of its search scene with nothing on it.
constexpr float kEmptyX = 900, kEmptyY = 150;

// The message or description bubble on the entrance, if any, closed by a
// click beside every object; nothing when none is up (the help hint comes
// once per profile, the start hint fades by itself).
void CloseBubble(GameHarness& g) {
    for (int i = 0; i < 3; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(kEmptyX, kEmptyY);
        g.Seconds(1);
    }
}

// A stage's steps from the entrance on top, a bubble closed before and after.
WalkStage Stage(const std::string& name, std::vector<ChapterStep> steps) {
    return {name, [steps = std::move(steps)](ChapterDriver& driver, GameHarness& g) {
                if (!driver.WaitForTopScreen(TLocationB::kClassName)) return false;
                CloseBubble(g);
                if (!driver.Walkthrough(steps)) return false;
                CloseBubble(g);
                return true;
            }};
}

// The game screen of that class on top of the application's game screens,
// within 200 frames (the screens the HUD opens are not set up as locations).
bool WaitForGameScreen(GameHarness& g, const std::string& screen) {
    const auto onTop = [&] {
        Tesmi::GamesBase* top = g.App().GetTopGameScreen();
        return top && top->GetClassName() == screen;
    };
    for (int i = 0; i < 200 && !onTop(); ++i) g.Frames(1);
    if (!onTop()) ADD_FAILURE() << screen << " does not come on top";
    return onTop();
}

// Frames until the entrance's gate has opened: the four eyes' hint, which
// waits for the trophy pop-ups announced before it, has come and gone.
bool WaitOutEyesHint(GameHarness& g) {
    auto* entrance = dynamic_cast<TLocationB*>(g.TopScreen());
    const auto shows = [entrance] {
        const auto hint = entrance->GetScreens() ? entrance->GetScreens()->FindScreen("MajorHint") : nullptr;
        return hint && hint->IsVisible();
    };
    for (int i = 0; i < 100 && entrance && (entrance->IsGateOpeningPending() || shows()); ++i) g.Wait(0.1f);
    if (!entrance || entrance->IsGateOpeningPending() || shows()) {
        ADD_FAILURE() << "the eyes' hint does not come and go";
        return false;
    }
    return true;
}

// The gate leads into the search; its five finds, with the search's own
// tutorial (launch box, list, first find) when no earlier search played it.
bool PlaySearch(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationB::kClassName)) return false;
    CloseBubble(g);
    // A trophy earned earlier in the game (played on from chapter A) may
    // still be showing its pop-up or be waiting for one (a continued game's
    // fader holds it back), which holds the HUD and takes the clicks.
    if (!CloseQueuedTrophyPopups(g)) return false;
    // The four eyes' hint comes once the trophy the fourth crystal earned is
    // closed, and hides by itself.
    if (!WaitOutEyesHint(g)) return false;
    const bool tutorial = !Tesmi::GamesBase::IsGameCompleted(Tesmi::HOSubgame::kTutorialDone);
    if (!driver.Walkthrough({Click("GateButt", 3)})) return false;
    if (tutorial && !driver.Walkthrough({Dismiss(), Dismiss(), Pick("Element1", 0.5f), Dismiss(2)})) return false;
    if (!tutorial && !driver.Walkthrough({Pick("Element1")})) return false;
    // The last find ends the search; the gate rises for 4 s before it takes clicks again.
    if (!driver.Walkthrough({Pick("Element2"), Pick("Element3"), Pick("Element4"), Pick("Element5", 1)})) return false;
    // The first search of a profile brings its first trophy.
    if (!CloseTrophyPopup(g)) return false;
    g.Seconds(5);
    auto* entrance = dynamic_cast<TLocationB*>(g.TopScreen());
    if (!entrance || !entrance->IsHoDone()) {
        ADD_FAILURE() << "the search behind the gate is not done";
        return false;
    }
    return true;
}

// The lock won by the oracle's moves, its tutorial the first time.
ChapterStep SolveSliders() { return FinishMinigame("SlidersMinigame", WinSlidersByMoves, 3); }

// The gate reveals the children's trace; once its description has gone, the
// notebook button the tutorial points at clicked, and the hand-over until
// cutscene 2 is on top.
bool PlayPassage(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationB::kClassName)) return false;
    CloseBubble(g);
    if (!driver.Walkthrough({Click("GateButt", 2)})) return false;
    // The trace's description takes no clicks; the tutorial follows once it has gone.
    Tesmi::GamesBase* entrance = g.TopScreen();
    for (int i = 0; i < 120 && entrance && entrance->IsDescriptionShown(); ++i) g.Wait(0.25f);
    if (!entrance || entrance->IsDescriptionShown()) {
        ADD_FAILURE() << "the trace's description stays";
        return false;
    }
    g.Seconds(1);
    // The button opens the notebook over the entrance, which saves, the
    // tutorial's continuation with it.
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kNotebookButton]);
    if (!WaitForGameScreen(g, "NotebookScreen")) return false;
    g.Seconds(1);
    // The notebook's own tutorial, when no earlier visit played it: its texts
    // closed one by one.
    if (!Tesmi::GamesBase::IsGameCompleted(Tesmi::NotebookScreen::kTutorialEntry))
        for (int i = 0; i < 5; ++i) {
            g.ClickAt(512, 384);
            g.Seconds(1);
        }
    return driver.Walkthrough({Click("Exit2", 2), WaitForScreen(TLocationB::kClassName, 3)}) &&
           driver.WaitForCutscene();
}

// Cutscene 2 waited out: the memory board on top. A game closed during the
// cutscene continues at the entrance as the cutscene covered it, the trace
// revealed: the gate leads on again.
bool PlayCutscene2(ChapterDriver& driver, GameHarness& g) {
    if (dynamic_cast<TLocationB*>(g.App().GetTopScreen())) {
        CloseBubble(g);
        if (!driver.Walkthrough({Click("GateButt", 2)}) || !driver.WaitForCutscene()) return false;
    }
    return driver.Walkthrough({WaitOutCutscene(), WaitForScreen(TLocationB::kNextLocation)});
}

}  // namespace

std::vector<WalkStage> ChapterBWalk() {
    return {
        Stage("items", {Pick("BlCrys"), Pick("StoneL"), Pick("Rock"), Pick("Stick"),
                        Click("UseStatue_ShowTooth", 2.5f), Pick("StoneK")}),
        // The scale completes both snakes and brings the help hint once per profile.
        Stage("snakes", {Drop("StoneK", "Tooth_Place"), Drop("BlCrys", "Eye_Blue"), Drop("StoneL", "Scale", 2)}),
        // The fourth eye brings the gate's major-hint screen, after the pop-up of a
        // trophy it earns; the hint hides by itself.
        Stage("eyes", {Click("UseTrunk_ShowOrCrystal"), Pick("OrCrys"), Drop("OrCrys", "Eye_Orange"),
                       Drop("Rock", "StoneLocker"), Drop("Stick", "StoneLocker"), Pick("WhCrys"),
                       Drop("WhCrys", "Eye_White"), Wait(4)}),
        {"search", PlaySearch},
        // The lock won; the gate opens a second later.
        Stage("sliders", {Click("GateButt", 2), SolveSliders(), Wait(5)}),
        {"passage", PlayPassage},
        {"cutscene 2", PlayCutscene2},
    };
}

std::string ChapterBSavedFields(Tesmi::GamesBase& screen) {
    auto* entrance = dynamic_cast<TLocationB*>(&screen);
    if (!entrance) return {};
    std::ostringstream out;
    const std::array<bool, 4> firstTime = entrance->GetEyeFirstTimeFlags();
    out << "firstTime=" << firstTime[0] << firstTime[1] << firstTime[2] << firstTime[3]
        << " trace=" << entrance->IsTraceRevealed() << " help=" << entrance->IsHelpHintShown()
        << " wall=" << entrance->IsWallBroken() << " ho=" << entrance->IsHoDone()
        << " locked=" << entrance->GetCrystalsLocked() << " inEyes=" << entrance->GetCrystalsInEyes()
        << " sliders=" << entrance->AreSlidersSolved();
    return out.str();
}

}  // namespace TestSupport
