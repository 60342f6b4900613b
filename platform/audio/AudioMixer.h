#pragma once
// The project's software mixer: voices are summed into 16-bit stereo frames
// at a fixed output rate. The SDL audio callback pulls from it; tests call
// Mix directly and look at the samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

// One sound source playing in the mixer. Called on the audio thread with the
// mixer's lock held.
class MixerVoice {
public:
    virtual ~MixerVoice() = default;
    // Adds `frames` interleaved stereo frames (at `outputRate`) into `mix`.
    // Returns false once the voice has ended; the mixer then drops it.
    virtual bool MixInto(float* mix, size_t frames, int outputRate) = 0;
};

class AudioMixer {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;

    // Voice state shared with the audio thread is changed under this lock.
    std::recursive_mutex& Mutex() { return mMutex; }

    void Add(const std::shared_ptr<MixerVoice>& voice);
    void Remove(const MixerVoice* voice);
    bool Contains(const MixerVoice* voice) const;
    size_t VoiceCount() const;
    // Voices added since the mixer was made. Unlike VoiceCount it does not
    // drop when a short sound has already played out on the audio thread.
    size_t VoicesStarted() const;

    // Renders `frames` interleaved stereo 16-bit frames.
    void Mix(int16_t* out, size_t frames);

private:
    mutable std::recursive_mutex mMutex;
    std::vector<std::shared_ptr<MixerVoice>> mVoices;
    size_t mStarted = 0;
    std::vector<float> mScratch;
};

// Gain factor of an attenuation in hundredths of a decibel; -10000 or less is silence.
float AttenuationToGain(long hundredthsOfDecibel);

}  // namespace Platform
