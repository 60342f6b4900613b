#pragma once
// The one SDL audio device of the program, pulling its samples from the
// project's mixer. Shared by the DirectSound and music stand-ins.
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace Platform {

class AudioOutput {
public:
    // The open output, opened on first use and closed when the last holder
    // lets go; null when no audio device can be opened.
    static std::shared_ptr<AudioOutput> Acquire();

    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const std::shared_ptr<AudioMixer>& Mixer() const { return mMixer; }

    // While held the device plays silence and the mixer is not pulled, so
    // playback positions stand still (tests rely on this).
    void Hold(bool held);

private:
    AudioOutput() = default;
    bool Open();
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned mDevice = 0;
    std::shared_ptr<AudioMixer> mMixer = std::make_shared<AudioMixer>();
};

}  // namespace Platform
