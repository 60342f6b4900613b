#pragma once
// The sound-effect service: 256 numbered slots of loaded sounds and the
// instances that play them.
#include <memory>
#include <string>

#include "resources/SoundInstance.h"

namespace Tesmi {

class SoundManager {
public:
    virtual ~SoundManager() = default;
    virtual bool Init() = 0;
    virtual bool IsInitialized() = 0;
    // The slot already holding `name`, else a new load into the highest free slot; -1 on failure.
    virtual int LoadSoundByName(const std::string& name) = 0;
    // Loads name.ogg, name.wav or name.au (first found) into the slot.
    virtual bool LoadSound(int slot, const std::string& name) = 0;
    virtual void ReleaseSound(int slot) = 0;
    // Effects volume, 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual bool SetVolumeBias(int slot, float volume) = 0;
    virtual bool SetPanBias(int slot, int pan) = 0;
    // An instance of the slot's sound; empty when none can be made.
    virtual std::shared_ptr<SoundInstance> GetSoundInstance(int slot) = 0;
    virtual float GetSoundLength(int slot) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseInstances() = 0;
    virtual float GetMasterVolume() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Flush() = 0;
    virtual void StopAllSounds() = 0;
    virtual int FindFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
    virtual void Update(float seconds) = 0;
};

}  // namespace Tesmi
