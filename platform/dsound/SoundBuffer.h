#pragma once
// A static sound buffer of the DirectSound stand-in. Duplicates share the
// sample memory and each play independently as their own mixer voice.
#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/PcmMix.h"
#include "platform/dsound/DSound.h"

namespace Platform {

// Playback state of one buffer; read by the audio thread under the mixer lock.
class SoundBufferVoice : public MixerVoice {
public:
    SoundBufferVoice(std::shared_ptr<const std::vector<uint8_t>> samples, const PcmFormat& format);

    bool MixInto(float* mix, size_t frames, int outputRate) override;

    std::shared_ptr<const std::vector<uint8_t>> samples;
    PcmFormat format;
    size_t frameCount;
    double position = 0.0;  // in frames
    DWORD frequency;
    LONG volume = 0;
    LONG pan = 0;
    bool playing = false;
    bool looping = false;
};

class SoundBuffer : public IDirectSoundBuffer {
public:
    // A new buffer of `bytes` zeroed bytes in `format`.
    SoundBuffer(std::shared_ptr<AudioMixer> mixer, const WAVEFORMATEX& format, DWORD bytes);
    // A duplicate over the same samples, with its own playback state.
    SoundBuffer(const SoundBuffer& original);
    virtual ~SoundBuffer();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(DSBCAPS* caps) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;

private:
    std::shared_ptr<AudioMixer> mMixer;
    WAVEFORMATEX mFormat;
    std::shared_ptr<std::vector<uint8_t>> mSamples;
    std::shared_ptr<SoundBufferVoice> mVoice;
    std::atomic<ULONG> mRefs{1};
};

}  // namespace Platform
