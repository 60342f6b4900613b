// The scene commands of a game screen as saved callbacks, their delayed
// forms, and the particle helpers that work on scene clips by path.
#include "game/GamesBase.h"

#include "scene/Scene.h"
#include "scenegraph/Binder.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

// The absolute position of the clip; (0, 0) without it.
TesmiVector2 ClipPosition(const boost::shared_ptr<Clip>& clip)
{
    return clip ? clip->GetTransform()->GetTranslationAbsolute() : TesmiVector2(0, 0);
}

}  // namespace

// The NR forms call the command of the same name and drop its result, which gives the delayed
// methods below a function returning nothing to bind.
void GamesBase::mStartFaderNRA(std::string name, float time, bool loop)
{
    mStartFaderA(std::move(name), time, loop);
}

// The scene stays a weak pointer all the way through, so a waiting command does not keep it alive.
void GamesBase::mStartFaderNRB(std::string name, boost::weak_ptr<Scene> scene, float time, bool loop)
{
    mStartFaderB(std::move(name), std::move(scene), time, loop);
}

void GamesBase::mEnableImageNRA(std::string name, bool enable)
{
    mEnableImageA(std::move(name), enable);
}

void GamesBase::mEnableImageNRB(std::string name, boost::weak_ptr<Scene> scene, bool enable)
{
    mEnableImageB(std::move(name), std::move(scene), enable);
}

void GamesBase::mPauseParticleNRA(std::string name, bool pause)
{
    mPauseParticleA(std::move(name), pause);
}

void GamesBase::mPauseParticleNRB(std::string name, boost::weak_ptr<Scene> scene, bool pause)
{
    mPauseParticleB(std::move(name), std::move(scene), pause);
}

// The delay goes to the timed command and the other arguments into the callback: a delay of 2 with
// enable true runs mEnableImageNRA(name, true) once 2 has passed.
void GamesBase::EnableImageALater(const std::string& name, float delay, bool enable)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mEnableImageNRA, this, name, enable), 0, delay);
}

void GamesBase::EnableImageBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, bool enable)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mEnableImageNRB, this, name, std::move(scene), enable), 0,
                    delay);
}

void GamesBase::PauseParticleALater(const std::string& name, float delay, bool pause)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mPauseParticleNRA, this, name, pause), 0, delay);
}

void GamesBase::PauseParticleBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, bool pause)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mPauseParticleNRB, this, name, std::move(scene), pause), 0,
                    delay);
}

// Two floats stand side by side here and are easily swapped: delay is the wait before the fader
// starts, time is handed to the fader itself. With delay 2 and time 0.5, mStartFaderNRA receives
// 0.5 after a wait of 2.
void GamesBase::StartFaderALater(const std::string& name, float delay, float time, bool reverse)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mStartFaderNRA, this, name, time, reverse), 0, delay);
}

void GamesBase::StartFaderBLater(const std::string& name, boost::weak_ptr<Scene> scene, float delay, float time,
                                 bool reverse)
{
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mStartFaderNRB, this, name, std::move(scene), time, reverse), 0,
                    delay);
}

void GamesBase::AddParticleControllerLater(float delay, std::string particleId, std::string clipPath, Scene* scene)
{
    // Held weakly, because the scene may be destroyed before the delay is over.
    const boost::weak_ptr<Scene> held = scene ? scene->GetSharedPtr() : nullptr;
    // The extra flag records whether a scene was given at all. An empty weak pointer and one whose
    // scene has died both lock to null, so the callback could not tell them apart without it.
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::AddParticleControllerToLiveClip, this, std::move(particleId),
                                         std::move(clipPath), held, scene != nullptr),
                    0, delay);
}

