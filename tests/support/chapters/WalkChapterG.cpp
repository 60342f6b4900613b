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
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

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

bool Figures(ChapterDriver& driver, GameHarness& g) {
    TLocationG* c = Chapter(g);
    if (!c) return false;
    for (const Tesmi::sItemDef* figure : {&TLocationG::kFigureBird, &TLocationG::kFigureSpider,
                                          &TLocationG::kFigureTurtle}) {
        boost::shared_ptr<Tesmi::Item> item;
        EXPECT_TRUE(c->GiveItemByNameOut(*figure, item)) << figure->name;
    }
    g.Seconds(1);
    // The bird tried in the spider's slot first, then taken back to its own.
    const bool played = driver.Walkthrough({Drop("FigureBird", "SpiderSlot"), Click("SpiderSlot", 0.5f),
                                            Drop("FigureBird", "BirdSlot"), Drop("FigureSpider", "SpiderSlot"),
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

}  // namespace

std::vector<WalkStage> ChapterGDungeonWalk() {
    return {{"G doors", Doors}, {"G riddle", Riddle}, {"G wheel", Wheel}, {"G figures", Figures}, {"G rope", Rope}};
}


}  // namespace TestSupport
