#pragma once
// Helpers of chapter H's tests: the chapter continued from a profile seeded
// there, its objects by hall and name, items made from its definitions,
// uses of held items on objects as the press over them does, clicks where a
// scene object is drawn, and the notebook's record of its halls.
#include "../LocationD/D23Fixture.h"
#include "chapters/LocationH/TLocationH.h"
#include "game/Inventory.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "shell/NotebookInfo.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Tesmi {

// The gem search's flags, set as the gate hall will set them.
struct TLocationHTestAccess {
    static void SetGemSearch(TLocationH& chapter, bool started, bool done) {
        chapter.mGemSearchStarted = started;
        chapter.mGemSearchDone = done;
    }
};

}  // namespace Tesmi

namespace LocationHTest {

using LocationD23Test::Object;
using TestSupport::ChapterDriver;
using TestSupport::Discovered;
using TestSupport::GameHarness;
using TestSupport::OnStack;
using Tesmi::TLocationH;

inline TLocationH* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationH>(g); }

// Frames until the chapter is set up and its saved game, if any, was read.
inline TLocationH* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationH>(g, false); }

// The profile seeded at chapter H, then Play continues there.
inline TLocationH* OpenChapter(ChapterDriver& driver, GameHarness& g) {
    if (!driver.ContinueAt(TLocationH::kClassName)) return nullptr;
    return WaitForChapter(g);
}

inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationH& chapter, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = chapter.CreateItemByName(def);
    EXPECT_TRUE(item) << def.name;
    return item;
}

// The item offered to the object as a drop over it does.
inline Tesmi::eUseResult UseOn(TLocationH& chapter, Tesmi::ActiveObject& object, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = MakeItem(chapter, def);
    return item ? object.OnUseItem(item) : Tesmi::eUseNone;
}

// A click at the middle of the object's button, where it is drawn.
inline void ClickOn(GameHarness& g, const Tesmi::BaseObject& object) {
    const auto button = object.GetButton();
    ASSERT_TRUE(button) << object.GetName();
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    g.ClickAt(float(at.mX) + float(button->mWidth) / 2, float(at.mY) + float(button->mHeight) / 2);
}

// On the cursor, in the bar or flying into it.
inline bool Carried(TLocationH& chapter, const std::string& name) {
    if (chapter.GetHeldItem() && chapter.GetHeldItem()->GetName() == name) return true;
    const auto& bar = chapter.GetInventory();
    if (!bar) return false;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetName() == name) return true;
    for (const auto& flying : bar->GetFloating())
        if (flying.mItem && flying.mItem->GetName() == name) return true;
    return false;
}

// The description bubble's text while it shows.
inline std::string Description(TLocationH& chapter) { return TestSupport::Described(chapter); }

inline std::string H1Text(TLocationH& chapter, const char* key) { return chapter.GetH1().mScene->GetVarString(key, ""); }

// Into H2 by the thick stalactites, once they are down.
inline void EnterH2(GameHarness& g, TLocationH& c) {
    c.OnStalactitesCleared();
    g.ClickObject("ThickStal");
    g.Seconds(1);
    ASSERT_EQ(c.GetCurrentSubGame(), &c.GetH2());
}

}  // namespace LocationHTest
