#include "support/chapters/WalkChapterD.h"
#include "support/ClickAim.h"

#include "chapters/LocationD/LocationDRules.h"
#include "chapters/LocationD/TLocationD.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/MinigameMoves.h"
#include "support/chapters/TrophyPopups.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>
#include "graphics/widgets/WidgetManager.h"
#include "shell/GameApp.h"

namespace TestSupport {

namespace {

using Tesmi::TLocationD;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;

TLocationD* Chapter(GameHarness& g) {
    auto* chapter = dynamic_cast<TLocationD*>(g.TopScreen());
    if (!chapter) ADD_FAILURE() << "chapter D is not on top";
    return chapter;
}

int SubNumber(TLocationD& d) {
    const Sub* current = d.GetCurrentSubGame();
    return current == &d.GetD1() ? 1 : current == &d.GetD2() ? 2 : current == &d.GetD3() ? 3 : 0;
}

// Clicks the centre of the object's button.
bool ClickCentre(GameHarness& g, const Tesmi::BaseObject& object) {
    const auto button = object.GetButton();
    if (!button) {
        ADD_FAILURE() << object.GetName() << " has no button";
        return false;
    }
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    ClickOn(g, *button, static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2,
              static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2, object.GetName());
    return true;
}

// An item of that name lying in the current sub-location and pickable.
boost::shared_ptr<Tesmi::Item> Lying(TLocationD& d, const std::string& name) {
    const Sub* sub = d.GetCurrentSubGame();
    if (!sub || !sub->mContainer) return nullptr;
    for (const auto& object : sub->mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name && item->mPickable && item->mActive &&
                item->GetState() == Tesmi::Item::kInScene)
                return item;
    return nullptr;
}

// What takes a click at the game point, for a failure's message.
std::string WhatIsAt(GameHarness& g, float x, float y) {
    g.GameToWindow(x, y);
    const Tesmi::Widget* widget =
        g.App().GetWidgetManager()->WidgetAtPoint(static_cast<int>(x), static_cast<int>(y), nullptr, nullptr);
    if (!widget) {
        const Tesmi::Widget* modal = g.App().GetWidgetManager()->mModalBase;
        const Tesmi::Widget* top = g.App().GetTopScreen();
        return std::string("no widget takes it; modal base ") + (modal ? typeid(*modal).name() : "none") +
               ", top screen " + (top ? typeid(*top).name() : "none");
    }
    std::ostringstream out;
    out << "a " << typeid(*widget).name() << " at (" << widget->mX << ", " << widget->mY << ") of " << widget->mWidth
        << " x " << widget->mHeight;
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i)
        if (const Tesmi::BaseObject* object = Tesmi::GetBaseObject(i))
            if (object->GetButton().get() == widget) out << ", the button of " << object->GetName();
    return out.str();
}

// Items of that name in the bar, landed there.
int InBar(TLocationD& d, const std::string& name) {
    int count = 0;
    if (const auto& bar = d.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item && item->GetName() == name) ++count;
    return count;
}

// Waits until the chapter shows no text bubble: a description goes by
// itself, a message box (the observation tutorial's) by a click on it. A
// trophy's pop-up, which pauses the chapter and takes the clicks, is closed,
// and one earned by the last move is waited for once the chapter is quiet.
void CloseTexts(GameHarness& g) {
    for (int i = 0; i < 300; ++i) {
        TLocationD* d = dynamic_cast<TLocationD*>(g.TopScreen());
        if (!d) return;
        if (g.Hud() && g.Hud()->IsTrophyPopupShown()) {
            if (!CloseTrophyPopup(g, 0)) return;
            continue;
        }
        // The observation tutorial points at the skeleton and takes no other click.
        if (d->IsTutorialOffered() && !Tesmi::GamesBase::IsGameCompleted("ObservationTutorial") &&
            d->GetCurrentSubGame() == &d->GetD2()) {
            g.ClickObject("Skeleton");
            g.Seconds(1);
            continue;
        }
        const auto message = d->GetMessageHint();
        const bool messageShown = message && message->IsShowing();
        if (!messageShown && !d->IsDescriptionShown()) {
            const std::size_t queued = Tesmi::GamesBase::GetTrophyQueue().size();
            if (queued == 0 || !CloseQueuedTrophyPopups(g)) return;
            // A closed pop-up may have left a bubble behind.
            if (Tesmi::GamesBase::GetTrophyQueue().size() == queued) return;
            continue;
        }
        if (messageShown && i % 10 == 0) g.ClickAt(512, 150);
        g.Wait(0.1f);
    }
}

// A screen-wide catcher over the bar (a hint's or a message's) closes its
// bubble on a click, as a player clicks it away.
void ClearTheWay(GameHarness& g, TLocationD& d) {
    for (int i = 0; i < 20; ++i) {
        const auto& bar = d.GetInventory();
        if (!bar) return;
        float x = bar->CellCentre(0).x, y = bar->CellCentre(0).y;
        g.GameToWindow(x, y);
        const Tesmi::Widget* widget =
            g.App().GetWidgetManager()->WidgetAtPoint(static_cast<int>(x), static_cast<int>(y), nullptr, nullptr);
        if (!widget || widget->mWidth < 1000) return;
        g.ClickAt(512, 740);
        g.Seconds(0.5f);
    }
}

// The item on the cursor back to the bar, as the right button puts it.
void PutAway(GameHarness& g) {
    TLocationD* d = dynamic_cast<TLocationD*>(g.TopScreen());
    if (!d || !d->GetHeldItem()) return;
    g.RightClickAt(512, 300);
    g.Seconds(0.5f);
}

// Takes an item of that name out of the bar and drops it on the object: the
// press over the object uses it there.
bool DropFromBar(GameHarness& g, const std::string& name, const std::string& onto, float seconds = 1.5f) {
    SCOPED_TRACE("drop " + name + " on " + onto);
    TLocationD* d = Chapter(g);
    if (!d) return false;
    PutAway(g);
    CloseTexts(g);
    // The first item of a stack lies in the middle of its cell.
    ClearTheWay(g, *d);
    int stack = 0;
    const auto& bar = d->GetInventory();
    while (bar && stack < Tesmi::Inventory::kStackCount &&
           !(!bar->GetGroup(stack).mItems.empty() && bar->GetGroup(stack).mItems.front() &&
             bar->GetGroup(stack).mItems.front()->GetName() == name))
        ++stack;
    if (!bar || stack == Tesmi::Inventory::kStackCount) {
        ADD_FAILURE() << "no " << name << " in the bar";
        return false;
    }
    const Tesmi::TesmiVector2 cell = bar->CellCentre(stack);
    ClickOn(g, *bar->GetGroup(stack).mItems.front()->GetButton(), cell.x, cell.y, name + " in the bar");
    g.Frames(1);
    if (!d->GetHeldItem() || d->GetHeldItem()->GetName() != name) {
        std::ostringstream stackText;
        for (const auto& it : bar->GetGroup(stack).mItems)
            stackText << " [" << it->mActive << it->mVisible << " " << it->GetButton()->mVisible
                      << it->GetButton()->GetHitWhenHidden() << it->GetButton()->mDisabled << " at "
                      << it->GetButton()->GetAbsolutePosition().mX << "," << it->GetButton()->GetAbsolutePosition().mY
                      << "]";
        ADD_FAILURE() << name << " is not on the cursor after a click at (" << cell.x << ", " << cell.y << "): "
                      << WhatIsAt(g, cell.x, cell.y) << "; stack" << stackText.str() << " restricted "
                      << g.App().GetWidgetManager()->mMouseRestricted << " description " << d->IsDescriptionShown()
                      << " held " << (d->GetHeldItem() ? d->GetHeldItem()->GetName() : "");
        return false;
    }
    float x = 0, y = 0;
    if (!g.ObjectCentre(onto, x, y)) return false;
    ClickOn(g, *Tesmi::FindBaseObject(onto.c_str()).Get()->GetButton(), x, y, onto);
    g.Seconds(seconds);
    return true;
}

// Clicks every lying item of that name (each flies to the bar).
bool PickAll(GameHarness& g, const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
        TLocationD* d = Chapter(g);
        if (!d) return false;
        const auto item = Lying(*d, name);
        if (!item) {
            ADD_FAILURE() << "no " << name << " lying to pick (" << i << " picked)";
            return false;
        }
        if (!ClickCentre(g, *item)) return false;
        g.Seconds(1.5f);
        if (item->GetState() == Tesmi::Item::kInScene) {
            const auto at = item->GetTranslationAbsolute();
            ADD_FAILURE() << "the click did not pick " << name << " " << i + 1 << " at (" << at.x << ", " << at.y
                          << "): " << WhatIsAt(g, at.x, at.y) << " active " << item->mActive << " enabled "
                          << item->mEnabled << " visible " << item->mVisible << " button "
                          << (item->GetButton() ? "yes" : "no") << " parent "
                          << (item->GetButton() && item->GetButton()->GetParent() ? "yes" : "no") << " disabled "
                          << (item->GetButton() && item->GetButton()->mDisabled) << " pos "
                          << (item->GetButton() ? item->GetButton()->GetAbsolutePosition().mX : -1) << ","
                          << (item->GetButton() ? item->GetButton()->GetAbsolutePosition().mY : -1) << " size "
                          << (item->GetButton() ? item->GetButton()->mWidth : -1) << " hit rect "
                          << item->GetButton()->mHitRect.mX << "," << item->GetButton()->mHitRect.mY << " "
                          << item->GetButton()->mHitRect.mWidth << "x" << item->GetButton()->mHitRect.mHeight
                          << " hit map " << item->GetButton()->mUseHitMap << " takes mouse "
                          << item->GetButton()->mTakesMouse << " wvisible " << item->GetButton()->mVisible
                          << " hit hidden " << item->GetButton()->GetHitWhenHidden() << " parent"
                          << " type "
                          << typeid(*item->GetButton()->GetParent()).name() << " flags "
                          << item->GetButton()->mFlagsAdd << "/" << item->GetButton()->mFlagsRemove;
            return false;
        }
    }
    return true;
}

