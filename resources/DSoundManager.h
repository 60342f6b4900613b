#pragma once
// The sound-effect manager over DirectSound: sounds are decoded whole into
// static buffers at load and played through per-instance duplicates. Without
// DirectSound everything succeeds silently.
#include <array>
#include <memory>
#include <string>

#include "core/CritSect.h"
#include "platform/WinLibrary.h"
#include "platform/dsound/DSound.h"
#include "resources/DSoundInstance.h"
#include "resources/SoundDecoders.h"
#include "resources/SoundManager.h"

namespace Tesmi {

class DSoundManager : public SoundManager {
public:
    static constexpr int kSoundSlots = 256;
    static constexpr int kPlaySlots = 32;

    DSoundManager();
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Init() override;
    bool IsInitialized() override;
    int LoadSoundByName(const std::string& name) override;
    bool LoadSound(int slot, const std::string& name) override;
    void ReleaseSound(int slot) override;
    void SetVolume(float volume) override;
    bool SetVolumeBias(int slot, float volume) override;
    bool SetPanBias(int slot, int pan) override;
    std::shared_ptr<SoundInstance> GetSoundInstance(int slot) override;
    float GetSoundLength(int slot) override;
    void ReleaseSounds() override;
    void ReleaseInstances() override;
    float GetMasterVolume() override;
    void SetMasterVolume(float volume) override;
    void Flush() override;
    void StopAllSounds() override;
    int FindFreeSoundId() override;
    int GetNumSounds() override;
    void Update(float seconds) override;

    float GetEffectsVolume() const { return mEffectsVolume; }

private:
    struct SoundSlot {
        IDirectSoundBuffer* buffer = nullptr;
        std::string fileName;
        float baseVolume = 1.0f;
        int basePan = 0;
        // Handed out by FindFreeSoundId or being loaded: no other load takes it.
        bool reserved = false;
    };

    // Scoped hold of the slot lock.
    class SlotLock {
    public:
        explicit SlotLock(CritSect& lock) : mLock(lock) { mLock.Enter(); }
        ~SlotLock() { mLock.Leave(); }
        SlotLock(const SlotLock&) = delete;
        SlotLock& operator=(const SlotLock&) = delete;

    private:
        CritSect& mLock;
    };

    static bool IsSlot(int slot) { return slot >= 0 && slot < kSoundSlots; }
    bool IsFree(int slot) const { return !mSlots[slot].buffer && !mSlots[slot].reserved; }
    void ReleaseSlot(int slot);
    void FreeAllBuffers();
    // Decodes the first of name.ogg, name.wav, name.au that reads and, unless
    // the slot was released meanwhile, stores it in the reserved slot.
    bool FillReservedSlot(int slot, const std::string& name);
    IDirectSoundBuffer* LoadOggSound(const std::string& path);
    IDirectSoundBuffer* LoadWavSound(const std::string& path);
    IDirectSoundBuffer* LoadAuSound(const std::string& path);
    using Decoder = bool (*)(const uint8_t*, size_t, DecodedSound&);
    IDirectSoundBuffer* LoadWithDecoder(const std::string& path, Decoder decode);
    IDirectSoundBuffer* CreateFilledBuffer(const DecodedSound& sound);
    int FindFreeInstanceSlot();
    void SweepFinishedInstances();
    void ReapplyVolumes();

    std::array<SoundSlot, kSoundSlots> mSlots;
    std::array<std::shared_ptr<DSoundInstance>, kPlaySlots> mPlaySlots;
    float mMasterVolume = 1.0f;
    float mEffectsVolume = 1.0f;
    DWORD mLastSweep = 0;
    IDirectSound* mDirectSound = nullptr;
    HMODULE mLibrary = nullptr;
    CritSect mSlotLock;
};

}  // namespace Tesmi
