/*
 * Plays one sound through its own duplicate of a loaded DirectSound buffer. Volume and pan are
 * stored and pushed to the duplicate on each change, volume as a product of factors turned into an
 * attenuation. Release only stops the sound and marks the instance; the manager polls IsReleased,
 * which also retires finished auto-release sounds, and then drops its reference. Without a
 * duplicate the calls still keep their state, but nothing sounds.
 */
#include "resources/DSoundInstance.h"

#include <algorithm>
#include <cmath>

#include "resources/DSoundManager.h"

namespace Tesmi {

long VolumeToDecibels(float volume) {
    // A perceptual curve: 1 -> 0, 0.5 -> -605, 0.1 -> -1682, very quiet -> silence.
    // Nothing, a negative volume or not a number is silence, anything above 1 full volume.
    if (!(volume > 0.0f)) return DSBVOLUME_MIN;
    volume = std::min(volume, 1.0f);
    float scaled = 9.0f * volume + 1.0f;
    float logarithm = std::log10(scaled);
    long attenuation = static_cast<long>((logarithm - 1.0f) * 2333.0f);
    // The curve is cut off at -2000: a volume of 0.05 gives -1956 and is still heard, while 0.04
    // gives -2021 and becomes silence.
    if (attenuation < -2000) return DSBVOLUME_MIN;
    return std::min(attenuation, static_cast<long>(DSBVOLUME_MAX));
}

DWORD PitchedFrequency(int baseFrequency, float steps) {
    // One semitone is the twelfth root of two; the power is kept in single precision.
    float power = static_cast<float>(std::pow(1.0594631433486938, static_cast<double>(steps)));
    float frequency = static_cast<float>(baseFrequency) * power;
    // Clamped while still a float, because converting a value beyond the range of DWORD is
    // undefined. From 44100, 12 steps give about 88200 and -12 about 22050.
    frequency = std::clamp(frequency, static_cast<float>(DSBFREQUENCY_MIN), static_cast<float>(DSBFREQUENCY_MAX));
    return static_cast<DWORD>(frequency);
}

DSoundInstance::DSoundInstance(DSoundManager* manager, IDirectSound* directSound, IDirectSoundBuffer* source)
    : mManager(manager), mSourceBuffer(source) {
    if (mSourceBuffer && directSound) {
        if (FAILED(directSound->DuplicateSoundBuffer(mSourceBuffer, &mOwnBuffer))) mOwnBuffer = nullptr;
    }
    if (mOwnBuffer) {
        DWORD frequency = 0;
        if (SUCCEEDED(mOwnBuffer->GetFrequency(&frequency))) mBaseFrequency = static_cast<int>(frequency);
    }
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() {
    // Only the duplicate is released here; the source buffer belongs to the manager's slot.
    if (mOwnBuffer) mOwnBuffer->Release();
}

void DSoundInstance::Release() {
    Stop();
    mReleased = true;
}

void DSoundInstance::SetVolumeBias(float volume) {
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPanBias(int pan) {
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(float steps) {
    // The shift starts from the base frequency read at construction, so repeated calls replace
    // each other and do not add up.
    if (mOwnBuffer) mOwnBuffer->SetFrequency(PitchedFrequency(mBaseFrequency, steps));
}

void DSoundInstance::SetVolume(float volume) {
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
    mPan = pan;
    ApplyPan();
}

float DSoundInstance::GetLength() {
    if (!mOwnBuffer) return 0.0f;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    WAVEFORMATEX format{};
    if (FAILED(mOwnBuffer->GetCaps(&caps)) || FAILED(mOwnBuffer->GetFormat(&format, sizeof format, nullptr)) ||
        format.nAvgBytesPerSec == 0)
        return 0.0f;
    return static_cast<float>(caps.dwBufferBytes) / static_cast<float>(format.nAvgBytesPerSec);
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
    mStarted = true;
    mAutoRelease = autoRelease;
    mPaused = false;
    // The flags are set before this check, so an auto-release instance without a buffer counts as
    // finished at the next IsReleased.
    if (!mOwnBuffer) return false;
    return SUCCEEDED(mOwnBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
}

void DSoundInstance::Stop() {
    if (mOwnBuffer) {
        mOwnBuffer->Stop();
        // DirectSound's Stop keeps the play position, so the rewind is what sets this apart from
        // Pause, after which Play continues where the sound left off.
        mOwnBuffer->SetCurrentPosition(0);
    }
    mAutoRelease = false;
}

void DSoundInstance::Pause() {
    if (mOwnBuffer) mOwnBuffer->Stop();
    mAutoRelease = false;
    mPaused = true;
}

bool DSoundInstance::IsPlaying() {
    if (!mStarted || !mOwnBuffer) return false;
    DWORD status = 0;
    return SUCCEEDED(mOwnBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased() {
    // An instance not yet started or paused is kept, since its silence does not mean that it has
    // finished.
    if (!mReleased && mAutoRelease && mStarted && !mPaused && !IsPlaying()) Release();
    return mReleased;
}

float DSoundInstance::GetVolume() { return mVolume; }

void DSoundInstance::UpdateFadeOut(float /*seconds*/) {
    // The speed is taken per call, not per second.
    if (mFadeOutSpeed <= 0.0f) return;
    // With a speed of 0.25, a volume of 1 falls to 0.75, 0.5 and 0.25, and the fourth call
    // releases the instance.
    mVolume -= mFadeOutSpeed;
    if (mVolume <= 0.0f)
        Release();
    else
        ApplyVolume();
}

void DSoundInstance::SetFadeOutSpeed(float speed) { mFadeOutSpeed = speed; }

void DSoundInstance::ApplyVolume() {
    if (!mOwnBuffer) return;
    float volume = mVolume * mBaseVolume * mManager->GetEffectsVolume() * mManager->GetMasterVolume();
    mOwnBuffer->SetVolume(VolumeToDecibels(volume));
}

void DSoundInstance::ApplyPan() {
    if (mOwnBuffer) mOwnBuffer->SetPan(std::clamp(mPan + mBasePan, DSBPAN_LEFT, DSBPAN_RIGHT));
}

}  // namespace Tesmi