// Waits until the bar holds that many of the item (flights land, spawned items fly in).
bool WaitForBar(GameHarness& g, const std::string& name, int count, float seconds = 10) {
    for (float waited = 0; waited < seconds; waited += 0.1f) {
        TLocationD* d = Chapter(g);
        if (d && InBar(*d, name) >= count) return true;
        g.Seconds(0.1f);
    }
    TLocationD* d = Chapter(g);
    ADD_FAILURE() << "the bar holds " << (d ? InBar(*d, name) : -1) << " " << name << ", not " << count;
    return false;
}

// Walks by the arrows to sub-location 1, 2 or 3: back to the fire first when elsewhere.
bool GoTo(ChapterDriver& driver, GameHarness& g, int target) {
    static const char* const kBack[] = {"", "", "D2GotoD1", "D3GotoD1"};
    static const char* const kOn[] = {"", "", "D1GotoD2", "D1GotoD3"};
    g.Seconds(1);
    CloseTexts(g);
    for (int hop = 0; hop < 2; ++hop) {
        TLocationD* d = Chapter(g);
        if (!d) return false;
        const int at = SubNumber(*d);
        if (at == target) return true;
        const char* arrow = at != 1 ? kBack[at] : kOn[target];
        PutAway(g);
        if (!driver.Walkthrough({Walk(arrow, 1.5f)})) return false;
        CloseTexts(g);
        if (SubNumber(*d) == at) {
            ADD_FAILURE() << "clicking " << arrow << " left the chapter in D" << at << " holding "
                          << (d->GetHeldItem() ? d->GetHeldItem()->GetName() : "nothing");
            return false;
        }
    }
    TLocationD* d = Chapter(g);
    return d && SubNumber(*d) == target;
}

