// Sound buffers played through the mixer, checked on the mixed samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/dsound/DSound.h"

namespace {

// Derives the block and byte rates from the other fields: 16-bit mono at 44100 Hz has 2-byte
// frames and 88200 bytes per second.
WAVEFORMATEX PcmFormat(WORD channels, WORD bits, DWORD rate) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.wBitsPerSample = bits;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    return f;
}

// Gives each test its own mixer with a sound object on top. Mixed frames are pulled by calling
// Mix, so results depend on the frames asked for and not on elapsed time. mBuffers holds the
// references that TearDown releases, so a test that creates a buffer without Buffer16 has to add
// it there.
class DirectSoundMixTest : public ::testing::Test {
protected:
    void SetUp() override { mSound = Platform::CreateDirectSoundOnMixer(mMixer); }
    void TearDown() override {
        // Buffers are released before the sound object that created them.
        for (auto* b : mBuffers) b->Release();
        mSound->Release();
    }

    // A buffer filled with the given 16-bit samples.
    IDirectSoundBuffer* Buffer16(const std::vector<int16_t>& samples, WORD channels = 1, DWORD rate = 44100) {
        WAVEFORMATEX format = PcmFormat(channels, 16, rate);
        // The size is in bytes, two for each sample, so three samples make a 6-byte buffer.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN,
                          static_cast<DWORD>(samples.size() * 2), 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(DS_OK, mSound->CreateSoundBuffer(&desc, &buffer, nullptr));
        void* p;
        DWORD n;
        // Locking from offset 0 for the full size cannot wrap, so one piece covers the buffer and
        // the second pointer and size stay null.
        EXPECT_EQ(DS_OK, buffer->Lock(0, desc.dwBufferBytes, &p, &n, nullptr, nullptr, 0));
        std::memcpy(p, samples.data(), n);
        EXPECT_EQ(DS_OK, buffer->Unlock(p, n, nullptr, 0));
        mBuffers.push_back(buffer);
        return buffer;
    }

    // The output is interleaved stereo: frame i has its left sample at 2i and its right at 2i + 1.
    // Each call moves the playing buffers on by that many frames.
    std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        mMixer->Mix(out.data(), frames);
        return out;
    }

    std::shared_ptr<Platform::AudioMixer> mMixer = std::make_shared<Platform::AudioMixer>();
    IDirectSound* mSound = nullptr;
    std::vector<IDirectSoundBuffer*> mBuffers;
};

// Volume and pan are in hundredths of a decibel, so the gain is 10^(value / 2000): -600 gives
// 10^-0.3, about 0.5. A positive pan lowers the left side and a negative one the right, 2000
// giving 0.1. At -10000 the gain is exactly 0.
TEST_F(DirectSoundMixTest, ToneAtVolumeAndPanGivesExpectedAmplitudes) {
    struct Case {
        LONG volume, pan;
        double left, right;  // expected gains
    } cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
        {0, 2000, 0.1, 1.0},
        {0, -2000, 1.0, 0.1},
        {-1000, -10000, std::pow(10.0, -0.5), 0.0},
        {-10000, 0, 0.0, 0.0},
    };
    std::vector<int16_t> tone;
    for (int i = 0; i < 64; ++i) tone.push_back(static_cast<int16_t>(std::lrint(20000 * std::sin(i * 0.3))));
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = Buffer16(tone);
        ASSERT_EQ(DS_OK, buffer->SetVolume(c.volume));
        ASSERT_EQ(DS_OK, buffer->SetPan(c.pan));
        ASSERT_EQ(DS_OK, buffer->Play(0, 0, 0));
        std::vector<int16_t> out = Mix(tone.size());
        for (size_t i = 0; i < tone.size(); ++i) {
            // The tolerance of one step leaves room for rounding to whole samples.
            EXPECT_NEAR(out[i * 2], tone[i] * c.left, 1.0) << "volume " << c.volume << " pan " << c.pan;
            EXPECT_NEAR(out[i * 2 + 1], tone[i] * c.right, 1.0) << "volume " << c.volume << " pan " << c.pan;
        }
        // Stopped so that this case's tone cannot add to the next case's mix.
        buffer->Stop();
    }
}

// The sums 40000 and -40000 are held at the 16-bit limits instead of wrapping round, while 100 +
// 100 passes unchanged. The even indices read the left channel.
TEST_F(DirectSoundMixTest, VoicesAddUpAndClip) {
    IDirectSoundBuffer* a = Buffer16({20000, -20000, 100});
    IDirectSoundBuffer* b = Buffer16({20000, -20000, 100}, 1);
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(32767, out[0]);
    EXPECT_EQ(-32768, out[2]);
    EXPECT_EQ(200, out[4]);
}

