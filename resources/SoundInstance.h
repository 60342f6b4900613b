#pragma once
// One playing (or playable) copy of a loaded sound.
namespace Tesmi {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    // Stops and marks the instance released.
    virtual void Release() = 0;
    virtual void SetVolumeBias(float volume) = 0;
    virtual void SetPanBias(int pan) = 0;
    // Shifts the pitch by `steps` semitones from the sound's own frequency.
    virtual void AdjustPitch(float steps) = 0;
    virtual void SetVolume(float volume) = 0;
    // Pan in hundredths of a decibel, -10000 full left to 10000 full right.
    virtual void SetPan(int pan) = 0;
    // Seconds.
    virtual float GetLength() = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    // A finished auto-release instance releases itself when asked.
    virtual bool IsReleased() = 0;
    virtual float GetVolume() = 0;
    virtual void UpdateFadeOut(float seconds) = 0;
    // Volume lost per update while fading out; 0 = no fade.
    virtual void SetFadeOutSpeed(float speed) = 0;
};

}  // namespace Tesmi