// A minigame opened by the chapter, won by its moves.
ChapterStep WinMinigame(const std::string& screen, std::function<void(GameHarness&)> moves) {
    return FinishMinigame(screen, std::move(moves), 2);
}

// The search's buttons by the list's order.
std::vector<std::string> ButtonsInListOrder() {
    std::vector<std::string> names;
    for (int n : Tesmi::LocationDRules::kButtonListOrder) names.push_back("Button" + std::to_string(n));
    return names;
}

// Presses the search's buttons still to find, up to `count` of them.
bool PressButtons(GameHarness& g, int count) {
    for (const std::string& name : ButtonsInListOrder()) {
        if (count == 0) break;
        TLocationD* d = Chapter(g);
        if (!d) return false;
        boost::shared_ptr<Tesmi::ActiveObject> button;
        for (const auto& object : d->GetD3().mObjects)
            if (object && object->GetName() == name) button = object;
        if (!button) {
            ADD_FAILURE() << "no " << name << " in D3";
            return false;
        }
        if (!button->mActive) continue;
        CloseTexts(g);
        if (!ClickCentre(g, *button)) return false;
        g.Seconds(0.7f);
        if (button->mActive) {
            ADD_FAILURE() << name << " was not pressed";
            return false;
        }
        --count;
    }
    return true;
}

