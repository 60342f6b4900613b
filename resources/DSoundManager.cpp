/*
 * Loads sounds into numbered slots and hands out instances that play duplicates of them. A load
 * reserves its slot under mSlotLock, decodes the file without the lock, then locks again to store
 * the buffer. Instances sit in a separate table of play slots, which the lock does not cover, and
 * leave it once they report themselves released. They read the volumes through a plain pointer to
 * the manager, so it must outlive them. Without a DirectSound object, loading reports success and
 * instances are silent.
 */
#include "resources/DSoundManager.h"

#include "core/LookupLog.h"

#include <vector>

#include "core/System.h"
#include "core/WinServices.h"
#include "platform/WinTime.h"
#include "resources/PakFileApi.h"

namespace Tesmi {

namespace {

// The whole content file, read through the file API; false when it does not open.
bool ReadContentFile(const std::string& path, std::vector<uint8_t>& bytes) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = p_fseek(file, 0, SEEK_END) == 0;
    int size = ok ? p_ftell(file) : -1;
    // A failed seek or tell leaves size at -1 and ends the read here; an empty file has size 0 and
    // counts as read.
    ok = size >= 0 && p_fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = p_fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    p_fclose(file);
    return ok;
}

}  // namespace

DSoundManager::DSoundManager() { mSlotLock.Construct(); }

DSoundManager::~DSoundManager() {
    if (mDirectSound) {
        ReleaseInstances();
        FreeAllBuffers();
        mDirectSound->Release();
    }
    // The library is unloaded last because the Release calls above run code inside it.
    if (mLibrary) FreeLibrary(mLibrary);
}

bool DSoundManager::Init() {
    mMasterVolume = 1.0f;
    mEffectsVolume = 1.0f;
    mLastSweep = 0;
    // Init can run again: instances and buffers are let go before the DirectSound object that made
    // them, while the loaded library is kept for reuse.
    ReleaseInstances();
    FreeAllBuffers();
    if (mDirectSound) mDirectSound->Release();
    mDirectSound = nullptr;
    if (!mLibrary) mLibrary = LoadLibraryA("dsound.dll");
    {
        SlotLock lock(mSlotLock);
        for (SoundSlot& slot : mSlots) {
            slot.baseVolume = 1.0f;
            slot.basePan = 0;
        }
    }
    auto create = mLibrary ? reinterpret_cast<LPDIRECTSOUNDCREATE>(GetProcAddress(mLibrary, "DirectSoundCreate"))
                           : nullptr;
    if (!create) return true;  // silent operation
    if (FAILED(create(nullptr, &mDirectSound, nullptr))) {
        mDirectSound = nullptr;
        return false;
    }
    if (!mDirectSound) return true;
    // Normal cooperation with the main window, when the OS services know it.
    auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices());
    if (services && FAILED(mDirectSound->SetCooperativeLevel(services->GetWindow(), DSSCL_NORMAL))) return false;
    return true;
}

bool DSoundManager::IsInitialized() { return mDirectSound != nullptr; }

int DSoundManager::LoadSoundByName(const std::string& name) {
    int slot = -1;
    {
        SlotLock lock(mSlotLock);
        // A released slot has an empty name, so an empty name must not count as a match.
        for (int i = 0; i < kSoundSlots; ++i)
            if (mSlots[i].fileName == name && !name.empty()) return i;
        // This search runs down from the highest slot, while FindFreeSoundId runs up from 0, so
        // the two take numbers from opposite ends.
        for (int i = kSoundSlots - 1; i >= 0 && slot < 0; --i)
            if (IsFree(i)) slot = i;
        if (slot < 0) return -1;
        if (!mDirectSound) return slot;
        // Name and reservation are set before the lock is let go, so another thread asking for the
        // same name gets this slot even while it is still loading.
        mSlots[slot].fileName = name;
        mSlots[slot].reserved = true;
    }
    return FillReservedSlot(slot, name) ? slot : -1;
}

bool DSoundManager::LoadSound(int slot, const std::string& name) {
    if (!IsSlot(slot)) return false;
    {
        SlotLock lock(mSlotLock);
        // The old sound goes before the new one is read, so a failed load leaves the slot without
        // a buffer. Instances already playing the old sound go on with their own duplicates.
        ReleaseSlot(slot);
        if (!mDirectSound) return true;
        mSlots[slot].fileName = name;
        mSlots[slot].reserved = true;
    }
    return FillReservedSlot(slot, name);
}

