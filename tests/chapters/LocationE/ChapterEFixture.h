#pragma once
// Helpers of chapter E's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the HUD's mode and the sounds
// started.
#include "chapters/LocationE/TLocationE.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/chapters/ChapterDSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LocationETest {

using TestSupport::GameHarness;
using Tesmi::TLocationE;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;

inline TLocationE* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationE*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up and its saved game, if any, was read and written.
inline TLocationE* WaitForChapter(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationE* chapter = Chapter(g);
        if (chapter && chapter->IsReady() && !chapter->IsLoadPending() && !chapter->IsSavePending()) return chapter;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter E was not set up";
    return nullptr;
}

// Play continues whatever the profile holds.
inline TLocationE* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

// The profile seeded at chapter E, then Play continues there.
inline TLocationE* OpenChapter(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationE::kClassName;
    return ContinueChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(Sub& sub, const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    return nullptr;
}

// The items lying in the sub-scene's own container.
inline std::vector<boost::shared_ptr<Tesmi::Item>> Lying(Sub& sub) {
    std::vector<boost::shared_ptr<Tesmi::Item>> items;
    for (const auto& object : sub.mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object)) items.push_back(item);
    return items;
}

inline boost::shared_ptr<Tesmi::Item> LyingItem(Sub& sub, const std::string& name) {
    for (const auto& item : Lying(sub))
        if (item->GetName() == name) return item;
    return nullptr;
}

// The names of the items in the bar, stack by stack.
inline std::vector<std::string> Bar(TLocationE& e) {
    std::vector<std::string> names;
    if (const auto& bar = e.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item) names.push_back(item->GetName());
    return names;
}

inline int HudMode(GameHarness& g) { return g.Hud() ? g.Hud()->GetMode() : -1; }

inline long WaterStarts(GameHarness& g) { return TestSupport::ChapterD::SoundCount(g, TLocationE::kWaterSound); }

// Goes to the sub-scene n (1..5) and lets the HUD's change finish.
inline void Goto(GameHarness& g, TLocationE& e, int n) {
    e.GotoSubScene(&e.GetSub(n));
    g.Seconds(2.5f);  // the HUD's change takes 2 s
}

inline void CloseMessages(GameHarness& g, TLocationE& e) {
    for (int i = 0; i < 5 && (e.IsMessageShown() || e.IsDescriptionShown()); ++i) {
        g.ClickAt(512, 150);
        g.Seconds(1);
    }
}

inline long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

}  // namespace LocationETest
