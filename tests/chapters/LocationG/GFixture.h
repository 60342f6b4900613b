#pragma once
// Helpers of chapter G's tests: the chapter continued from a profile seeded
// there, its objects by name, items made from its definitions, uses of held
// items on objects as the press over them does, and the notebook's record of
// its sub-locations.
#include "../LocationD/D23Fixture.h"
#include "chapters/LocationG/TLocationG.h"
#include "game/ItemSlot.h"
#include "shell/NotebookInfo.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationGTest {

using LocationD23Test::Object;
using TestSupport::ChapterDriver;
using TestSupport::Discovered;
using TestSupport::GameHarness;
using Tesmi::TLocationG;

inline TLocationG* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationG>(g); }

// Frames until the chapter is set up and its saved game, if any, was read.
inline TLocationG* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationG>(g, false); }

// The profile seeded at chapter G (with the riddle's tutorial seen), then Play continues there.
inline TLocationG* OpenChapter(ChapterDriver& driver, GameHarness& g) {
    if (!driver.ContinueAt(TLocationG::kClassName)) return nullptr;
    Tesmi::GamesBase::AddCompletedGame("AncientChest");
    return WaitForChapter(g);
}

// The chapter's message closed by a click, as a player closes it: a click
// anywhere closes it, and the top left corner holds no object.
inline void CloseMessage(GameHarness& g) {
    TLocationG* chapter = Chapter(g);
    for (int i = 0; i < 5 && chapter && chapter->IsMessageShown(); ++i) {
        g.ClickAt(8, 8);
        g.Seconds(0.5f);
    }
    EXPECT_FALSE(chapter && chapter->IsMessageShown()) << "the message stays";
}

inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationG& chapter, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = chapter.CreateItemByName(def);
    EXPECT_TRUE(item) << def.name;
    return item;
}

// The item offered to the object as a drop over it does: the object's own
// handler, and for a slot its put.
inline Tesmi::eUseResult UseOn(TLocationG& chapter, Tesmi::ActiveObject& object, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = MakeItem(chapter, def);
    return item ? object.OnUseItem(item) : Tesmi::eUseNone;
}

// The description bubble's text while it shows.
inline std::string Description(TLocationG& chapter) { return TestSupport::Described(chapter); }

}  // namespace LocationGTest
