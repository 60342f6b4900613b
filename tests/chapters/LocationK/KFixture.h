#pragma once
// Helpers of chapter K's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the figures put on the
// pedestals, the screens on the stack, the sounds playing, the shown
// bubble's text and the hints by id.
#include "chapters/LocationK/TLocationK.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationKTest {

using TestSupport::GameHarness;
using Tesmi::TLocationK;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationK* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationK*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read and written.
inline TLocationK* WaitForChapter(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationK* chapter = Chapter(g);
        if (chapter && chapter->IsSetUp() && chapter->IsReady() && !chapter->IsLoadPending() &&
            !chapter->IsSavePending())
            return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter K was not set up";
    return nullptr;
}

// Play continues whatever the profile holds.
inline TLocationK* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

// The profile seeded at chapter K, then Play continues there.
inline TLocationK* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationK::kClassName;
    return ContinueChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(Sub& sub, const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

// The items of that name lying in the sub-scene's own container.
inline std::vector<boost::shared_ptr<Tesmi::Item>> Lying(Sub& sub, const std::string& name) {
    std::vector<boost::shared_ptr<Tesmi::Item>> items;
    for (const auto& object : sub.mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) items.push_back(item);
    return items;
}

// The names of the items in the bar, stack by stack.
inline std::vector<std::string> Bar(TLocationK& c) {
    std::vector<std::string> names;
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

inline bool Carries(TLocationK& c, const std::string& name) {
    const std::vector<std::string> bar = Bar(c);
    return std::find(bar.begin(), bar.end(), name) != bar.end() ||
           (c.GetHeldItem() && c.GetHeldItem()->GetName() == name);
}

// An item made from its definition in K1, as the player brings it from there.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationK& c, const Tesmi::sItemDef& def) {
    Sub* const shown = c.GetCurrentSubGame();
    c.SetCurrentSubGame(&c.GetK1());
    boost::shared_ptr<Tesmi::Item> item = c.CreateItemByName(def);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << def.name;
    return item;
}

inline const Tesmi::sItemDef& Figure(const std::string& name) {
    for (const Tesmi::sItemDef& def : TLocationK::kFigures)
        if (def.name == name) return def;
    return TLocationK::kFigures[4];
}

// The figure dropped on pedestal n (1 to 4) as a drop does: the result, and
// the item handed back (a swapped figure, or the refused one).
inline std::pair<Tesmi::eUseResult, boost::shared_ptr<Tesmi::Item>> Put(TLocationK& c, const std::string& figure,
                                                                         int n) {
    boost::shared_ptr<Tesmi::Item> held = MakeItem(c, Figure(figure));
    const auto& pedestal = c.GetPedestal(n - 1);
    if (!held || !pedestal) return {Tesmi::eUseNone, held};
    const Tesmi::eUseResult result = pedestal->OnUseItem(held);
    return {result, held};
}

// Each figure on its own pedestal.
inline void PlaceAllFigures(TLocationK& c) {
    for (int n = 1; n <= 4; ++n) Put(c, TLocationK::kPedestalFigures[n - 1], n);
}

// Whether the chapter keeps the sound of that id playing.
inline bool Playing(GameHarness& g, TLocationK& c, const std::string& id) {
    const int sound = g.App().GetResourceManager()->FindSoundId(id);
    for (const auto& playing : c.GetPlayingSounds())
        if (playing.mSoundId == sound) return true;
    return false;
}

// The text id the description bubble shows; empty while it is hidden.
inline std::string Described(TLocationK& c) {
    const auto hint = c.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The game screens of type T on the application's stack.
template <class T>
int OnStack(GameHarness& g) {
    const auto& stack = g.App().GetScreenStack();
    return int(std::count_if(stack.begin(), stack.end(),
                             [](const auto& screen) { return dynamic_cast<T*>(screen.get()) != nullptr; }));
}

inline boost::shared_ptr<Hint> HintById(TLocationK& c, int id) {
    for (int i = 0; i < c.GetHintCount(); ++i)
        if (c.GetHint(i) && c.GetHint(i)->mId == id) return c.GetHint(i);
    return nullptr;
}

inline bool Discovered(GameHarness& g, const std::string& code) {
    const Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
    if (!notebook) return false;
    for (const auto& location : notebook->GetLocations())
        if (location.mCode == code) return location.mDiscovered;
    return false;
}

inline void CloseBubbles(GameHarness& g, TLocationK& c) {
    for (int i = 0; i < 5 && (c.IsMessageShown() || c.IsDescriptionShown()); ++i) {
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

// The object's click handler run as a click runs it: from a copy, which the
// handler may clear.
inline void Click(Tesmi::ActiveObject& object) {
    ASSERT_FALSE(object.mClickHandler.empty()) << object.GetName();
    const Tesmi::ActiveObject::ClickHandler handler = object.mClickHandler;
    handler(object);
}

inline void LeaveMinigame(GameHarness& g) {
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    g.Seconds(1);
    g.Wait(4);
}

// The four figures placed, the lightning ended and its major-hint screen gone.
inline void EndLightning(GameHarness& g, TLocationK& c) {
    PlaceAllFigures(c);
    // The major-hint screen shows for its three seconds and fades.
    g.Seconds(6);
    CloseBubbles(g, c);
}

}  // namespace LocationKTest
