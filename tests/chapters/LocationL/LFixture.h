#pragma once
// Helpers of chapter L's tests: the chapter continued from a profile seeded
// there, its objects and bar by name, items made from their definitions, the
// screens on the stack and the description bubble's text.
#include "chapters/LocationL/TLocationL.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationLTest {

using TestSupport::GameHarness;
using Tesmi::TLocationL;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;

inline TLocationL* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationL*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read and written.
inline TLocationL* WaitForChapter(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationL* chapter = Chapter(g);
        if (chapter && chapter->IsSetUp() && chapter->IsReady() && !chapter->IsLoadPending() &&
            !chapter->IsSavePending())
            return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter L was not set up";
    return nullptr;
}

inline TLocationL* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

// The profile seeded at chapter L, then Play continues there.
inline TLocationL* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationL::kClassName;
    return ContinueChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationL& c, const std::string& name) {
    for (const auto& object : c.GetL1().mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

inline std::vector<std::string> Bar(TLocationL& c) {
    std::vector<std::string> names;
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

inline bool Carries(TLocationL& c, const std::string& name) {
    const std::vector<std::string> bar = Bar(c);
    return std::find(bar.begin(), bar.end(), name) != bar.end() ||
           (c.GetHeldItem() && c.GetHeldItem()->GetName() == name);
}

inline bool Lies(TLocationL& c, const std::string& name) {
    for (const auto& object : c.GetL1().mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) return true;
    return false;
}

inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationL& c, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = c.CreateItemByName(def);
    EXPECT_TRUE(item) << def.name;
    return item;
}

// The held item used on the object as a drop does: the result, the hand afterwards.
inline Tesmi::eUseResult Use(Tesmi::ActiveObject& object, boost::shared_ptr<Tesmi::Item>& held) {
    if (object.mUseHandler.empty()) return Tesmi::eUseNone;
    const Tesmi::ActiveObject::UseHandler handler = object.mUseHandler;
    return handler(object, held);
}

// The object's click handler run as a click runs it: from a copy, which the handler may clear.
inline void Click(Tesmi::ActiveObject& object) {
    ASSERT_FALSE(object.mClickHandler.empty()) << object.GetName();
    const Tesmi::ActiveObject::ClickHandler handler = object.mClickHandler;
    handler(object);
}

// The text the description bubble shows; empty while it is hidden.
inline std::string Described(TLocationL& c) {
    const auto hint = c.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

template <class T>
int OnStack(GameHarness& g) {
    const auto& stack = g.App().GetScreenStack();
    return int(std::count_if(stack.begin(), stack.end(),
                             [](const auto& screen) { return dynamic_cast<T*>(screen.get()) != nullptr; }));
}

inline void WaitOutCutscenes(GameHarness& g) {
    for (int i = 0; i < 60 && OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Seconds(1);
}

}  // namespace LocationLTest
