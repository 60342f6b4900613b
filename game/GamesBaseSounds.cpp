// The sounds a game screen plays and tracks.
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "resources/ResourceManager.h"
#include "resources/SoundInstance.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

namespace {

// Volume lost per fade step of the sound manager when a tracked sound fades.
constexpr float kFadeOutSpeed = 0.01f;

// Ends a tracked sound: fading lets the sound manager release it at silence.
void EndSound(TesmiAppBase* app, const GamesBase::sPlayingSound& sound, bool fade)
{
    if (!sound.mInstance)
        return;
    if (fade)
        sound.mInstance->SetFadeOutSpeed(kFadeOutSpeed);
    else if (app)
        app->DeleteObject(sound.mInstance.get());
    else
        sound.mInstance->Release();
}

// -1 without an application, resource manager or name.
int FindSound(TesmiAppBase* app, const char* name)
{
    ResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    return resources && name ? resources->FindSoundId(name) : -1;
}

}  // namespace

bool GamesBase::PlaySound(int soundId, int pan, double volume, bool looping, float stopAfter, bool fadeOnStop)
{
    if (!mApp)
        return false;
    const std::shared_ptr<SoundInstance> instance =
        mApp->PlaySoundEx(soundId, pan, static_cast<float>(volume), looping);
    if (!instance)
        return false;
    if (looping) {
        mPlayingSounds.push_back({instance, soundId});
        // The sound's lifetime is not part of a saved game: a continued game
        // starts its own sounds afresh, and a timeout bound to an instance of
        // this run has no saved form.
        if (stopAfter >= 0) {
            const boost::shared_ptr<TCommand> timeout = mCommandManager.AddCommand(
                nsFunctionInfo::Bind(&GamesBase::OnSoundTimeout, this, instance.get(), fadeOnStop), 0, stopAfter);
            if (timeout)
                timeout->SetSaveable(false);
        }
    }
    return true;
}

void GamesBase::PlaySoundLater(float delay, int soundId, int pan, double volume, bool looping, float stopAfter,
                               bool fadeOnStop)
{
    AddTimedCommand(
        nsFunctionInfo::Bind(&GamesBase::PlaySound, this, soundId, pan, volume, looping, stopAfter, fadeOnStop), 0,
        delay);
}

bool GamesBase::PlaySoundByName(const char* name, int pan, double volume, bool looping, float stopAfter,
                                bool fadeOnStop)
{
    const int id = FindSound(mApp, name);
    return id >= 0 && PlaySound(id, pan, volume, looping, stopAfter, fadeOnStop);
}

void GamesBase::PlaySoundByNameLater(float delay, const char* name, int pan, double volume, bool looping,
                                     float stopAfter, bool fadeOnStop)
{
    const int id = FindSound(mApp, name);
    if (id >= 0)
        PlaySoundLater(delay, id, pan, volume, looping, stopAfter, fadeOnStop);
}

void GamesBase::StopSoundByName(const char* name, bool fade)
{
    if (mPlayingSounds.empty())
        return;
    const int id = FindSound(mApp, name);
    for (auto it = mPlayingSounds.begin(); it != mPlayingSounds.end();) {
        if (it->mSoundId != id) {
            ++it;
            continue;
        }
        const sPlayingSound sound = *it;
        it = mPlayingSounds.erase(it);
        EndSound(mApp, sound, fade);
    }
}

void GamesBase::OnSoundTimeout(SoundInstance* instance, bool fade)
{
    for (auto it = mPlayingSounds.begin(); it != mPlayingSounds.end(); ++it) {
        if (it->mInstance.get() == instance) {
            const sPlayingSound sound = *it;
            mPlayingSounds.erase(it);
            EndSound(mApp, sound, fade);
            return;
        }
    }
}

void GamesBase::StopAllSounds()
{
    while (!mPlayingSounds.empty()) {
        const sPlayingSound sound = mPlayingSounds.front();
        mPlayingSounds.erase(mPlayingSounds.begin());
        EndSound(mApp, sound, false);
    }
}

void GamesBase::FadeOutAllSounds(bool fade)
{
    while (!mPlayingSounds.empty()) {
        const sPlayingSound sound = mPlayingSounds.back();
        mPlayingSounds.pop_back();
        EndSound(mApp, sound, fade);
    }
}

}  // namespace Tesmi