TEST_F(DirectSoundMixTest, OneShotEndsAndRewindsWhileLoopWraps) {
    IDirectSoundBuffer* once = Buffer16({1000, 2000});
    IDirectSoundBuffer* loop = Buffer16({10, 20, 30}, 2);  // stereo: frames (10,20), then 30 is a half frame
    once->Play(0, 0, 0);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> out = Mix(4);
    // The mono sample goes to both sides: 1000 + 10 and 1000 + 20, then 2000 + 10 and 2000 + 20 as
    // the loop repeats its one whole frame. From the third frame on only the loop sounds, and its
    // odd sample 30 is never heard.
    EXPECT_EQ((std::vector<int16_t>{1010, 1020, 2010, 2020, 10, 20, 10, 20}), out);
    // Starting from 99 shows that the zeros checked below were written by the calls.
    DWORD status = 99, position = 99;
    once->GetStatus(&status);
    once->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(0u, status);
    EXPECT_EQ(0u, position);
    loop->GetStatus(&status);
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, status);
    // The ended one-shot has left the mixer but still counts as started.
    EXPECT_EQ(1u, mMixer->VoiceCount());
    EXPECT_EQ(2u, mMixer->VoicesStarted());
}

TEST_F(DirectSoundMixTest, FrequencyChangesTheStepThroughTheSamples) {
    IDirectSoundBuffer* buffer = Buffer16({0, 1000, 2000, 3000});
    // Half of the mixer's 44100 Hz, so each output frame moves on by half a sample.
    ASSERT_EQ(DS_OK, buffer->SetFrequency(22050));
    buffer->Play(0, 0, 0);
    // Six frames read positions 0 to 2.5, so no value depends on what follows the last sample.
    std::vector<int16_t> out = Mix(6);
    // Half speed: every other output frame lies halfway between two samples.
    EXPECT_EQ((std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500}), out);
    DWORD frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(22050u, frequency);
    // Both values lie just outside DirectSound's range of 100 to 100000.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(99));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(100001));
}

TEST_F(DirectSoundMixTest, DuplicatesShareSamplesButPlayOnTheirOwn) {
    IDirectSoundBuffer* original = Buffer16({4000, 4000, 4000, 4000});
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(DS_OK, mSound->DuplicateSoundBuffer(original, &copy));
    // The duplicate has its own reference and must be released like the original.
    mBuffers.push_back(copy);
    // Silent but still playing, so what is heard comes from the original alone while the copy's
    // position moves on.
    copy->SetVolume(-10000);
    copy->Play(0, 0, 0);
    original->SetCurrentPosition(4);  // bytes: frame 2
    original->Play(0, 0, 0);
    std::vector<int16_t> out = Mix(3);
    // The original starts at frame 2 of 4, so two frames sound and the third is silent.
    EXPECT_EQ((std::vector<int16_t>{4000, 4000, 4000, 4000, 0, 0}), out);
    DWORD copyStatus = 0, position = 0;
    copy->GetStatus(&copyStatus);
    copy->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(DSBSTATUS_PLAYING, copyStatus);
    // Three frames of 2 bytes each, counted from the copy's own start at 0.
    EXPECT_EQ(6u, position);
}

TEST_F(DirectSoundMixTest, EightBitSamplesAreUnsigned) {
    WAVEFORMATEX format = PcmFormat(1, 8, 44100);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 3, 0, &format};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(DS_OK, mSound->CreateSoundBuffer(&desc, &buffer, nullptr));
    mBuffers.push_back(buffer);
    void* p;
    DWORD n;
    buffer->Lock(0, 3, &p, &n, nullptr, nullptr, 0);
    const uint8_t bytes[] = {128, 192, 0};
    std::memcpy(p, bytes, 3);
    buffer->Unlock(p, n, nullptr, 0);
    buffer->Play(0, 0, 0);
    // Silence is at 128, and the distance from it is scaled by 256: 192 gives 64 * 256 = 16384,
    // and 0 gives -32768.
    EXPECT_EQ((std::vector<int16_t>{0, 0, 16384, 16384, -32768, -32768}), Mix(3));
}

TEST_F(DirectSoundMixTest, BadRequestsAreRefused) {
    WAVEFORMATEX format = PcmFormat(1, 16, 44100);
    IDirectSoundBuffer* buffer = nullptr;
    DSBUFFERDESC empty{sizeof(DSBUFFERDESC), 0, 0, 0, &format};
    EXPECT_EQ(DSERR_INVALIDPARAM, mSound->CreateSoundBuffer(&empty, &buffer, nullptr));
    WAVEFORMATEX odd = PcmFormat(3, 16, 44100);
    // 60 bytes are ten whole 6-byte frames, so the size fits and the channel count is what gets
    // refused.
    DSBUFFERDESC threeChannels{sizeof(DSBUFFERDESC), 0, 60, 0, &odd};
    EXPECT_EQ(DSERR_INVALIDPARAM, mSound->CreateSoundBuffer(&threeChannels, &buffer, nullptr));
    IDirectSoundBuffer* small = Buffer16({1, 2});
    void* p;
    DWORD n;
    // The buffer has 4 bytes, and 4 bytes from offset 2 would end at 6.
    EXPECT_EQ(DSERR_INVALIDPARAM, small->Lock(2, 4, &p, &n, nullptr, nullptr, 0));
    // Volume can only lower the level, so 0 is the highest value accepted.
    EXPECT_EQ(DSERR_INVALIDPARAM, small->SetVolume(1));
    EXPECT_EQ(DSERR_INVALIDPARAM, small->SetPan(-10001));
    EXPECT_EQ(DSERR_INVALIDPARAM, mSound->DuplicateSoundBuffer(nullptr, &buffer));
}

}  // namespace