bool DSoundManager::FillReservedSlot(int slot, const std::string& name) {
    // Decoding runs outside the lock so the main thread is not held up by a loader.
    // Each form is a probe: a sound in none of them is noted missing once, by its name.
    IDirectSoundBuffer* buffer = nullptr;
    {
        const LookupLog::Optional probing;
        // The order decides which file wins when several exist: a form is tried only if the one
        // before it could not be read, decoded or put into a buffer.
        buffer = LoadOggSound(name + ".ogg");
        if (!buffer) buffer = LoadWavSound(name + ".wav");
        if (!buffer) buffer = LoadAuSound(name + ".au");
    }
    if (!buffer) LookupLog::NoteMiss(LookupLog::Kind::File, name);
    SlotLock lock(mSlotLock);
    SoundSlot& target = mSlots[slot];
    if (!target.reserved) {
        // Released while loading: the sound is not wanted any more.
        if (buffer) buffer->Release();
        return false;
    }
    target.reserved = false;
    target.buffer = buffer;
    return buffer != nullptr;
}

IDirectSoundBuffer* DSoundManager::LoadOggSound(const std::string& path) { return LoadWithDecoder(path, &DecodeOggSound); }
IDirectSoundBuffer* DSoundManager::LoadWavSound(const std::string& path) { return LoadWithDecoder(path, &DecodeWavSound); }
IDirectSoundBuffer* DSoundManager::LoadAuSound(const std::string& path) { return LoadWithDecoder(path, &DecodeAuSound); }

// Gives null when the file cannot be read, decoded or turned into a buffer; otherwise the caller
// owns the one reference to the new buffer.
IDirectSoundBuffer* DSoundManager::LoadWithDecoder(const std::string& path, Decoder decode) {
    std::vector<uint8_t> file;
    DecodedSound sound;
    if (!ReadContentFile(path, file) || !decode(file.data(), file.size(), sound)) return nullptr;
    return CreateFilledBuffer(sound);
}

IDirectSoundBuffer* DSoundManager::CreateFilledBuffer(const DecodedSound& sound) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(sound.channels);
    format.nSamplesPerSec = static_cast<DWORD>(sound.sampleRate);
    format.wBitsPerSample = static_cast<WORD>(sound.bitsPerSample);
    // Bytes for one sample across the channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100
    // Hz that makes 176400 bytes per second, the figure GetLength later divides by.
    format.nBlockAlign = static_cast<WORD>(sound.channels * sound.bitsPerSample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    if (sound.channels < 1 || sound.channels > 2 || sound.bitsPerSample < 8 || sound.bitsPerSample > 16)
        return nullptr;  // not a format a sound buffer takes
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // The three control flags are what let instances change frequency, pan and volume, since
    // duplicates share the abilities of their source. Global focus keeps sounds audible when
    // another window is in front.
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                   DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = static_cast<DWORD>(sound.samples.size());
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    void* data = nullptr;
    DWORD bytes = 0;
    // Locking from offset 0 over the full size cannot wrap around the end, so one pointer is
    // enough and the second pair is null.
    if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &data, &bytes, nullptr, nullptr, 0))) {
        buffer->Release();
        return nullptr;
    }
    std::copy(sound.samples.begin(), sound.samples.begin() + bytes, static_cast<uint8_t*>(data));
    if (FAILED(buffer->Unlock(data, bytes, nullptr, 0))) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

void DSoundManager::ReleaseSound(int slot) {
    if (!IsSlot(slot)) return;
    SlotLock lock(mSlotLock);
    ReleaseSlot(slot);
}

// The caller must hold mSlotLock. Clearing the reservation is also how a load still in progress
// learns that its result is unwanted. The slot's volume and pan bias stay for the next sound.
void DSoundManager::ReleaseSlot(int slot) {
    SoundSlot& target = mSlots[slot];
    if (target.buffer) target.buffer->Release();
    target.buffer = nullptr;
    target.fileName.clear();
    target.reserved = false;
}

void DSoundManager::FreeAllBuffers() {
    SlotLock lock(mSlotLock);
    for (SoundSlot& slot : mSlots) {
        if (slot.buffer) slot.buffer->Release();
        slot.buffer = nullptr;
    }
}

void DSoundManager::SetVolume(float volume) {
    mEffectsVolume = volume;
    ReapplyVolumes();
}

