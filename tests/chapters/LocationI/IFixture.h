#pragma once
// Helpers of chapter I's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the minigame screens on the
// stack, the shown bubble's text and the hints by id.
#include "chapters/LocationI/TLocationI.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationITest {

using TestSupport::GameHarness;
using Tesmi::TLocationI;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationI* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationI*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read and written.
inline TLocationI* WaitForChapter(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationI* chapter = Chapter(g);
        if (chapter && chapter->IsSetUp() && chapter->IsReady() && !chapter->IsLoadPending() &&
            !chapter->IsSavePending())
            return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter I was not set up";
    return nullptr;
}

// Play continues whatever the profile holds.
inline TLocationI* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

// The profile seeded at chapter I, then Play continues there.
inline TLocationI* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationI::kClassName;
    return ContinueChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(Sub& sub, const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

// The items of that name lying in the sub-scene's own container.
inline int Lying(Sub& sub, const std::string& name) {
    int count = 0;
    for (const auto& object : sub.mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) ++count;
    return count;
}

// The names of the items in the bar, stack by stack.
inline std::vector<std::string> Bar(TLocationI& c) {
    std::vector<std::string> names;
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

inline bool Carries(TLocationI& c, const std::string& name) {
    const std::vector<std::string> bar = Bar(c);
    return std::find(bar.begin(), bar.end(), name) != bar.end() ||
           (c.GetHeldItem() && c.GetHeldItem()->GetName() == name);
}

// An item made from its definition in the scene that holds it (the Machete
// and the boards in I1, the plank in I2, the stone in I3), as the player
// brings it from there.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationI& c, const Tesmi::sItemDef& def) {
    Sub* const shown = c.GetCurrentSubGame();
    Sub& from = def.name == TLocationI::kLongPlank.name ? c.GetI2()
                : def.name == TLocationI::kStones[0].name ? c.GetI3()
                                                          : c.GetI1();
    c.SetCurrentSubGame(&from);
    boost::shared_ptr<Tesmi::Item> item = c.CreateItemByName(def);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << def.name;
    return item;
}

// The text id the description bubble shows; empty while it is hidden.
inline std::string Described(TLocationI& c) {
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

inline boost::shared_ptr<Hint> HintById(TLocationI& c, int id) {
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

inline void CloseBubbles(GameHarness& g, TLocationI& c) {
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

}  // namespace LocationITest
