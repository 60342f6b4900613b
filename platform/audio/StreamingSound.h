#pragma once
// The library's output device and its streaming sounds. A stream decodes
// ahead on the main thread (on play, seek and every device update) into a
// buffer that the mixer's voice drains, so the audio thread never reads files.
#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/PcmMix.h"

namespace Platform {

class AudioOutput;
class StreamingSound;

class OutputDevice : public audiere::AudioDevice {
public:
    OutputDevice(std::shared_ptr<AudioOutput> output, std::shared_ptr<AudioMixer> mixer);
    virtual ~OutputDevice();

    void AddRef() override;
    void Release() override;
    void Update() override;

    const std::shared_ptr<AudioMixer>& Mixer() const { return mMixer; }
    void Attach(StreamingSound* stream);
    void Detach(StreamingSound* stream);

private:
    std::shared_ptr<AudioOutput> mOutput;  // keeps the device open
    std::shared_ptr<AudioMixer> mMixer;
    std::vector<StreamingSound*> mStreams;
    std::atomic<int> mRefs{0};
};

// The decoded frames waiting to be played; touched under the mixer's lock.
class StreamVoice : public MixerVoice {
public:
    explicit StreamVoice(const PcmFormat& format) : format(format) {}
    bool MixInto(float* mix, size_t frames, int outputRate) override;
    size_t BufferedFrames() const { return pcm.size() / static_cast<size_t>(format.BlockAlign()); }

    PcmFormat format;
    std::vector<uint8_t> pcm;
    double position = 0.0;  // fractional frame inside pcm
    float volume = 1.0f;
    bool playing = false;
    bool sourceEnded = false;
};

class StreamingSound : public audiere::OutputStream {
public:
    StreamingSound(OutputDevice* device, audiere::SampleSource* source);
    virtual ~StreamingSound();

    void AddRef() override;
    void Release() override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    void Reset() override;
    void SetRepeat(bool repeat) override;
    bool GetRepeat() override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    int GetLength() override;
    void SetPosition(int position) override;
    int GetPosition() override;

    // Decodes until about a second of sound is buffered (looping when repeating).
    void Refill();

private:
    void Rewind(int position);

    audiere::Ref<OutputDevice> mDevice;
    audiere::Ref<audiere::SampleSource> mSource;
    std::shared_ptr<AudioMixer> mMixer;
    std::shared_ptr<StreamVoice> mVoice;
    std::vector<uint8_t> mDecodeBuffer;
    int mDecodedPosition = 0;  // frames of the source decoded so far
    bool mRepeat = false;
    std::atomic<int> mRefs{0};
};

}  // namespace Platform