bool Fire(ChapterDriver& driver, GameHarness& g) {
    // Trophies earned just before the chapter (the board's on its last move)
    // announce themselves once it is quiet; the first trophy's tutorial takes
    // no click but the trophy button's, so it is over before the bar is used.
    if (!GoTo(driver, g, 1) || !CloseQueuedTrophyPopups(g, 30) || !PickAll(g, "Ruby", 3) ||
        !WaitForBar(g, "Ruby", 3))
        return false;
    // The rubies turn black in 3 s; the machete takes each out.
    if (!DropFromBar(g, "Ruby", "Fire1") || !DropFromBar(g, "Ruby", "Fire2") || !DropFromBar(g, "Ruby", "Fire3", 3.5f))
        return false;
    for (const char* slot : {"Fire1", "Fire2", "Fire3"})
        if (!DropFromBar(g, "Machete", slot)) return false;
    PutAway(g);
    return WaitForBar(g, "BlackRuby", 3);
}

bool Masks(ChapterDriver& driver, GameHarness& g) {
    // The cubbies take clicks once the doors have opened.
    return GoTo(driver, g, 2) && DropFromBar(g, "BlackRuby", "Face4") && DropFromBar(g, "BlackRuby", "Face2") &&
           DropFromBar(g, "BlackRuby", "Face2", 5);
}

bool Riddle(ChapterDriver& driver, GameHarness& g) {
    TLocationD* d = Chapter(g);
    const int wheels = d ? InBar(*d, "Wheel") : 0;
    return GoTo(driver, g, 2) && driver.Walkthrough({Click("Cuby1", 0.5f), WinMinigame("TRiddleGame", WinRiddleByMoves)}) &&
           driver.WaitForTopScreen(TLocationD::kClassName) && WaitForBar(g, "Wheel", wheels + 1);
}

bool Pairs(ChapterDriver& driver, GameHarness& g) {
    TLocationD* d = Chapter(g);
    const int wheels = d ? InBar(*d, "Wheel") : 0;
    return GoTo(driver, g, 2) && driver.Walkthrough({Click("Cuby2", 0.5f), WinMinigame("TwoMatchingMinigame", WinPairsByMoves)}) &&
           driver.WaitForTopScreen(TLocationD::kClassName) && WaitForBar(g, "Wheel", wheels + 1);
}

