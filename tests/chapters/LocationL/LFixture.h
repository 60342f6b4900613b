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
#include "support/chapters/ChapterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationLTest {

using TestSupport::GameHarness;
using TestSupport::Bar;
using TestSupport::Carries;
using TestSupport::Click;
using TestSupport::Described;
using TestSupport::OnStack;
using Tesmi::TLocationL;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;

inline TLocationL* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationL>(g); }
inline TLocationL* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationL>(g); }
inline TLocationL* ContinueChapter(GameHarness& g) { return TestSupport::ContinueChapter<TLocationL>(g); }
inline TLocationL* OpenChapter(GameHarness& g) { return TestSupport::OpenChapter<TLocationL>(g); }

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationL& c, const std::string& name) {
    return TestSupport::Object(c.GetL1(), name);
}

inline bool Lies(TLocationL& c, const std::string& name) { return !TestSupport::LyingItems(c.GetL1(), name).empty(); }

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

inline void WaitOutCutscenes(GameHarness& g) {
    for (int i = 0; i < 60 && OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Seconds(1);
}

}  // namespace LocationLTest
