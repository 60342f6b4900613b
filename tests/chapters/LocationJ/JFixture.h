#pragma once
// Helpers of chapter J's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the screens on the stack, the
// shown bubble and the hints by id.
#include "chapters/LocationJ/TLocationJ.h"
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

namespace LocationJTest {

using TestSupport::GameHarness;
using Tesmi::TLocationJ;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationJ* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationJ*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read and written.
inline TLocationJ* WaitForChapter(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationJ* chapter = Chapter(g);
        if (chapter && chapter->IsSetUp() && chapter->IsReady() && !chapter->IsLoadPending() &&
            !chapter->IsSavePending())
            return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter J was not set up";
    return nullptr;
}

// Play continues whatever the profile holds.
inline TLocationJ* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

// The profile seeded at chapter J, then Play continues there.
inline TLocationJ* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationJ::kClassName;
    return ContinueChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationJ& c, const std::string& name) {
    for (const auto& object : c.GetJ1().mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

inline boost::shared_ptr<Tesmi::ActiveObject> Statue(TLocationJ& c, int n) {
    return Object(c, "J1Statute" + std::to_string(n));
}

// The items of that name lying in J1's own container.
inline int Lying(TLocationJ& c, const std::string& name) {
    int count = 0;
    for (const auto& object : c.GetJ1().mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) ++count;
    return count;
}

// The names of the items in the bar, stack by stack.
inline std::vector<std::string> Bar(TLocationJ& c) {
    std::vector<std::string> names;
    if (const auto& bar = c.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

// Piece k (1 to 10), or the Machete for 0, made from its definition in J1.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationJ& c, int piece) {
    Sub* const shown = c.GetCurrentSubGame();
    c.SetCurrentSubGame(&c.GetJ1());
    boost::shared_ptr<Tesmi::Item> item =
        c.CreateItemByName(piece == 0 ? TLocationJ::kMachete : TLocationJ::kPieceDefs[piece - 1]);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << piece;
    return item;
}

// The item offered to the object's use handler as a drop does; answers the
// result and whether the held reference is still there.
inline std::pair<Tesmi::eUseResult, bool> Offer(TLocationJ& c, Tesmi::ActiveObject& object, int piece) {
    boost::shared_ptr<Tesmi::Item> held = MakeItem(c, piece);
    const Tesmi::eUseResult result = held ? object.OnUseItem(held) : Tesmi::eUseNone;
    return {result, bool(held)};
}

// Every piece set into its statue, in the hints' order.
inline void SetAllPieces(TLocationJ& c, int upTo = 10) {
    const int statueOf[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    for (int k = 1; k <= upTo; ++k) {
        const auto statue = Statue(c, statueOf[k - 1]);
        ASSERT_TRUE(statue);
        EXPECT_EQ(Offer(c, *statue, k).first, Tesmi::eUseDone) << "piece " << k;
    }
}

// The text id the description bubble shows; empty while it is hidden.
inline std::string Described(TLocationJ& c) {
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

inline boost::shared_ptr<Hint> HintById(TLocationJ& c, int id) {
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

inline void CloseBubbles(GameHarness& g, TLocationJ& c) {
    for (int i = 0; i < 8 && (c.IsMessageShown() || c.IsDescriptionShown()); ++i) {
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

}  // namespace LocationJTest
