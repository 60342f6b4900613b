/*
 * Shares one SDL playback device among its holders. Acquire hands out the live output or opens a
 * new one, and from then on SDL calls Callback, which has the mixer fill each buffer. The global
 * pointer is weak, so the device closes with its last holder.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <cstdint>
#include <mutex>

namespace Platform {

namespace {
std::mutex gOutputMutex;
std::weak_ptr<AudioOutput> gOutput;
}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::Acquire() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    if (auto existing = gOutput.lock()) return existing;
    std::shared_ptr<AudioOutput> output(new AudioOutput());
    // A failed open leaves gOutput unset, so the next call tries again.
    if (!output->Open()) return nullptr;
    gOutput = output;
    return output;
}

bool AudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (mDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; no callback runs before this.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

AudioOutput::~AudioOutput() {
    if (mDevice == 0) return;
    // Closing ends the callbacks before mMixer, which they use, is destroyed.
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Hold(bool held) {
    SDL_PauseAudioDevice(mDevice, held ? 1 : 0);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // Four bytes make one frame, so 4096 bytes are 1024 frames.
    size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * AudioMixer::kOutputChannels);
    output->mMixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace Platform
