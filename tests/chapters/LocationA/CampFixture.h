#pragma once
// Helpers of the camp's tests: New game from the main menu until the camp is
// set up (with or without its cutscene on top), the camp wherever it lies in
// the screen stack, its objects and bubbles by name.
#include "chapters/LocationA/TLocationA.h"
#include "game/Item.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace CampTest {

using TestSupport::GameHarness;

inline Tesmi::TLocationA* Camp(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* camp = dynamic_cast<Tesmi::TLocationA*>(screen.get())) return camp;
    return nullptr;
}

// Frames until the camp is set up and its saved game, if any, was read.
inline Tesmi::TLocationA* WaitForCamp(GameHarness& g) {
    for (int i = 0; i < 600; ++i) {
        Tesmi::TLocationA* camp = Camp(g);
        if (camp && camp->IsReady() && !camp->IsLoadPending()) return camp;
        g.Frames(1);
    }
    ADD_FAILURE() << "the camp was not set up";
    return nullptr;
}

// Play on the main menu: New game for a fresh profile, else Continue.
inline Tesmi::TLocationA* Play(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForCamp(g);
}

// The camp of a profile that has seen its cutscene, tutorial and help texts:
// everything is active from the start.
inline Tesmi::TLocationA* OpenDoneCamp(GameHarness& g) {
    g.Profile()->SetBool("CutsceneA_completed", true);
    g.Profile()->SetBool("bHelpHintShowed", true);
    Tesmi::GamesBase::AddCompletedGame("TLocationA");
    Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
    Tesmi::TLocationA* camp = Play(g);
    if (camp) camp->CloseMessage();
    g.Frames(2);
    // The camp fades in, and its fader holds the clicks while it shows.
    for (int i = 0; i < 200 && camp && camp->GetScreenFader() && camp->GetScreenFader()->mVisible; ++i)
        g.Frames(1);
    return camp;
}

// Frames until the cutscene over the camp has gone.
inline void WaitOutCutscene(GameHarness& g) {
    for (int i = 0; i < 3000 && g.TopScreen() && g.TopScreen()->GetClassName() != std::string("TLocationA"); ++i)
        g.Frames(1);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(Tesmi::TLocationA& camp, const std::string& name) {
    for (const auto& object : camp.GetCamp().mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no camp object " << name;
    return nullptr;
}

inline std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

inline std::string Description(Tesmi::TLocationA& camp) { return Shown(camp.GetDescriptionHint()); }
inline std::string Message(Tesmi::TLocationA& camp) { return Shown(camp.GetMessageHint()); }

}  // namespace CampTest
