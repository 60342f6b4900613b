/*
 * Sums a changing list of shared voices into a float buffer, then converts the total to 16-bit
 * stereo. One recursive mutex guards the list, the counter and the buffer, so voices can come and
 * go from other threads between blocks. A voice leaves through Remove, or when its MixInto returns
 * false.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AudioMixer::Add(const std::shared_ptr<MixerVoice>& voice) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Adding a voice already in the list does nothing; a second entry would play it twice as loud
    // and fast.
    if (std::find(mVoices.begin(), mVoices.end(), voice) == mVoices.end()) {
        mVoices.push_back(voice);
        ++mStarted;
    }
}

void AudioMixer::Remove(const MixerVoice* voice) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mVoices.erase(std::remove_if(mVoices.begin(), mVoices.end(),
                                 [voice](const std::shared_ptr<MixerVoice>& v) { return v.get() == voice; }),
                  mVoices.end());
}

bool AudioMixer::Contains(const MixerVoice* voice) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return std::any_of(mVoices.begin(), mVoices.end(),
                       [voice](const std::shared_ptr<MixerVoice>& v) { return v.get() == voice; });
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mVoices.size();
}

size_t AudioMixer::VoicesStarted() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mStarted;
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mScratch.assign(frames * kOutputChannels, 0.0f);
    // A voice that ends leaves the list; copy first so MixInto may touch the mixer.
    std::vector<std::shared_ptr<MixerVoice>> voices = mVoices;
    for (const auto& voice : voices) {
        // Remove locks the mutex this thread already holds, which is why it must be recursive.
        if (!voice->MixInto(mScratch.data(), frames, kOutputRate)) Remove(voice.get());
    }
    for (size_t i = 0; i < mScratch.size(); ++i) {
        // Clamping follows the summing: two voices at 0.75 give 1.5, or 49152, which is cut to
        // 32767.
        float s = std::clamp(mScratch[i] * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
}

float AttenuationToGain(long hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= -10000) return 0.0f;
    if (hundredthsOfDecibel >= 0) return 1.0f;
    // -600 gives 10^-0.3, about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace Platform
