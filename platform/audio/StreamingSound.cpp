/*
 * Plays sounds by decoding a source ahead into a voice's PCM buffer, which the mixer drains
 * through MixInto. Play, SetPosition and the device's Update top that buffer up through Refill.
 * The mixer's lock guards the voice's changing fields, but decoding runs outside it so that a slow
 * read does not hold up mixing. Devices and streams start with a count of zero, so a new one needs
 * an AddRef before a Release can free it.
 */
#include "platform/audio/StreamingSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/OggSampleSource.h"

namespace Platform {

OutputDevice::OutputDevice(std::shared_ptr<AudioOutput> output, std::shared_ptr<AudioMixer> mixer)
    : mOutput(std::move(output)), mMixer(std::move(mixer)) {}

OutputDevice::~OutputDevice() = default;

void OutputDevice::AddRef() { ++mRefs; }

void OutputDevice::Release() {
    if (--mRefs == 0) delete this;
}

void OutputDevice::Update() {
    // Refill leaves mStreams alone; attaching or detaching a stream inside this loop would
    // invalidate its iterators.
    for (StreamingSound* stream : mStreams)
        if (stream->IsPlaying()) stream->Refill();
}

void OutputDevice::Attach(StreamingSound* stream) { mStreams.push_back(stream); }

void OutputDevice::Detach(StreamingSound* stream) {
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

bool StreamVoice::MixInto(float* mix, size_t frames, int outputRate) {
    if (!playing) return false;
    PcmMixSource source{pcm.data(), format, BufferedFrames(), false};
    // The ratio is source frames per output frame: a 22050 Hz stream on a 44100 Hz output gives
    // 0.5.
    MixPcm(source, position, static_cast<double>(format.sampleRate) / outputRate, volume, volume, mix, frames);
    // Drop the frames played; the fraction stays for the next call.
    size_t played = std::min(static_cast<size_t>(position), source.frameCount);
    // For 16-bit stereo with position at 512.5, 512 frames (2048 bytes) go and 0.5 stays. The min
    // above keeps the erase inside the buffer when position has passed its end.
    pcm.erase(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(played * format.BlockAlign()));
    position -= static_cast<double>(played);
    if (pcm.empty() && sourceEnded) {
        playing = false;
        return false;
    }
    return true;  // an empty buffer before the end only plays silence until refilled
}

namespace {

PcmFormat FormatOf(audiere::SampleSource* source) {
    PcmFormat format;
    audiere::SampleFormat sampleFormat;
    source->GetFormat(format.channels, format.sampleRate, sampleFormat);
    format.bitsPerSample = sampleFormat == audiere::SF_U8 ? 8 : 16;
    return format;
}

}  // namespace

StreamingSound::StreamingSound(OutputDevice* device, audiere::SampleSource* source)
    : mDevice(device),
      mSource(source),
      mMixer(device->Mixer()),
      mVoice(std::make_shared<StreamVoice>(FormatOf(source))) {
    mDevice->Attach(this);
}

StreamingSound::~StreamingSound() {
    mMixer->Remove(mVoice.get());
    // The device's list holds bare pointers, so a stream left in it would be used by Update after
    // being freed.
    mDevice->Detach(this);
}

void StreamingSound::AddRef() { ++mRefs; }

void StreamingSound::Release() {
    if (--mRefs == 0) delete this;
}

void StreamingSound::Refill() {
    const PcmFormat& format = mVoice->format;
    const size_t target = static_cast<size_t>(format.sampleRate);
    size_t buffered;
    {
        std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
        if (mVoice->sourceEnded) return;
        buffered = mVoice->BufferedFrames();
    }
    // At 44100 Hz, 30000 buffered frames return here, while 20000 lead to decoding 24100 more.
    if (buffered >= target / 2) return;  // decode in big steps, not every frame
    size_t wanted = target - buffered;
    mDecodeBuffer.resize(wanted * static_cast<size_t>(format.BlockAlign()));
    size_t got = 0;
    bool ended = false;
    while (got < wanted) {
        int n = mSource->Read(static_cast<int>(wanted - got), mDecodeBuffer.data() + got * format.BlockAlign());
        if (n > 0) {
            got += static_cast<size_t>(n);
            mDecodedPosition += n;
            continue;
        }
        // Getting nothing while mDecodedPosition is 0 means there is nothing to repeat; ending
        // here keeps an empty repeating source from looping forever.
        if (!mRepeat || mDecodedPosition == 0) {
            ended = true;
            break;
        }
        mSource->Reset();
        mDecodedPosition = 0;
    }
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->pcm.insert(mVoice->pcm.end(), mDecodeBuffer.begin(),
                       mDecodeBuffer.begin() + static_cast<std::ptrdiff_t>(got * format.BlockAlign()));
    // Set under the same lock that adds the last frames; set any earlier, MixInto could find the
    // buffer empty and end the sound too soon.
    mVoice->sourceEnded = ended;
}

void StreamingSound::Play() {
    {
        std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
        if (mVoice->playing) return;
        // A stream that played to its end starts again from the beginning.
        if (mVoice->sourceEnded && mVoice->pcm.empty()) Rewind(0);
    }
    // Runs before playing is set, so the first mix already finds sound, and outside the lock,
    // which Refill takes only briefly.
    Refill();
    {
        std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
        mVoice->playing = true;
    }
    mMixer->Add(mVoice);
}

// Buffer and position are kept, so a later Play goes on from where the sound stopped.
void StreamingSound::Stop() {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->playing = false;
    mMixer->Remove(mVoice.get());
}

bool StreamingSound::IsPlaying() {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    return mVoice->playing;
}

void StreamingSound::Reset() { SetPosition(0); }

// The caller must hold the mixer's lock. The position is read back from the source, which may not
// land on the frame asked for. Clearing sourceEnded lets Refill decode again.
void StreamingSound::Rewind(int position) {
    mSource->SetPosition(position);
    mDecodedPosition = mSource->GetPosition();
    mVoice->pcm.clear();
    mVoice->position = 0.0;
    mVoice->sourceEnded = false;
}

void StreamingSound::SetPosition(int position) {
    bool playing;
    {
        std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
        Rewind(position);
        playing = mVoice->playing;
    }
    if (playing) Refill();
}

void StreamingSound::SetRepeat(bool repeat) { mRepeat = repeat; }

bool StreamingSound::GetRepeat() { return mRepeat; }

void StreamingSound::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    mVoice->volume = std::clamp(volume, 0.0f, 1.0f);
}

float StreamingSound::GetVolume() {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    return mVoice->volume;
}

int StreamingSound::GetLength() { return mSource->GetLength(); }

int StreamingSound::GetPosition() {
    std::lock_guard<std::recursive_mutex> lock(mMixer->Mutex());
    int length = mSource->GetLength();
    int position = mDecodedPosition - static_cast<int>(mVoice->BufferedFrames());
    // After a repeat the decoder may be behind the sound still buffered: with length 1000, 200
    // decoded and 500 buffered, -300 becomes 700. The added length is needed because % keeps the
    // sign of a negative number.
    if (length > 0) position = ((position % length) + length) % length;
    return position;
}

}  // namespace Platform

audiere::AudioDevice* AdrOpenDevice(const char* /*name*/, const char* /*parameters*/) {
    auto output = Platform::AudioOutput::Acquire();
    if (!output) return nullptr;
    // Fetched first, because the next line moves output away.
    auto mixer = output->Mixer();
    return new Platform::OutputDevice(std::move(output), std::move(mixer));
}

audiere::SampleSource* AdrOpenSampleSourceFromFile(audiere::File* file, int fileFormat) {
    if (fileFormat != audiere::FF_AUTODETECT && fileFormat != audiere::FF_OGG) return nullptr;
    return Platform::OggSampleSource::Open(file);
}

audiere::OutputStream* AdrOpenSound(audiere::AudioDevice* device, audiere::SampleSource* source, bool streaming) {
    // The cast gives null for a null device as well as for one of another class, so one test
    // covers both.
    auto* output = dynamic_cast<Platform::OutputDevice*>(device);
    if (!output || !source || !streaming) return nullptr;
    return new Platform::StreamingSound(output, source);
}
