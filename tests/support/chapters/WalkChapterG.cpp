#include "support/chapters/WalkChapterG.h"

#include "chapters/LocationG/TLocationG.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "minigames/LetterRiddle/RiddleHarness.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/GameApp.h"
#include "shell/Cutscene.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace TestSupport {

namespace {

using Tesmi::TLocationG;


TLocationG* Chapter(const GameHarness& g) { return dynamic_cast<TLocationG*>(g.TopScreen()); }


// Every question answered as a player who knows the answers: each turnable
// tooth turned to its letter, the next question waited for.
void AnswerRiddle(GameHarness& g) {
    for (int question = 0; question < 8; ++question) {
        auto* riddle = dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen());
        for (int i = 0; i < 100 && riddle && !(riddle->IsReady() && riddle->IsInitialised()); ++i) g.Frames(1);
        if (!riddle || riddle->IsWon()) return;
        RiddleTest::SolveQuestion(g, *riddle);
        g.Seconds(Tesmi::TRiddleGame::kNextRiddleDelay + 0.5f);
    }
}

bool MajorHintShown(TLocationG& chapter) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        chapter.GetScreens() ? chapter.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible() && screen->GetScene() == chapter.GetCriticalScene();
}

bool Doors(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (!c) return false;
    const bool played = driver.Walkthrough({Dismiss(), Walk("Cenote", 1.5f), Dismiss(2), Walk("DungeonDoor", 2.5f)});
    EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
    EXPECT_TRUE(c->GetList() && c->GetList()->IsRunning()) << "the cenote's list runs";
    return played;
}

bool Riddle(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough({Click("Riddle", 0.5f), FinishMinigame("TRiddleGame", AnswerRiddle, 2)});
    TLocationG* c = Chapter(g);
    EXPECT_TRUE(c && !c->GetRiddleDoor()->mActive) << "the doors are dead";
    return played && c;
}

bool Wheel(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough({Drop("Crank", "Slot"), Click("Button", 5)});
    TLocationG* c = Chapter(g);
    EXPECT_TRUE(c && !c->GetBirdSlot()->mLocked && !c->GetWheelButton()->mActive) << "the slots are open";
    return played && c;
}

// Half of the cenote's list, clicked find by find ([from, to) of its rows),
// the clicks further apart than the list's misclick window; a trophy's
// pop-up that shows meanwhile is closed first, as its catcher holds the clicks.
bool ListPart(ChapterDriver& driver, GameHarness& g, std::size_t from, std::size_t to) {
    TLocationG* c = Chapter(g);
    if (!c) return false;
    if (c->GetCurrentSubGame() != &c->GetG2() && !driver.Walkthrough({Walk("Cenote", 2.5f)})) return false;
    for (std::size_t i = from; i < to; ++i)
        if (!CloseTrophyPopup(g, 0) || !driver.Walkthrough({Pick(TLocationG::kListItems[i].name, 2.5f)})) return false;
    return true;
}

bool ListFirstHalf(ChapterDriver& driver, GameHarness& g) { return ListPart(driver, g, 0, 5); }

// A list found without a hint may earn trophies: their pop-ups (the first
// with the trophy tutorial, which holds every click but the trophy button's)
// closed as a player closes them.
bool ListSecondHalf(ChapterDriver& driver, GameHarness& g) {
    const bool played = ListPart(driver, g, 5, TLocationG::kListRows) && driver.Walkthrough({Wait(3)}) &&
                        CloseQueuedTrophyPopups(g);
    TLocationG* c = Chapter(g);
    EXPECT_TRUE(c && c->IsHoCompleted()) << "the list is complete";
    return played && c;
}

bool Figures(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (!c) return false;
    // The bird tried in the spider's slot first, taken back by a click on it
    // where it sits, then put in its own.
    if (!driver.Walkthrough({Walk("DungeonDoor", 2.5f)}) || !CloseQueuedTrophyPopups(g)) return false;
    const bool played = driver.Walkthrough({ Drop("FigureBird", "SpiderSlot"),
                                            Click("FigureBird", 0.5f), Drop("FigureBird", "BirdSlot"),
                                            Drop("FigureSpider", "SpiderSlot"),
                                            Drop("FigureTurtle", "TurtleSlot", 0.5f)});
    EXPECT_EQ(c->GetFiguresPlaced(), 3);
    EXPECT_TRUE(MajorHintShown(*c));
    return played;
}

bool Rope(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (!c) return false;
    for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
    EXPECT_FALSE(MajorHintShown(*c)) << "the major-hint screen goes";
    g.Seconds(4);
    return driver.Walkthrough({Pick("Rope")});
}

// The lever taken, put on the rock and turned; the trace found by a click.
bool Lever(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough({Walk("Cenote", 2.5f), Pick("Lever"), Drop("Lever", "StoneTrigg"),
                                            Click("LeverOk", 1.5f), Click("G2Trace", 3), Dismiss(1)});
    TLocationG* c = Chapter(g);
    EXPECT_TRUE(c && c->IsStoneMoved() && c->IsTraceRevealed());
    return played && c;
}

bool Raft(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough({Drop("Rope", "PlanksTrigg", 1.5f), Click("RaftBorder", 3)});
    TLocationG* c = Chapter(g);
    EXPECT_TRUE(c && c->IsRaftOnWater());
    return played && c;
}

bool Statue(ChapterDriver& driver, GameHarness&) { return driver.Walkthrough({Click("Statute", 3)}); }

// The tunnel (a first click may only close the statue's bubble): the
// transition, until cutscene 5 is on top.
bool Tunnel(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (!c || !driver.Walkthrough({Click("Tunnel", 0.5f)})) return false;
    if (!c->IsHandOverStarted() && !driver.Walkthrough({Click("Tunnel", 0.1f)})) return false;
    return driver.WaitForCutscene();
}

// Cutscene 5 waited out until chapter H is on top; a game continued after a
// close during the cutscene shows it again, one back in the cenote takes the
// tunnel again.
bool Cutscene5(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (c && g.TopScreen() == c && !c->GetCutscene()) {
        if (!driver.Walkthrough({Click("Tunnel", 0.5f)})) return false;
        if (!c->IsHandOverStarted() && !driver.Walkthrough({Click("Tunnel", 0.1f)})) return false;
        if (!driver.WaitForCutscene()) return false;
    }
    return driver.Walkthrough({WaitOutCutscene(), WaitForScreen("TLocationH")});
}

}  // namespace

std::vector<WalkStage> ChapterGWalk() {
    return {{"G doors", Doors},       {"G riddle", Riddle},     {"G wheel", Wheel},   {"G list", ListFirstHalf},
            {"G list end", ListSecondHalf}, {"G figures", Figures}, {"G rope", Rope}, {"G lever", Lever},
            {"G raft", Raft},         {"G statue", Statue},     {"G tunnel", Tunnel}, {"G cutscene 5", Cutscene5}};
}


}  // namespace TestSupport
