#pragma once
// Helpers of chapter F's tests: the hall continued from a profile seeded
// there, its objects by name, an item used on an object or an object clicked
// through its handlers, clip positions, the bubble's text and the sounds
// started.
#include "chapters/LocationF/TLocationF.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/chapters/ChapterDSteps.h"
#include "support/chapters/WalkChapterF.h"

#include <gtest/gtest.h>

#include <string>

namespace HallTest {

using TestSupport::GameHarness;
using Tesmi::TLocationF;

// Frames until the hall is set up, its saved game, if any, was read and it
// has faded in (its fader holds the clicks while it shows).
inline TLocationF* WaitForHall(GameHarness& g) {
    for (int i = 0; i < 900; ++i) {
        TLocationF* hall = TestSupport::ChapterF(g);
        const auto& fader = hall ? hall->GetScreenFader() : nullptr;
        if (hall && hall->IsReady() && !hall->IsLoadPending() && !hall->IsSavePending() && !(fader && fader->mVisible))
            return hall;
        g.Frames(1);
    }
    ADD_FAILURE() << "chapter F was not set up";
    return nullptr;
}

// The profile seeded at chapter F, then Play continues there.
inline TLocationF* OpenHall(GameHarness& g) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationF::kClassName;
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    TLocationF* hall = WaitForHall(g);
    if (hall) hall->HideDescription();
    return hall;
}

// After a close: Play continues the saved hall.
inline TLocationF* ContinueHall(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForHall(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationF& f, const std::string& name) {
    for (const auto& object : f.GetF1().mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

inline Tesmi::eUseResult Use(TLocationF& f, const std::string& name, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = f.CreateItemByName(def);
    EXPECT_TRUE(item) << def.name;
    const auto object = Object(f, name);
    EXPECT_TRUE(object && object->mUseHandler) << name;
    return object && object->mUseHandler ? object->mUseHandler(*object, item) : Tesmi::eUseNone;
}

inline void ClickOn(TLocationF& f, const std::string& name) {
    const auto object = Object(f, name);
    ASSERT_TRUE(object && object->mClickHandler) << name;
    object->mClickHandler(*object);
}

inline Tesmi::TesmiVector2 ClipAt(TLocationF& f, const std::string& path) {
    const boost::shared_ptr<Tesmi::Clip> clip = f.GetF1().mScene ? f.GetF1().mScene->FindClip(path) : nullptr;
    EXPECT_TRUE(clip) << path;
    return clip ? clip->GetTranslation() : Tesmi::TesmiVector2();
}

inline std::string Description(TLocationF& f) {
    const auto hint = f.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The scene's text of the key, as the hall tells it.
inline std::string SceneText(TLocationF& f, const char* key) {
    std::string text;
    if (f.GetF1().mScene) f.GetF1().mScene->GetVariable(key, text, "");
    return text;
}

// How many times the sound of that resource id started, whichever group holds it.
inline long Sounds(const GameHarness& g, const std::string& id) { return TestSupport::ChapterD::SoundCount(g, id); }

// The water loops the hall tracks as playing.
inline int WaterLoops(const GameHarness& g, TLocationF& f) {
    auto* resources = g.App().GetResourceManager();
    const auto* res = resources ? resources->GetRes(Tesmi::ResourceManager::kSound, TLocationF::kWaterSound) : nullptr;
    const auto* water = static_cast<const Tesmi::ResourceManager::SoundRes*>(res);
    int loops = 0;
    for (const auto& sound : f.GetPlayingSounds()) loops += water && sound.mInstance && sound.mSoundId == water->mSoundId;
    return loops;
}

// Where the item of that name is: "bar" (filed or flying in), "hand" or "".
inline std::string WhereIs(TLocationF& f, const std::string& name) {
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : f.GetInventory()->GetGroup(stack).mItems)
            if (item && item->GetName() == name) return "bar";
    for (const auto& flying : f.GetInventory()->GetFloating())
        if (flying.mItem && flying.mItem->GetName() == name) return "bar";
    if (f.GetHeldItem() && f.GetHeldItem()->GetName() == name) return "hand";
    return "";
}

// The bowl picked where it lies (or from the bar), as a player clicks it.
inline void PickBowl(GameHarness& g) {
    g.ClickObject("Bowl");
    g.Frames(2);
}

// The held item back into the bar, as the right button puts it.
inline void PutBack(GameHarness& g) {
    g.RightClickAt(512, 120);
    g.Seconds(0.5f);
}

// The chest opened with the silver key and the bowl picked and put back:
// the gold search starts 2.1 s later.
inline void OpenChestWithBowl(GameHarness& g, TLocationF& f) {
    PickBowl(g);
    PutBack(g);
    EXPECT_EQ(Use(f, "F1Chest", TLocationF::kSilverKey), Tesmi::eUseDone);
}

// The golds still lying in the hall clicked; false when the search does not end.
inline bool GatherGolds(GameHarness& g, TLocationF& f) {
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "Gold" + std::to_string(n);
        auto* gold = dynamic_cast<Tesmi::Item*>(Tesmi::FindBaseObject(name.c_str()).Get());
        if (!gold || gold->GetState() != Tesmi::Item::kInScene) continue;
        g.ClickObject(name);
        g.Seconds(0.3f);
    }
    for (int i = 0; i < 100 && f.IsGoldSearch(); ++i) g.Seconds(0.1f);
    return !f.IsGoldSearch();
}

// The key in the gate reached from stairs 2 (mask 1 turned: pattern 4).
inline void KeyInGate(GameHarness& g, TLocationF& f) {
    ClickOn(f, "F1MaskHook1");
    g.Seconds(2.2f);
    EXPECT_EQ(Use(f, "F1Gate", TLocationF::kGoldKeyB), Tesmi::eUseDone);
}

// Whether the notebook holds the observation note.
inline bool Noted(GameHarness& g) {
    for (const auto& note : g.App().GetNotebookInfo()->GetNotes())
        if (note.mName == TLocationF::kObservationNote) return true;
    return false;
}

}  // namespace HallTest
