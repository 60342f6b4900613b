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

// How far a hint effect may stand from the object's position.
constexpr float kHintReach = 40;

TLocationG* Chapter(const GameHarness& g) { return dynamic_cast<TLocationG*>(g.TopScreen()); }

// The hint effects (unnamed clips of "_root" holding a particle) of the current scene.
std::set<const Tesmi::Clip*> HintEffects(Tesmi::TakeUseGamesBase& screen) {
    std::set<const Tesmi::Clip*> effects;
    const auto* sub = screen.GetCurrentSubGame();
    const auto root = sub && sub->mScene ? sub->mScene->FindClip("_root") : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.insert(clip.get());
    }
    return effects;
}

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

void ExpectHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    auto* screen = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(g.Hud());
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    for (int i = 0; i < 5 && (screen->IsDescriptionShown() || screen->IsMessageShown()); ++i) {
        g.ClickAt(512, 150);
        g.Seconds(1);
    }
    ASSERT_FALSE(screen->IsDescriptionShown() || screen->IsMessageShown()) << "a text stays open";
    ASSERT_TRUE(screen->GetCurrentSubGame());
    boost::shared_ptr<Tesmi::ActiveObject> target;
    for (const auto& candidate : screen->GetCurrentSubGame()->mObjects)
        if (candidate && candidate->GetName() == object) target = candidate;
    ASSERT_TRUE(target) << "no object " << object << " where the chapter is";
    const Tesmi::TesmiVector2 at = target->GetTranslationAbsolute();
    const std::set<const Tesmi::Clip*> before = HintEffects(*screen);
    g.ClickHudButton("_root.Hint");
    std::ostringstream seen;
    bool near = false;
    for (const Tesmi::Clip* effect : HintEffects(*screen)) {
        if (before.count(effect)) continue;
        const Tesmi::TesmiVector2 e = effect->GetTranslationAbsolute();
        seen << " (" << e.x << ", " << e.y << ")";
        near = near || std::hypot(e.x - at.x, e.y - at.y) < kHintReach;
    }
    EXPECT_TRUE(near) << "the object at (" << at.x << ", " << at.y << "); new effects at" << seen.str();
    g.Wait(4);
}

}  // namespace TestSupport
