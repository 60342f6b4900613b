/*
 * Finds a clip or a piece of scene content by its path and switches it on or off, pauses it, fires
 * it or fades it. The A forms, mFireParticle and mFinishFader take their scene from mScene through
 * CurrentScene, while the B forms lock the weak pointer they are given. Commands that reach a live
 * scene hold it by a shared pointer until they return. What a lookup finds then decides which call
 * is made on it.
 */
#include "game/SceneControlHelper.h"

#include "animation/TFaderInf.h"
#include "animation/flarnParticleSystem.h"
#include "scene/Scene.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

// The particle system of the controller at the path; empty when either is missing.
TParticleControler::SystemPtr ParticleSystemAt(const Scene* scene, const std::string& path)
{
    const boost::shared_ptr<TParticleControler> controller = FindSceneObject<TParticleControler>(scene, path);
    return controller ? controller->GetSystem() : nullptr;
}

}  // namespace

// The raw mScene is turned into a weak pointer so that the A and B forms share one path and one
// check for a scene that has gone.
boost::weak_ptr<Scene> SceneControlHelper::CurrentScene() const
{
    return mScene ? mScene->GetSharedPtr() : nullptr;
}

bool SceneControlHelper::mEnableImageA(std::string name, bool enable)
{
    return mScene && mEnableImageB(std::move(name), CurrentScene(), enable);
}

bool SceneControlHelper::mEnableImageB(std::string name, boost::weak_ptr<Scene> scene, bool enable)
{
    const boost::shared_ptr<Scene> live = scene.lock();
    if (name.empty() || !live)
        return false;
    const boost::shared_ptr<Clip> clip = live->FindClip(name);
    if (!clip)
        return false;
    const boost::shared_ptr<TClipContent> content = clip->GetContent();
    // The casts are tried in this order and the first match wins. A clip with no content fails
    // them all and is shown or hidden itself.
    if (const auto image = boost::dynamic_pointer_cast<TImageExRenderable>(content)) {
        image->SetVisible(enable);
    } else if (const auto fader = boost::dynamic_pointer_cast<TFaderInf>(content)) {
        fader->SetRunning(enable);
    } else if (const auto controller = boost::dynamic_pointer_cast<TParticleControler>(content);
               controller && controller->GetSystem()) {
        // Enabling means unpausing, hence the negation. A controller that has no system yet does
        // not stop here: it falls through to the last branch, which switches the clip.
        controller->GetSystem()->SetPaused(!enable);
    } else if (const auto frame = boost::dynamic_pointer_cast<TFrameRenderable>(content)) {
        frame->SetVisible(enable);
    } else {
        clip->SetVisible(enable);
    }
    return true;
}

boost::shared_ptr<TFaderInf> SceneControlHelper::mStartFaderA(std::string name, float time, bool loop)
{
    return mScene ? mStartFaderB(std::move(name), CurrentScene(), time, loop) : nullptr;
}

boost::shared_ptr<TFaderInf> SceneControlHelper::mStartFaderB(std::string name, boost::weak_ptr<Scene> scene,
                                                              float time, bool loop)
{
    const boost::shared_ptr<Scene> live = scene.lock();
    if (name.empty() || !live)
        return nullptr;
    const boost::shared_ptr<TFaderInf> fader = FindSceneObject<TFaderInf>(live.get(), name);
    if (!fader)
        return nullptr;
    // Without loop the fader keeps the order and looping it already had; false does not turn
    // looping off. Both settings are made before SetTime, so the jump happens with them in force.
    if (loop) {
        fader->SetFadeInFirst(true);
        fader->SetLooping(true);
    }
    fader->SetTime(time);
    return fader;
}

bool SceneControlHelper::mPauseParticleA(std::string name, bool pause)
{
    return mScene && mPauseParticleB(std::move(name), CurrentScene(), pause);
}

bool SceneControlHelper::mPauseParticleB(std::string name, boost::weak_ptr<Scene> scene, bool pause)
{
    const boost::shared_ptr<Scene> live = scene.lock();
    const auto system = live ? ParticleSystemAt(live.get(), name) : nullptr;
    if (!system)
        return false;
    // The flag has the opposite sense to the enable flag of mEnableImageB: true stops the system
    // here, false stops it there.
    system->SetPaused(pause);
    return true;
}

bool SceneControlHelper::mFireParticle(std::string name)
{
    const boost::shared_ptr<Scene> live = CurrentScene().lock();
    const auto system = live && !name.empty() ? ParticleSystemAt(live.get(), name) : nullptr;
    if (!system)
        return false;
    system->Fire();
    return true;
}

void SceneControlHelper::mFinishFader(std::string name, bool fadeIn, bool now)
{
    const boost::shared_ptr<Scene> live = CurrentScene().lock();
    // The condition covers both tests, so with a dead scene or an empty name no lookup is made and
    // the fader stays null.
    const boost::shared_ptr<TFaderInf> fader = live && !name.empty() ? FindSceneObject<TFaderInf>(live.get(), name)
                                                                     : nullptr;
    if (!fader)
        return;
    if (now)
        fader->Finish(fadeIn);
    else
        fader->FinishLater(fadeIn);
}

}  // namespace Tesmi
