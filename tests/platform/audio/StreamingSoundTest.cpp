// Streaming sounds decode ahead into their mixer voice; checked on the mixed samples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudioOutput.h"
#include "resources/SoundDecoders.h"
#include "support/TestSupport.h"

namespace {

// A library file over bytes in memory.
class MemoryFile : public audiere::File {
public:
    // The reference count starts at 0, so the object belongs on the heap in a Ref: the Release
    // that matches the last AddRef deletes it.
    explicit MemoryFile(std::string bytes) : mBytes(std::move(bytes)) {}
    virtual ~MemoryFile() = default;
    void AddRef() override { ++mRefs; }
    void Release() override {
        if (--mRefs == 0) delete this;
    }
    int Read(void* buffer, int size) override {
        // Clamped to what is left, so a read at the end returns 0. Seek keeps mPos between 0 and
        // the size, so what is left can't be negative.
        int n = std::min<int>(size, static_cast<int>(mBytes.size()) - mPos);
        std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(n));
        mPos += n;
        return n;
    }
    bool Seek(int position, audiere::SeekMode mode) override {
        int base = mode == audiere::BEGIN ? 0 : mode == audiere::CURRENT ? mPos : static_cast<int>(mBytes.size());
        // The end itself is a valid place, just past the last byte; a refused seek leaves mPos
        // where it was.
        if (base + position < 0 || base + position > static_cast<int>(mBytes.size())) return false;
        mPos = base + position;
        return true;
    }
    int Tell() override { return mPos; }

private:
    std::string mBytes;
    int mPos = 0;
    int mRefs = 0;
};

std::string Tone(const char* name) {
    return TestSupport::ReadFile(std::string(std::getenv("TESMI_TEST_DATA")) + "/sound/" + name);
}

class StreamingSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDevice = AdrOpenDevice(nullptr, nullptr);
        ASSERT_TRUE(mDevice);
        mOutput = Platform::AudioOutput::Acquire();
        mOutput->Hold(true);
    }

    // A null source comes back as an empty stream before AdrOpenSound is called; the test for
    // unreadable bytes relies on that.
    audiere::Ref<audiere::OutputStream> Open(const std::string& bytes) {
        audiere::Ref<audiere::File> file(new MemoryFile(bytes));
        audiere::Ref<audiere::SampleSource> source(AdrOpenSampleSourceFromFile(file.Get(), audiere::FF_AUTODETECT));
        if (!source) return {};
        return audiere::Ref<audiere::OutputStream>(AdrOpenSound(mDevice.Get(), source.Get(), true));
    }

    // Frames are interleaved stereo: frame i is at out[2 * i] and out[2 * i + 1]. Playback moves
    // on by the frames asked for, so a test sets the pace itself.
    std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        mOutput->Mixer()->Mix(out.data(), frames);
        return out;
    }

    audiere::Ref<audiere::AudioDevice> mDevice;
    std::shared_ptr<Platform::AudioOutput> mOutput;
};

TEST_F(StreamingSoundTest, PlaysTheDecodedSamplesAtItsVolume) {
    std::string bytes = Tone("tone-mono-44100.ogg");
    Tesmi::DecodedSound reference;
    ASSERT_TRUE(Tesmi::DecodeOggSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reference));
    auto stream = Open(bytes);
    ASSERT_TRUE(stream);
    // Counted in frames: 0.25 s at 44100 Hz.
    EXPECT_EQ(11025, stream->GetLength());
    stream->SetVolume(0.5f);
    stream->Play();
    std::vector<int16_t> out = Mix(2000);
    for (size_t i = 0; i < 2000; ++i) {
        int16_t sample;
        std::memcpy(&sample, &reference.samples[i * 2], 2);
        // One unit of room covers the rounding of the halved sample: 1001 gives 500.5, and 500 or
        // 501 both pass.
        ASSERT_NEAR(sample * 0.5, out[i * 2], 1.0) << i;
        ASSERT_EQ(out[i * 2], out[i * 2 + 1]) << i;
    }
    EXPECT_EQ(2000, stream->GetPosition());
}

TEST_F(StreamingSoundTest, EndsOrRepeatsAtTheEnd) {
    std::string bytes = Tone("tone-stereo-22050.ogg");  // 1 s at 22050 Hz: 2 s of output at 44100
    auto once = Open(bytes);
    auto looped = Open(bytes);
    ASSERT_TRUE(once && looped);
    looped->SetRepeat(true);
    once->Play();
    looped->Play();
    for (int i = 0; i < 10; ++i) {
        Mix(44100 / 4);
        mDevice->Update();  // keeps the streams fed
    }
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looped->IsPlaying());
    // Ten mixes of 11025 frames are 110250 frames of output, or 55125 of the file's own at 22050
    // Hz; whole turns of 22050 leave 11025.
    EXPECT_NEAR(11025, looped->GetPosition(), 2);  // 2.5 s of output is 1.25 turns

    // Played to its end, a stream starts over from the beginning.
    once->Play();
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_EQ(0, once->GetPosition());
    once->SetPosition(22000);
    // From 22000 there are 50 source frames left, which is 100 frames of output, so 200 run past
    // the end.
    Mix(200);
    EXPECT_FALSE(once->IsPlaying());
    once->Reset();
    EXPECT_EQ(0, once->GetPosition());
}

TEST_F(StreamingSoundTest, UnreadableFilesGiveNoSource) {
    EXPECT_FALSE(Open(""));
    EXPECT_FALSE(Open("RIFF and some bytes that are no sound"));
    EXPECT_FALSE(Open(Tone("tone-mono-44100.ogg").substr(0, 100)));
    // Open never passes a null source on, so this case calls the library directly.
    EXPECT_FALSE(AdrOpenSound(mDevice.Get(), nullptr, true));
}

}  // namespace
