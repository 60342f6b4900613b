/*
 * Presses the HUD's hint button and checks by distance that an effect it adds stands at the
 * expected object. The effects are collected before and after the press and only the difference is
 * measured, so the first set has to be taken before the click. Waiting for the button and closing
 * open texts come earlier still, since the assertions demand a ready button and no text on screen.
 */
#include "support/chapters/HintChecks.h"

#include "game/TakeUseGamesBase.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace TestSupport {
namespace {

// How far a hint effect may stand from the object's position.
constexpr float kHintReach = 40;

// The hint effects (unnamed clips of "_root" holding a particle) of the current scene.
std::set<const Tesmi::Clip*> HintEffects(Tesmi::TakeUseGamesBase& screen) {
    // Stays empty when there is no sub-game, scene or "_root", so callers need no check of their
    // own.
    std::set<const Tesmi::Clip*> effects;
    const auto* sub = screen.GetCurrentSubGame();
    const auto root = sub && sub->mScene ? sub->mScene->FindClip("_root") : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.insert(clip.get());
    }
    return effects;
}

}  // namespace

void ExpectHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    auto* screen = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(g.Hud());
    // Up to 700 waits of 0.1, 70 in all, before the assertion below gives up on the button.
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    // Texts close on a click anywhere: a corner, so that no object under the text takes it.
    for (int i = 0; i < 5 && (screen->IsDescriptionShown() || screen->IsMessageShown()); ++i) {
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
    ASSERT_FALSE(screen->IsDescriptionShown() || screen->IsMessageShown()) << "a text stays open";
    ASSERT_TRUE(screen->GetCurrentSubGame());
    // The search does not stop at a match: of several objects with the same name the last one is
    // the target.
    boost::shared_ptr<Tesmi::ActiveObject> target;
    for (const auto& candidate : screen->GetCurrentSubGame()->mObjects)
        if (candidate && candidate->GetName() == object) target = candidate;
    ASSERT_TRUE(target) << "no object " << object << " where the chapter is";
    const Tesmi::TesmiVector2 at = target->GetTranslationAbsolute();
    const std::set<const Tesmi::Clip*> before = HintEffects(*screen);
    g.ClickHudButton("_root.Hint");
    std::ostringstream seen;
    bool near = false;
    for (const Tesmi::Clip* effect : HintEffects(*screen)) {
        if (before.count(effect)) continue;
        const Tesmi::TesmiVector2 e = effect->GetTranslationAbsolute();
        seen << " (" << e.x << ", " << e.y << ")";
        // One near effect is enough. The bound is strict: an offset of (24, 32) is exactly 40 and
        // fails, (18, 24) is 30 and passes.
        near = near || std::hypot(e.x - at.x, e.y - at.y) < kHintReach;
    }
    EXPECT_TRUE(near) << "the object at (" << at.x << ", " << at.y << "); new effects at" << seen.str();
    g.Wait(4);
}

}  // namespace TestSupport