void GamesBase::AddParticleControllerToLiveClip(std::string particleId, std::string clipPath,
                                                boost::weak_ptr<Scene> scene, bool sceneGiven)
{
    // The locked pointer keeps the scene alive until the call below returns.
    const boost::shared_ptr<Scene> live = scene.lock();
    // A scene that was given but has died ends the command here; otherwise the null pointer would
    // make AddParticleControllerToClip fall back to mScene and change a clip of the wrong scene.
    // When no scene was given, that fallback is wanted, and it uses the mScene of the moment the
    // command runs.
    if (sceneGiven && !live)
        return;
    AddParticleControllerToClip(std::move(particleId), std::move(clipPath), live.get());
}

TGameBaseWidget::SystemPtr GamesBase::SpawnParticleAtClip(const std::string& particleId, const std::string& clipPath,
                                                          bool drawnByManager)
{
    // A missing scene or clip does not stop the particle: it is spawned at (0, 0).
    // AttachParticleToClip returns null in that case.
    const TesmiVector2 at = ClipPosition(mScene ? mScene->FindClip(clipPath) : nullptr);
    return SpawnParticle(particleId, at.x, at.y, drawnByManager);
}

// Returns the new child clip that carries the particle, not the clip found by path. Null means
// that the scene, the clip or the particle system was missing, and then no child was added.
boost::shared_ptr<Clip> GamesBase::AttachParticleToClip(const std::string& particleId, const std::string& clipPath)
{
    const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(clipPath) : nullptr;
    if (!clip)
        return nullptr;
    const TesmiVector2 at = ClipPosition(clip);
    // The false is the argument SpawnParticleAtClip calls drawnByManager; here the system is
    // handed to a controller within the clip tree instead.
    const SystemPtr system = SpawnParticle(particleId, at.x, at.y, false);
    if (!system)
        return nullptr;
    return clip->AddNewChild(boost::make_shared<TParticleControler>(system, false), "");
}

// Puts the controller into the found clip itself and returns that clip, where AttachParticleToClip
// adds a child for it.
boost::shared_ptr<Clip> GamesBase::AddParticleControllerToClip(std::string particleId, std::string clipPath,
                                                               Scene* scene)
{
    // A given scene takes precedence over the screen's own; both may be null, which the next line
    // allows for.
    Scene* target = scene ? scene : mScene;
    const boost::shared_ptr<Clip> clip = target ? target->FindClip(clipPath) : nullptr;
    if (!clip)
        return nullptr;
    const TesmiVector2 at = ClipPosition(clip);
    const SystemPtr system = MakeParticleSystem(particleId, at.x, at.y);
    // Checked before SetContent, so a particle that cannot be made leaves the clip's content as it
    // was.
    if (!system)
        return nullptr;
    clip->SetContent(boost::make_shared<TParticleControler>(system, false));
    return clip;
}

// The saved-callback registrations, in this order: the ten scene commands,
// then the enable and pause commands without a result.
TESMI_REGISTER_CALLBACK(GamesBase, mEnableImageA);
TESMI_REGISTER_CALLBACK(GamesBase, mEnableImageB);
TESMI_REGISTER_CALLBACK(GamesBase, mStartFaderA);
TESMI_REGISTER_CALLBACK(GamesBase, mStartFaderB);
// The NR forms are registered beside the plain ones because they are what the delayed methods
// bind, and a command still waiting when the game is saved needs its callback to have a saved
// form.
TESMI_REGISTER_CALLBACK(GamesBase, mStartFaderNRA);
TESMI_REGISTER_CALLBACK(GamesBase, mStartFaderNRB);
TESMI_REGISTER_CALLBACK(GamesBase, mPauseParticleA);
TESMI_REGISTER_CALLBACK(GamesBase, mPauseParticleB);
TESMI_REGISTER_CALLBACK(GamesBase, mFireParticle);
TESMI_REGISTER_CALLBACK(GamesBase, mFinishFader);
TESMI_REGISTER_CALLBACK(GamesBase, mEnableImageNRA);
TESMI_REGISTER_CALLBACK(GamesBase, mEnableImageNRB);
TESMI_REGISTER_CALLBACK(GamesBase, mPauseParticleNRA);
TESMI_REGISTER_CALLBACK(GamesBase, mPauseParticleNRB);

}  // namespace Tesmi