// The bias is copied into an instance when it is created, so a change reaches later instances and
// not those already playing.
bool DSoundManager::SetVolumeBias(int slot, float volume) {
    if (!IsSlot(slot)) return false;
    SlotLock lock(mSlotLock);
    mSlots[slot].baseVolume = volume;
    return true;
}

bool DSoundManager::SetPanBias(int slot, int pan) {
    if (!IsSlot(slot)) return false;
    SlotLock lock(mSlotLock);
    mSlots[slot].basePan = pan;
    return true;
}

// The play slot shares ownership, so an instance plays on after the caller drops its pointer. One
// that is never started keeps its play slot until it is released.
std::shared_ptr<SoundInstance> DSoundManager::GetSoundInstance(int slot) {
    if (!IsSlot(slot)) return nullptr;
    int playSlot = FindFreeInstanceSlot();
    if (playSlot < 0) return nullptr;
    SlotLock lock(mSlotLock);
    const SoundSlot& sound = mSlots[slot];
    if (mDirectSound && !sound.buffer) return nullptr;
    // The lock is held while the duplicate is made, so that another thread cannot release the
    // source buffer in the meantime.
    auto instance = std::make_shared<DSoundInstance>(this, mDirectSound, sound.buffer);
    mPlaySlots[playSlot] = instance;
    instance->SetPanBias(sound.basePan);
    instance->SetVolumeBias(sound.baseVolume);
    return instance;
}

int DSoundManager::FindFreeInstanceSlot() {
    DWORD now = timeGetTime();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967000 to 500
    // gives 796, so no sweep yet.
    if (now - mLastSweep > 1000) {
        SweepFinishedInstances();
        mLastSweep = now;
    }
    for (int i = 0; i < kPlaySlots; ++i) {
        if (!mPlaySlots[i] || mPlaySlots[i]->IsReleased()) {
            mPlaySlots[i].reset();
            return i;
        }
    }
    return -1;
}

void DSoundManager::SweepFinishedInstances() {
    for (auto& instance : mPlaySlots)
        if (instance && instance->IsReleased()) instance.reset();
}

float DSoundManager::GetSoundLength(int slot) {
    if (!IsSlot(slot)) return 0.0f;
    SlotLock lock(mSlotLock);
    // A temporary instance does the measuring and releases its duplicate on return. An empty slot
    // or a missing DirectSound object gives 0.
    DSoundInstance probe(this, mDirectSound, mSlots[slot].buffer);
    return probe.GetLength();
}

void DSoundManager::ReleaseSounds() { FreeAllBuffers(); }

void DSoundManager::ReleaseInstances() {
    for (auto& instance : mPlaySlots) instance.reset();
}

float DSoundManager::GetMasterVolume() { return mMasterVolume; }

void DSoundManager::SetMasterVolume(float volume) {
    mMasterVolume = volume;
    ReapplyVolumes();
}

// Each instance's buffer holds an attenuation computed earlier, so a change of a shared volume is
// not heard until it is computed again here.
void DSoundManager::ReapplyVolumes() {
    for (auto& instance : mPlaySlots)
        if (instance) instance->ApplyVolume();
}

void DSoundManager::Flush() {}

void DSoundManager::StopAllSounds() {
    // Stop clears auto-release; keeping it lets the next sweep reclaim the instance.
    for (auto& instance : mPlaySlots) {
        if (!instance) continue;
        bool autoRelease = instance->GetAutoRelease();
        instance->Stop();
        instance->SetAutoRelease(autoRelease);
    }
}

int DSoundManager::FindFreeSoundId() {
    SlotLock lock(mSlotLock);
    for (int i = 0; i < kSoundSlots; ++i) {
        if (IsFree(i)) {
            // Marked under the same lock as the search, so no other thread can claim the slot in
            // between. The reservation lasts until a load into the slot ends or the slot is
            // released.
            mSlots[i].reserved = true;
            return i;
        }
    }
    return -1;
}

int DSoundManager::GetNumSounds() {
    SlotLock lock(mSlotLock);
    int count = 0;
    // Slots that are merely reserved or still loading have no buffer and are not counted.
    for (const SoundSlot& slot : mSlots)
        if (slot.buffer) ++count;
    return count;
}

// Each call takes one fade step per instance, so the call rate sets how fast sounds fade. A sound
// that fades out is only marked released; its play slot is emptied by a later search or sweep.
void DSoundManager::Update(float seconds) {
    for (auto& instance : mPlaySlots)
        if (instance) instance->UpdateFadeOut(seconds);
}

}  // namespace Tesmi
