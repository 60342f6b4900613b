#pragma once
// Helpers of chapter D's D2, D3 and saved-state tests: the chapter continued
// from a profile seeded there, its objects, socket pictures, clips and bar
// by name, and the bubble's text.
#include "chapters/LocationD/TLocationD.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace LocationD23Test {

using TestSupport::GameHarness;
using Tesmi::TLocationD;

inline TLocationD* Chapter(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationD*>(screen.get())) return chapter;
    return nullptr;
}

// Frames until the chapter is set up, its saved game, if any, was read and,
// unless a test calls its handlers rather than clicking, it has faded in (its
// fader holds the clicks while it shows; a chapter continued in its hand-over
// leads on without fading in).
inline TLocationD* WaitForChapter(GameHarness& g, bool fadedIn = true) {
    for (int i = 0; i < 900; ++i) {
        TLocationD* chapter = Chapter(g);
        const auto& fader = chapter ? chapter->GetScreenFader() : nullptr;
        if (chapter && chapter->IsReady() && !chapter->IsLoadPending() && chapter->IsSwitchDone() &&
            !(fadedIn && fader && fader->mVisible))
            return chapter;
        g.Frames(1);
    }
    TLocationD* chapter = Chapter(g);
    const auto& fader = chapter ? chapter->GetScreenFader() : nullptr;
    ADD_FAILURE() << "chapter D was not set up: "
                  << (!chapter ? std::string("not on the screen stack")
                               : std::string("ready ") + (chapter->IsReady() ? "yes" : "no") + ", load pending " +
                                     (chapter->IsLoadPending() ? "yes" : "no") + ", switch done " +
                                     (chapter->IsSwitchDone() ? "yes" : "no") + ", fader showing " +
                                     (fader && fader->mVisible ? "yes" : "no"));
    return nullptr;
}

// The profile seeded at chapter D (with the observation tutorial done unless
// asked for), then Play continues there.
inline TLocationD* OpenChapter(GameHarness& g, bool observationTutorialDone = true) {
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile";
        return nullptr;
    }
    profile->msCurLocation = TLocationD::kClassName;
    if (observationTutorialDone) Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
}

inline bool Shows(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& path) {
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(sub.mScene, path);
    EXPECT_TRUE(image) << path;
    return image && image->IsVisible();
}

inline Tesmi::TesmiVector2 ClipAt(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& path) {
    const boost::shared_ptr<Tesmi::Clip> clip = sub.mScene ? sub.mScene->FindClip(path) : nullptr;
    EXPECT_TRUE(clip) << path;
    return clip ? clip->GetTranslation() : Tesmi::TesmiVector2();
}

// Items of that name in the bar, flying into it and on the cursor.
inline int Carried(TLocationD& chapter, const std::string& name) {
    int count = chapter.GetHeldItem() && chapter.GetHeldItem()->GetName() == name ? 1 : 0;
    if (const auto& bar = chapter.GetInventory()) {
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item && item->GetName() == name) ++count;
        for (const auto& flying : bar->GetFloating())
            if (flying.mItem && flying.mItem->GetName() == name) ++count;
    }
    return count;
}

inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationD& chapter, const Tesmi::sItemDef& def) {
    boost::shared_ptr<Tesmi::Item> item = chapter.CreateItemByName(def);
    EXPECT_TRUE(item) << def.name;
    return item;
}

inline std::string Description(TLocationD& chapter) {
    const auto hint = chapter.GetDescriptionHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

inline std::string Message(TLocationD& chapter) {
    const auto hint = chapter.GetMessageHint();
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

}  // namespace LocationD23Test
