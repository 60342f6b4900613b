#pragma once
// A sound instance playing its own duplicate of a slot's sound buffer.
#include "platform/dsound/DSound.h"
#include "resources/SoundInstance.h"

namespace Tesmi {

class DSoundManager;

class DSoundInstance : public SoundInstance {
public:
    // Duplicates `source` when given; a failed duplicate gives an instance
    // that plays nothing.
    DSoundInstance(DSoundManager* manager, IDirectSound* directSound, IDirectSoundBuffer* source);
    ~DSoundInstance() override;
    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetVolumeBias(float volume) override;
    void SetPanBias(int pan) override;
    void AdjustPitch(float steps) override;
    void SetVolume(float volume) override;
    void SetPan(int pan) override;
    float GetLength() override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    float GetVolume() override;
    void UpdateFadeOut(float seconds) override;
    void SetFadeOutSpeed(float speed) override;

    bool GetAutoRelease() const { return mAutoRelease; }
    void SetAutoRelease(bool autoRelease) { mAutoRelease = autoRelease; }
    // Applies volume x base volume x the manager's effects and master volumes.
    void ApplyVolume();

private:
    void ApplyPan();

    DSoundManager* mManager;
    IDirectSoundBuffer* mSourceBuffer;
    IDirectSoundBuffer* mOwnBuffer = nullptr;
    bool mAutoRelease = false;
    bool mStarted = false;
    bool mReleased = false;
    bool mPaused = false;
    int mBasePan = 0;
    float mBaseVolume = 1.0f;
    int mPan = 0;
    float mVolume = 1.0f;
    int mBaseFrequency = 44100;
    float mFadeOutSpeed = 0.0f;
};

// Buffer attenuation in hundredths of a decibel for a volume factor 0..1.
long VolumeToDecibels(float volume);
// A frequency shifted by `steps` semitones, clamped to what a buffer plays.
DWORD PitchedFrequency(int baseFrequency, float steps);

}  // namespace Tesmi
