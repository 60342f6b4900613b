/*
 * Plays blocks of PCM samples through the mixer. A SoundBuffer is the caller's handle, and its
 * SoundBufferVoice holds the playback state that MixInto reads and advances. Both sides share that
 * state, so the buffer's methods touch it under the mixer's mutex. Play marks the voice as playing
 * and adds it to the mixer; Stop, the destructor or the end of a one-shot sound finishes it.
 */
#include "platform/dsound/SoundBuffer.h"

#include <cmath>

namespace Platform {

namespace {

PcmFormat ToPcmFormat(const WAVEFORMATEX& format) {
    PcmFormat pcm;
    pcm.channels = format.nChannels;
    pcm.bitsPerSample = format.wBitsPerSample;
    pcm.sampleRate = static_cast<int>(format.nSamplesPerSec);
    return pcm;
}

}  // namespace

// Members initialize in declaration order, so samples and format must stay declared before
// frameCount and frequency, which read them. The division drops an incomplete last frame: 10 bytes
// at 4 per frame give 2 frames.
SoundBufferVoice::SoundBufferVoice(std::shared_ptr<const std::vector<uint8_t>> samplesIn, const PcmFormat& formatIn)
    : samples(std::move(samplesIn)),
      format(formatIn),
      frameCount(samples->size() / static_cast<size_t>(format.BlockAlign())),
      frequency(static_cast<DWORD>(format.sampleRate)) {}

// Returns false once the voice has nothing more to play. The caller must hold the mixer lock,
// since none is taken here.
bool SoundBufferVoice::MixInto(float* mix, size_t frames, int outputRate) {
    if (!playing) return false;
    float gain = AttenuationToGain(volume);
    // Pan only weakens the opposite side: with pan 1000 the left gain is multiplied by
    // AttenuationToGain(-1000) and the right by 1.
    float left = gain * (pan > 0 ? AttenuationToGain(-pan) : 1.0f);
    float right = gain * (pan < 0 ? AttenuationToGain(pan) : 1.0f);
    PcmMixSource source{samples->data(), format, frameCount, looping};
    // Source frames per output frame: 22050 Hz into 44100 Hz steps by 0.5.
    double step = static_cast<double>(frequency) / outputRate;
    size_t done = 0;
    while (done < frames) {
        // Output is interleaved stereo, hence two floats per frame. A looping sound may need
        // several passes to fill one request.
        done += MixPcm(source, position, step, left, right, mix + done * 2, frames - done);
        if (position < static_cast<double>(frameCount)) continue;
        // An empty sound ends even when looping, as the remainder by zero below would not be a
        // number.
        if (!looping || frameCount == 0) {
            // A one-shot sound ends and rewinds, ready to be played again.
            playing = false;
            position = 0.0;
            return false;
        }
        // Keeps the fraction past the end so that loops stay in time: 1000.5 of 1000 frames
        // becomes 0.5.
        position = std::fmod(position, static_cast<double>(frameCount));
    }
    return true;
}

// Silence is 0x80 for 8-bit samples, which are unsigned, and 0 otherwise.
SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> mixer, const WAVEFORMATEX& format, DWORD bytes)
    : mMixer(std::move(mixer)),
      mFormat(format),
      mSamples(std::make_shared<std::vector<uint8_t>>(bytes, format.wBitsPerSample == 8 ? 0x80 : 0)),
      mVoice(std::make_shared<SoundBufferVoice>(mSamples, ToPcmFormat(format))) {}

// Volume, pan, frequency and position are not taken over: the duplicate starts stopped, at the
// format's own rate.
SoundBuffer::SoundBuffer(const SoundBuffer& original)
    : IDirectSoundBuffer(),
      mMixer(original.mMixer),
      mFormat(original.mFormat),
      mSamples(original.mSamples),
      mVoice(std::make_shared<SoundBufferVoice>(mSamples, ToPcmFormat(mFormat))) {}

SoundBuffer::~SoundBuffer() { mMixer->Remove(mVoice.get()); }

ULONG SoundBuffer::AddRef() { return ++mRefs; }

// The count is kept in a local because members are gone after the delete.
ULONG SoundBuffer::Release() {
    ULONG left = --mRefs;
    if (left == 0) delete this;
    return left;
}

// The caller must fill in dwSize first. The flags are the same for every buffer, whatever its
// creator asked for.
HRESULT SoundBuffer::GetCaps(DSBCAPS* caps) {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                    DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    caps->dwBufferBytes = static_cast<DWORD>(mSamples->size());
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

// A null format with sizeWritten set just asks for the size needed.
HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
    if (format && sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    if (format) *format = mFormat;
    if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    *status = 0;
    // Looping is reported only during play, so the result is 0, 1 or 5.
    if (mVoice->playing) *status = DSBSTATUS_PLAYING | (mVoice->looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    // The fraction is cut before multiplying, so the cursor falls on a frame boundary: frame 10.7
    // at 4 bytes gives 40.
    DWORD bytes = static_cast<DWORD>(mVoice->position) * mFormat.nBlockAlign;
    if (playCursor) *playCursor = bytes;
    if (writeCursor) *writeCursor = bytes;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
    if (position > mSamples->size()) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    // Integer division rounds down to a whole frame: byte 43 at 4 per frame gives frame 10.
    mVoice->position = static_cast<double>(position / mFormat.nBlockAlign);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    *volume = mVoice->volume;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->volume = volume;
    return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    *pan = mVoice->pan;
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->pan = pan;
    return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
    if (!frequency) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    *frequency = mVoice->frequency;
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
    // Must come before the range check, which would refuse the value 0.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = mFormat.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->frequency = frequency;
    return DS_OK;
}

// Gives a pointer straight into the samples, so what is written there is also heard in duplicates.
HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                          DWORD /*flags*/) {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    // Compares with the space left, because offset + bytes could wrap around in a DWORD.
    if (offset > mSamples->size() || bytes > mSamples->size() - offset) return DSERR_INVALIDPARAM;
    *part1 = mSamples->data() + offset;
    *bytes1 = bytes;
    // A static buffer never wraps, so the second part is always empty.
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    return DS_OK;
}

// Nothing needs copying back, as Lock gave out the sample memory itself.
HRESULT SoundBuffer::Unlock(void* part1, DWORD /*bytes1*/, void* /*part2*/, DWORD /*bytes2*/) {
    return part1 ? DS_OK : DSERR_INVALIDPARAM;
}

// The position is left alone, so play resumes where Stop left it, and a call during play only
// changes looping.
HRESULT SoundBuffer::Play(DWORD /*reserved*/, DWORD /*priority*/, DWORD flags) {
    {
        std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
        mVoice->looping = (flags & DSBPLAY_LOOPING) != 0;
        mVoice->playing = true;
    }
    // Added after playing is set, since MixInto reports an idle voice as finished.
    mMixer->Add(mVoice);
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->playing = false;
    // Called with the lock still held, so the mixer's mutex has to stay recursive if Remove locks
    // it too.
    mMixer->Remove(mVoice.get());
    return DS_OK;
}

}  // namespace Platform