bool SearchBegins(ChapterDriver& driver, GameHarness& g) {
    // The HUD changes to the list before the buttons are pressed.
    if (!GoTo(driver, g, 3) || !driver.Walkthrough({Click("Cubby", 3)})) return false;
    return PressButtons(g, 5);
}

bool SearchEnds(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3)) return false;
    g.Seconds(3);
    if (!PressButtons(g, Tesmi::LocationDRules::kButtonCount)) return false;
    if (!CloseTrophyPopup(g, 10)) return false;
    // The cubby's doors rise for 2 s; then the wheel in it is taken.
    g.Seconds(2.5f);
    TLocationD* d = Chapter(g);
    const int wheels = d ? InBar(*d, "Wheel") : 0;
    if (!PickAll(g, "Wheel", 1) || !WaitForBar(g, "Wheel", wheels + 1)) return false;
    // The third wheel's critical moment passes by itself.
    g.Wait(8);
    return true;
}

bool Wheels(ChapterDriver& driver, GameHarness& g) {
    return GoTo(driver, g, 1) && DropFromBar(g, "Wheel", "Axis2") && DropFromBar(g, "Wheel", "Axis3") &&
           DropFromBar(g, "Wheel", "Axis4", 2);
}

bool WheelsGame(ChapterDriver& driver, GameHarness& g) {
    // The gate rises once the game is won; a trophy the win earns is announced meanwhile.
    return GoTo(driver, g, 1) &&
           driver.Walkthrough({Click("Table", 0.5f), WinMinigame("TMinigameWheels2D", WinWheelsByMoves)}) &&
           driver.WaitForTopScreen(TLocationD::kClassName) && (g.Wait(TLocationD::kGateTime + 1), true) &&
           CloseQueuedTrophyPopups(g);
}

bool Exit(ChapterDriver& driver, GameHarness& g) {
    // The exit first shows the trace on the gate's frame, then leads on to cutscene 3.
    return GoTo(driver, g, 1) && driver.Walkthrough({Click("Exit", 1)}) && driver.WaitForCutscene();
}

// Cutscene 3 waited out: chapter E on top. A game closed during the
// cutscene continues in the chapter as the cutscene covered it, the trace
// found: the exit leads on again.
bool Cutscene3(ChapterDriver& driver, GameHarness& g) {
    if (dynamic_cast<TLocationD*>(g.App().GetTopScreen()) &&
        !(GoTo(driver, g, 1) && driver.Walkthrough({Click("Exit", 1)}) && driver.WaitForCutscene()))
        return false;
    return driver.Walkthrough({WaitOutCutscene(), WaitForScreen(TLocationD::kNextLocation)});
}

}  // namespace

std::vector<WalkStage> ChapterDWalk() {
    return {{"D fire", Fire},
            {"D masks", Masks},
            {"D riddle", Riddle},
            {"D pairs", Pairs},
            {"D search begins", SearchBegins},
            {"D search ends", SearchEnds},
            {"D wheels", Wheels},
            {"D wheels game", WheelsGame},
            {"D exit", Exit},
            {"D cutscene 3", Cutscene3}};
}

std::string ChapterDSavedFields(Tesmi::GamesBase& screen) {
    auto* d = dynamic_cast<TLocationD*>(&screen);
    if (!d) return {};
    std::ostringstream out;
    out << "wheelsGame=" << d->IsWheelsGameReady() << " trace=" << d->IsScratchTraceFound()
        << " gate=" << d->IsGateOpen() << " leaving=" << d->IsLeaving() << " black=" << d->GetBlackRubiesTaken()
        << " axes=" << d->GetWheelsOnAxes() << " buttons=" << d->GetButtonsPressed()
        << " pickups=" << d->GetWheelPickups();
    return out.str();
}

}  // namespace TestSupport
