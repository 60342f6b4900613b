#pragma once
// Steps of chapter G's cenote for its tests: the entry with its message
// closed, the list's finds clicked, the lever, stone and rope that build the
// raft, and what the raft on the water looks like.
#include "GFixture.h"

#include "animation/TFaderInf.h"
#include "animation/TWaver.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"

namespace LocationGTest {

// Into the cenote by its doors; its first message closed; the list running.
inline bool EnterCenote(GameHarness& g, TLocationG& c) {
    if (c.GetCurrentSubGame() != &c.GetG2()) {
        g.ClickObject("Cenote");
        g.Seconds(0.5f);
    }
    CloseMessage(g);
    g.Seconds(2);
    EXPECT_EQ(c.GetCurrentSubGame(), &c.GetG2());
    EXPECT_TRUE(c.GetList() && c.GetList()->IsRunning() && c.GetList()->IsActive()) << "the list runs";
    return c.GetList() && c.GetList()->IsActive();
}

// Every find of the list clicked but the last, the clicks more than the
// list's misclick window apart.
inline void FindAllButOne(GameHarness& g, TLocationG&) {
    for (std::size_t i = 0; i + 1 < TLocationG::kListItems.size(); ++i) {
        g.ClickObject(TLocationG::kListItems[i].name);
        g.Seconds(2.5f);
    }
}

// An item as the dungeon makes it (the items the player brings into the
// cenote are the dungeon's), offered to a cenote object as a drop does.
inline Tesmi::sHoItemInfo Info(TLocationG& c, const Tesmi::sItemDef& def) {
    Tesmi::sHoItemInfo info;
    const Tesmi::sHoItemInfo defaults;
    c.GetG1().mScene->GetInventoryItemDesc(def.def.c_str(), info, defaults);
    info.name = def.name;
    info.type = def.type;
    return info;
}

inline Tesmi::eUseResult UseOnG2(TLocationG& c, Tesmi::ActiveObject& object, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = c.CreateItem(Info(c, def), nullptr);
    EXPECT_TRUE(item) << def.name;
    return item ? object.OnUseItem(item) : Tesmi::eUseNone;
}

inline bool CarriesFigure(TLocationG& c, const Tesmi::sItemDef& figure) {
    if (c.GetHeldItem() && c.GetHeldItem()->GetName() == figure.name) return true;
    const auto& bar = c.GetInventory();
    for (int stack = 0; bar && stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetName() == figure.name) return true;
    for (const auto& flying : bar ? bar->GetFloating() : std::vector<Tesmi::Inventory::sFloating>{})
        if (flying.mItem && flying.mItem->GetName() == figure.name) return true;
    return false;
}

// In the cenote: the lever on the rock, the lever turned, the rope on the
// planks; the raft is then ready to be pushed onto the water.
inline void BuildRaft(GameHarness& g, TLocationG& c) {
    ASSERT_EQ(UseOnG2(c, *Object(c.GetG2(), "StoneTrigg"), TLocationG::kLever), Tesmi::eUseDone);
    ASSERT_TRUE(c.GetLeverOk()->mActive);
    c.mMoveStone(*c.GetLeverOk());
    g.Seconds(1);
    ASSERT_TRUE(c.IsStoneMoved());
    ASSERT_EQ(UseOnG2(c, *c.GetPlanksTrigger(), TLocationG::kRope), Tesmi::eUseDone);
    g.Seconds(0.5f);
    ASSERT_TRUE(c.GetRaftBorder()->mActive);
}

// The raft as its delayed steps leave it: its water shown, its waver on, the statue's hint empty.
inline void ExpectRaftSettled(TLocationG& c) {
    const auto water = Tesmi::FindSceneObject<Tesmi::TFaderInf>(c.GetG2().mScene, "_root.Raft.RaftWater");
    ASSERT_TRUE(water);
    EXPECT_TRUE(water->IsDrawn()) << "the raft's water shows";
    const auto boat = c.GetG2().mScene->FindClip("_root.Raft.B");
    ASSERT_TRUE(boat);
    EXPECT_TRUE(boost::dynamic_pointer_cast<Tesmi::TWaver>(boat->GetTransModifier())) << "the raft bobs";
    EXPECT_EQ(c.GetStatue()->GetHint(), "");
}

// Whether the notebook holds the letter of that prefix under the location, with the prefix's first text.
inline bool NotebookHolds(GameHarness& g, const std::string& location, const std::string& firstText) {
    const Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
    std::wstring text;
    if (!notebook || !g.App().TryGetText(firstText, text)) return false;
    const std::string prefix = firstText.substr(0, firstText.size() - 1);
    const auto& locations = notebook->GetLocations();
    int at = -1;
    for (std::size_t i = 0; i < locations.size(); ++i)
        if (locations[i].mCode == location) at = int(i);
    for (const auto& note : notebook->GetNotes())
        if (note.mName == prefix && note.mLocation == at &&
            note.mContent.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Whether the chapter still plays its fire loop.
inline bool FireListed(GameHarness& g, TLocationG& c) {
    auto* resources = g.App().GetResourceManager();
    const auto* res = resources ? resources->GetRes(Tesmi::ResourceManager::kSound, TLocationG::kFireSound) : nullptr;
    const auto* sound = static_cast<const Tesmi::ResourceManager::SoundRes*>(res);
    if (!sound) return false;
    for (const auto& playing : c.GetPlayingSounds())
        if (playing.mSoundId == sound->mSoundId) return true;
    return false;
}

}  // namespace LocationGTest
