/*
 * Hands out a reference-counted sound object whose buffers play through one shared mixer.
 * DirectSoundCreate acquires the audio output, takes its mixer and gives both to the object, while
 * CreateDirectSoundOnMixer supplies a mixer alone. The object checks each request and builds
 * SoundBuffer objects, which do the playing and hold the mixer themselves.
 */
#include "platform/dsound/DSound.h"

#include <atomic>
#include <new>

#include "platform/WinLibrary.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dsound/SoundBuffer.h"

namespace Platform {

namespace {

// The block alignment must equal the one computed from channels and bits, because buffers divide
// byte counts by both. The frequency limits also turn away rates too large for the int.
bool IsPlayablePcm(const WAVEFORMATEX& format) {
    PcmFormat pcm;
    pcm.channels = format.nChannels;
    pcm.bitsPerSample = format.wBitsPerSample;
    pcm.sampleRate = static_cast<int>(format.nSamplesPerSec);
    return format.wFormatTag == WAVE_FORMAT_PCM && pcm.IsValid() && format.nBlockAlign == pcm.BlockAlign() &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

class DirectSound : public IDirectSound {
public:
    DirectSound(std::shared_ptr<AudioOutput> output, std::shared_ptr<AudioMixer> mixer)
        : mOutput(std::move(output)), mMixer(std::move(mixer)) {}
    virtual ~DirectSound() = default;

    ULONG AddRef() override { return ++mRefs; }

    ULONG Release() override {
        ULONG left = --mRefs;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) override {
        if (!desc || !buffer || outer || desc->dwSize != sizeof(DSBUFFERDESC) || !desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (!IsPlayablePcm(*desc->lpwfxFormat) || desc->dwBufferBytes == 0 || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        // Up to DSBSIZE_MAX bytes are allocated here, so running out of memory is reported as an
        // error code.
        try {
            *buffer = new SoundBuffer(mMixer, *desc->lpwfxFormat, desc->dwBufferBytes);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override {
        // The cast gives null for a null pointer and for a buffer of another class, so both are
        // refused.
        auto* source = dynamic_cast<SoundBuffer*>(original);
        if (!source || !duplicate) return DSERR_INVALIDPARAM;
        *duplicate = new SoundBuffer(*source);
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND /*window*/, DWORD level) override {
        return level == DSSCL_NORMAL ? DS_OK : DSERR_INVALIDPARAM;
    }

private:
    // Null for an object made by CreateDirectSoundOnMixer.
    std::shared_ptr<AudioOutput> mOutput;  // keeps the device open
    std::shared_ptr<AudioMixer> mMixer;
    std::atomic<ULONG> mRefs{1};
};

}  // namespace

LPDIRECTSOUND CreateDirectSoundOnMixer(const std::shared_ptr<AudioMixer>& mixer) {
    return new DirectSound(nullptr, mixer);
}

}  // namespace Platform

HRESULT DirectSoundCreate(const GUID* /*device*/, LPDIRECTSOUND* directSound, void* outer) {
    if (!directSound || outer) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    auto output = Platform::AudioOutput::Acquire();
    if (!output) return DSERR_NODRIVER;
    // Fetched in its own statement because the next one moves output away.
    auto mixer = output->Mixer();
    *directSound = new Platform::DirectSound(std::move(output), std::move(mixer));
    return DS_OK;
}

namespace {
// FARPROC drops the signature, so a caller must cast the pointer back to LPDIRECTSOUNDCREATE.
const Platform::LibraryExport gDirectSoundCreateExport("dsound.dll", "DirectSoundCreate",
                                                       reinterpret_cast<FARPROC>(&DirectSoundCreate));
}  // namespace
