#pragma once
// What the tests of every chapter ask of a running chapter: the chapter's
// screen on the stack, waited for until it is set up; Play continuing at a
// profile seeded there; the bar, the hand, the bubbles and the hints by id;
// the notebook's record of sub-locations; handlers run as a click runs them.
// Each chapter's fixture names its own class once:
//
//   inline TLocationI* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationI>(g); }
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TestSupport {

template <class Chapter>
Chapter* FindChapter(const GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<Chapter*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read
// (and, with `written`, written again).
template <class Chapter>
Chapter* WaitForChapter(GameHarness& g, bool written = true) {
    for (int i = 0; i < 900; ++i) {
        Chapter* chapter = FindChapter<Chapter>(g);
        if (chapter && chapter->IsSetUp() && chapter->IsReady() && !chapter->IsLoadPending() &&
            !(written && chapter->IsSavePending()))
            return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << Chapter::kClassName << " was not set up";
    return nullptr;
}

// Play continues whatever the profile holds.
template <class Chapter>
Chapter* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter<Chapter>(g);
}

// The profile seeded at the chapter, then Play continues there.
template <class Chapter>
Chapter* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = Chapter::kClassName;
    return ContinueChapter<Chapter>(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(const Tesmi::TakeUseGamesBase::sSubGame& sub,
                                                     const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

// The items of that name lying in the sub-scene's own container.
inline std::vector<boost::shared_ptr<Tesmi::Item>> LyingItems(const Tesmi::TakeUseGamesBase::sSubGame& sub,
                                                               const std::string& name) {
    std::vector<boost::shared_ptr<Tesmi::Item>> items;
    for (const auto& object : sub.mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) items.push_back(item);
    return items;
}

// The names of the items in the bar, stack by stack.
inline std::vector<std::string> Bar(Tesmi::TakeUseGamesBase& c) {
    std::vector<std::string> names;
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

// In the bar or on the cursor.
inline bool Carries(Tesmi::TakeUseGamesBase& c, const std::string& name) {
    const std::vector<std::string> bar = Bar(c);
    return std::find(bar.begin(), bar.end(), name) != bar.end() ||
           (c.GetHeldItem() && c.GetHeldItem()->GetName() == name);
}

// The text id the description bubble shows; empty while it is hidden.
inline std::string Described(Tesmi::GamesBase& c) {
    const auto hint = c.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The game screens of type T on the application's stack.
template <class T>
int OnStack(const GameHarness& g) {
    const auto& stack = g.App().GetScreenStack();
    return int(std::count_if(stack.begin(), stack.end(),
                             [](const auto& screen) { return dynamic_cast<T*>(screen.get()) != nullptr; }));
}

inline boost::shared_ptr<Tesmi::TakeUseGamesBase::cHintBase> HintById(Tesmi::TakeUseGamesBase& c, int id) {
    for (int i = 0; i < c.GetHintCount(); ++i)
        if (c.GetHint(i) && c.GetHint(i)->mId == id) return c.GetHint(i);
    return nullptr;
}

inline bool Discovered(const GameHarness& g, const std::string& code) {
    const Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
    if (!notebook) return false;
    for (const auto& location : notebook->GetLocations())
        if (location.mCode == code) return location.mDiscovered;
    return false;
}

// Messages and descriptions closed by clicks in the top left corner, which
// holds no object, as a player closes them.
inline void CloseBubbles(GameHarness& g, Tesmi::GamesBase& c, int clicks = 5) {
    for (int i = 0; i < clicks && (c.IsMessageShown() || c.IsDescriptionShown()); ++i) {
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

// A game continued at `location` until its screen is ready, then closed: the
// saved game that location leaves behind.
inline void LeaveSaveAt(GameHarness& game, const std::string& location) {
    game.Run([&](GameHarness& g) {
        g.Profile()->msCurLocation = location;
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        for (int i = 0; i < 900 && !(g.TopScreen() && g.TopScreen()->IsReady()); ++i) g.Frames(1);
        g.Seconds(1);
        g.CloseWindow();
    });
}

}  // namespace TestSupport
