// The sound-effect manager on the real DirectSound stand-in. The audio device
// is held, so the tests render the mixer themselves and time stands still.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "platform/TestClock.h"
#include "platform/audio/AudioOutput.h"
#include "resources/DSoundManager.h"
#include "resources/sound/SoundFileBuilders.h"
#include "support/TestSupport.h"

using namespace SoundFiles;
using Tesmi::DSoundManager;
using Tesmi::SoundInstance;

namespace {

// Copies the samples in the machine's own byte order, which fits the little-endian WAVE format on
// little-endian machines only.
std::string Samples16(const std::vector<int16_t>& samples) {
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// A 16-bit mono 44100 Hz WAVE of `frames` frames of a constant value.
std::string ConstantWav(size_t frames, int16_t value = 16000) {
    return Wave(Fmt(1, 1, 44100, 16) + Chunk("data", Samples16(std::vector<int16_t>(frames, value))));
}

// Each test gets an initialised manager, a folder for its sound files and a clock that moves only
// when told to. Since the output is held, sounds advance only through Mix.
class DSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mManager.Init());
        ASSERT_TRUE(mManager.IsInitialized());
        // Gives the same output that the manager plays on, which is why Mix can hear the manager's
        // sounds.
        mOutput = Platform::AudioOutput::Acquire();
        ASSERT_TRUE(mOutput);
        mOutput->Hold(true);
    }

    // Returns the path without its extension, the form LoadSound expects, since it tries the
    // extensions itself.
    std::string Write(const std::string& file, const std::string& bytes) {
        TestSupport::WriteFile(mDir.File(file), bytes);
        return mDir.File(file.substr(0, file.rfind('.')));
    }

    // The first mixed frame (left, right) after `frames` frames.
    std::vector<int16_t> Mix(size_t frames) {
        // Holds all mixed frames with left and right interleaved, so [0] and [1] belong to the
        // first one. Mixing also moves each playing sound on by `frames`, and a later call
        // continues from there.
        std::vector<int16_t> out(frames * 2);
        mOutput->Mixer()->Mix(out.data(), frames);
        return out;
    }

    Platform::TestClock mClock{5000};
    TestSupport::TempDir mDir;
    DSoundManager mManager;
    std::shared_ptr<Platform::AudioOutput> mOutput;
};

TEST_F(DSoundManagerTest, TriesOggThenWavThenAu) {
    // The three sounds differ in length, 0.25 s, 0.1 s and 0.5 s, so the length of the loaded
    // sound tells which file was taken.
    std::string ogg = TestSupport::ReadFile(TestData("tone-mono-44100.ogg"));
    std::string wav = ConstantWav(4410);                       // 0.1 s
    std::string au = Au(1, 8000, 1, std::string(4000, '\x80'));  // 0.5 s
    // Depends on a file that does not exist, so the WAVE decoder refuses it. A file that fails to
    // decode must be passed over like a missing one, and the .au file comes next.
    std::string staleWav = Wave(Dep(mDir.File("gone.psd"), 12345) + Chunk("data", "abcd"));
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        float seconds;
    } cases[] = {
        {{{"a.ogg", ogg}, {"a.wav", wav}, {"a.au", au}}, 0.25f},
        {{{"b.wav", wav}, {"b.au", au}}, 0.1f},
        {{{"c.wav", staleWav}, {"c.au", au}}, 0.5f},
        {{{"d.ogg", "not an ogg"}, {"d.au", au}}, 0.5f},
    };
    int slot = 0;
    for (const Case& c : cases) {
        std::string name;
        for (const auto& [file, bytes] : c.files) name = Write(file, bytes);
        ASSERT_TRUE(mManager.LoadSound(slot, name)) << name;
        EXPECT_NEAR(c.seconds, mManager.GetSoundLength(slot), 1e-4) << name;
        ++slot;
    }
    EXPECT_EQ(slot, mManager.GetNumSounds());
    EXPECT_FALSE(mManager.LoadSound(slot, mDir.File("missing")));
    // The file is good here; the slot is refused, as valid slots run from 0 to 255.
    EXPECT_FALSE(mManager.LoadSound(256, Write("e.wav", wav)));
    EXPECT_FALSE(mManager.LoadSound(-1, mDir.File("e")));
}

TEST_F(DSoundManagerTest, LoadByNameReusesTheSlotOfTheName) {
    std::string click = Write("click.wav", ConstantWav(10));
    // Sounds loaded by name take slots from the top down, while FindFreeSoundId counts from the
    // bottom up.
    EXPECT_EQ(255, mManager.LoadSoundByName(click));
    EXPECT_EQ(255, mManager.LoadSoundByName(click));
    EXPECT_EQ(-1, mManager.LoadSoundByName(mDir.File("broken")));
    // The failed name keeps its slot: asking again gives it without loading.
    EXPECT_EQ(254, mManager.LoadSoundByName(mDir.File("broken")));
    // Counts loaded sounds, not taken slots: 254 belongs to the failed name but holds nothing.
    EXPECT_EQ(1, mManager.GetNumSounds());
    mManager.ReleaseSound(255);
    EXPECT_EQ(0, mManager.GetNumSounds());
    EXPECT_EQ(255, mManager.LoadSoundByName(click));
}

TEST_F(DSoundManagerTest, ConcurrentLoadsTakeDistinctSlots) {
    std::string click = Write("click.wav", ConstantWav(100));
    // Finding a slot also reserves it, even before anything is loaded. Without that, two threads
    // could be given the same slot between the search and the load.
    EXPECT_EQ(0, mManager.FindFreeSoundId());
    EXPECT_EQ(1, mManager.FindFreeSoundId());  // slot 0 stays promised to its caller
    ASSERT_TRUE(mManager.LoadSound(0, click));
    ASSERT_TRUE(mManager.LoadSound(1, click));

    // Each vector belongs to one thread until the join, so neither needs a lock.
    std::vector<int> loaderSlots, mainSlots;
    std::thread loader([&] {
        for (int i = 0; i < 40; ++i) {
            int slot = mManager.FindFreeSoundId();
            if (mManager.LoadSound(slot, click)) loaderSlots.push_back(slot);
        }
    });
    for (int i = 0; i < 40; ++i) {
        // Each name has to be new, because a known name would give back its old slot.
        std::string name = Write("voice" + std::to_string(i) + ".wav", ConstantWav(100));
        mainSlots.push_back(mManager.LoadSoundByName(name));
    }
    loader.join();
    std::set<int> all(loaderSlots.begin(), loaderSlots.end());
    all.insert(mainSlots.begin(), mainSlots.end());
    EXPECT_EQ(40u, loaderSlots.size());
    // A slot handed to both threads would appear once in the set and make it smaller than 80.
    EXPECT_EQ(80u, all.size());
    EXPECT_EQ(0u, all.count(-1));
    // The two sounds loaded at the start and 40 from each thread.
    EXPECT_EQ(82, mManager.GetNumSounds());
}

TEST(SoundVolumeLaw, DecibelsOfVolumeFactors) {
    // Results are hundredths of a decibel, from -10000 for silence to 0 for full volume. The law
    // is not the plain 2000 * log10(volume), which would give -602 for 0.5 and -2000 for 0.1.
    // Somewhere between 0.05 and 0.043 it drops straight to silence.
    struct Case {
        float volume;
        long decibels;
    } cases[] = {{1.0f, 0}, {0.5f, -605}, {0.1f, -1682}, {0.05f, -1956}, {0.043f, -10000}, {0.0f, -10000}, {2.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.decibels, Tesmi::VolumeToDecibels(c.volume)) << c.volume;
    // What a damaged file may carry: silence below nothing, full volume above it.
    const Case damaged[] = {{std::nanf(""), -10000},
                            {-std::numeric_limits<float>::infinity(), -10000},
                            {-0.5f, -10000},
                            {-3e38f, -10000},
                            {std::numeric_limits<float>::infinity(), 0},
                            {3e38f, 0}};
    // NaN and infinity have no integer value, and converting them to one is undefined in C++, so
    // they have to be sorted out before the conversion.
    for (const Case& c : damaged) EXPECT_EQ(c.decibels, Tesmi::VolumeToDecibels(c.volume)) << c.volume;
}

// Twelve steps double or halve the frequency, and the result is held between 100 and 100000. Going
// down 12 from 44100 gives 22049, one below the exact half, so the way of rounding is part of what
// is checked.
TEST(SoundPitch, SemitoneStepsFromTheBaseFrequency) {
    struct Case {
        int base;
        float steps;
        DWORD frequency;
    } cases[] = {{44100, 12, 88200}, {44100, -12, 22049}, {44100, 0, 44100},
                 {22050, 1, 23361}, {44100, 40, 100000}, {44100, -120, 100}};
    for (const Case& c : cases) EXPECT_EQ(c.frequency, Tesmi::PitchedFrequency(c.base, c.steps)) << c.steps;
}

TEST_F(DSoundManagerTest, EffectiveVolumeMultipliesAllFourFactorsAndPanAddsTheBias) {
    ASSERT_TRUE(mManager.LoadSound(0, Write("tone.wav", ConstantWav(64))));
    // The first four cases halve one factor each and must sound the same. Pan and bias add up:
    // -1000 and -1000 make -2000, which is 20 dB off the right side, a factor of 0.1. 3000 and
    // -1000 make 2000, which lowers the left side as much.
    struct Case {
        float volume, bias, effects, master;
        int pan, panBias;
        long decibels;  // of 0.5 in every case but the last two
        double left, right;
    } cases[] = {
        {0.5f, 1, 1, 1, 0, 0, -605, 1, 1},
        {1, 0.5f, 1, 1, 0, 0, -605, 1, 1},
        {1, 1, 0.5f, 1, 0, 0, -605, 1, 1},
        {1, 1, 1, 0.5f, 0, 0, -605, 1, 1},
        {1, 1, 1, 1, -1000, -1000, 0, 1, 0.1},
        {1, 1, 1, 1, 3000, -1000, 0, 0.1, 1},
        {1, 1, 1, 0, 0, 0, -10000, 0, 0},
    };
    for (const Case& c : cases) {
        mManager.SetVolumeBias(0, c.bias);
        mManager.SetPanBias(0, c.panBias);
        mManager.SetVolume(c.effects);
        mManager.SetMasterVolume(c.master);
        auto instance = mManager.GetSoundInstance(0);
        ASSERT_TRUE(instance);
        instance->SetVolume(c.volume);
        instance->SetPan(c.pan);
        ASSERT_TRUE(instance->Play(false, true));
        std::vector<int16_t> out = Mix(1);
        // Turns hundredths of a decibel back into a factor: -605 gives about 0.498, so a sample of
        // 16000 is mixed as about 7973. Silence is set to 0, because the formula would still leave
        // a trace.
        double gain = c.decibels <= -10000 ? 0.0 : std::pow(10.0, c.decibels / 2000.0);
        EXPECT_NEAR(16000 * gain * c.left, out[0], 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(16000 * gain * c.right, out[1], 1.0) << c.volume << " " << c.pan;
        // An instance left playing would be added to the mix of the next case.
        instance->Stop();
    }
}

TEST_F(DSoundManagerTest, MasterVolumeReachesPlayingInstancesAtOnce) {
    ASSERT_TRUE(mManager.LoadSound(0, Write("tone.wav", ConstantWav(64))));
    auto instance = mManager.GetSoundInstance(0);
    // Looped, so that the sound cannot run out during the checks.
    instance->Play(true, false);
    EXPECT_EQ(16000, Mix(1)[0]);
    mManager.SetMasterVolume(0.0f);
    EXPECT_EQ(0, Mix(1)[0]);
    mManager.SetMasterVolume(1.0f);
    mManager.SetVolume(0.1f);
    // No Update is called, so the setters themselves must reach the playing buffer. 0.1 means
    // -1682, a factor of about 0.144 and a sample of about 2307.
    EXPECT_NEAR(16000 * std::pow(10.0, -1682 / 2000.0), Mix(1)[0], 1.0);
}

TEST_F(DSoundManagerTest, ThirtyThirdInstanceWaitsForAPlaySlot) {
    ASSERT_TRUE(mManager.LoadSound(0, Write("long.wav", ConstantWav(100000, 10))));
    ASSERT_TRUE(mManager.LoadSound(1, Write("short.wav", ConstantWav(10, 10))));
    std::vector<std::shared_ptr<SoundInstance>> held;
    auto shortOne = mManager.GetSoundInstance(1);
    shortOne->Play(false, true);
    // Together with the short sound these fill all 32 play slots. The local pointer is dropped
    // each time, but the slot stays taken, as the manager holds the instance while it plays.
    for (int i = 1; i < 32; ++i) {
        auto instance = mManager.GetSoundInstance(0);
        ASSERT_TRUE(instance) << i;
        instance->Play(false, true);
    }
    EXPECT_FALSE(mManager.GetSoundInstance(0));
    Mix(20);  // the short sound ends
    EXPECT_FALSE(shortOne->IsPlaying());
    // The short sound was played with auto-release and has ended, so its slot can be given away.
    // The caller's pointer remains valid, but the instance now reports itself released.
    auto reused = mManager.GetSoundInstance(0);
    EXPECT_TRUE(reused);
    EXPECT_TRUE(shortOne->IsReleased());
    EXPECT_FALSE(mManager.GetSoundInstance(0));
}

TEST_F(DSoundManagerTest, StopAllSoundsLetsTheSweepReclaimAutoReleaseInstances) {
    ASSERT_TRUE(mManager.LoadSound(0, Write("loop.wav", ConstantWav(1000))));
    std::vector<std::shared_ptr<SoundInstance>> kept;
    for (int i = 0; i < 32; ++i) {
        kept.push_back(mManager.GetSoundInstance(0));
        kept.back()->Play(true, i % 2 == 0);  // half auto-release, half kept by the caller
    }
    EXPECT_FALSE(mManager.GetSoundInstance(0));
    mManager.StopAllSounds();
    EXPECT_FALSE(kept[0]->IsPlaying());
    mClock.Advance(1001);
    // Instances taken here are not played and still keep their slots, so the loop ends once the
    // reclaimed slots are used up. Of the 32 only the 16 with an even index had auto-release; the
    // others stay with their caller even when stopped.
    int reclaimed = 0;
    while (mManager.GetSoundInstance(0)) ++reclaimed;
    EXPECT_EQ(16, reclaimed);
    EXPECT_TRUE(kept[0]->IsReleased());
    EXPECT_FALSE(kept[1]->IsReleased());
}

TEST_F(DSoundManagerTest, FadeOutSilencesAfterTenUpdatesThenReleases) {
    ASSERT_TRUE(mManager.LoadSound(0, Write("loop.wav", ConstantWav(1000))));
    auto instance = mManager.GetSoundInstance(0);
    instance->SetFadeOutSpeed(0.1f);
    instance->Play(true, false);
    // The fade speed counts per call and not per second: this update of 0.5 s and the ones of
    // 0.001 s below each take off 0.1.
    mManager.Update(0.5f);
    EXPECT_FLOAT_EQ(0.9f, instance->GetVolume());
    EXPECT_GT(Mix(1)[0], 0);
    for (int i = 1; i < 10; ++i) mManager.Update(0.001f);
    // Ten subtractions of 0.1f need not end at exactly 0, but so small a remainder already counts
    // as silence.
    EXPECT_EQ(0, Mix(1)[0]);
    mManager.Update(0.001f);
    mManager.Update(0.001f);
    // Released although it was played without auto-release; the finished fade-out is what gives it
    // up.
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, PauseKeepsThePlaceStopRewinds) {
    std::vector<int16_t> ramp;
    // Sample i has the value i * 100, so the first mixed sample tells the position: after ten
    // frames it is 1000.
    for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(i * 100));
    ASSERT_TRUE(mManager.LoadSound(0, Write("ramp.wav", Wave(Fmt(1, 1, 44100, 16) + Chunk("data", Samples16(ramp))))));
    auto instance = mManager.GetSoundInstance(0);
    instance->Play(false, false);
    Mix(10);
    instance->Pause();
    EXPECT_FALSE(instance->IsPlaying());
    instance->Play(false, false);
    EXPECT_EQ(1000, Mix(1)[0]);
    instance->Stop();
    instance->Play(false, false);
    EXPECT_EQ(0, Mix(1)[0]);
}

TEST(DSoundInstanceAlone, FailedDuplicateGivesASilentInstance) {
    // A buffer that is not the stand-in's own cannot be duplicated.
    struct ForeignBuffer : IDirectSoundBuffer {
        // The buffer lives on the stack, so counting references must not delete it.
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetCaps(DSBCAPS*) override { return E_FAIL; }
        HRESULT GetFormat(WAVEFORMATEX*, DWORD, DWORD*) override { return E_FAIL; }
        HRESULT GetStatus(DWORD*) override { return E_FAIL; }
        HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return E_FAIL; }
        HRESULT SetCurrentPosition(DWORD) override { return E_FAIL; }
        HRESULT GetVolume(LONG*) override { return E_FAIL; }
        HRESULT SetVolume(LONG) override { return E_FAIL; }
        HRESULT GetPan(LONG*) override { return E_FAIL; }
        HRESULT SetPan(LONG) override { return E_FAIL; }
        HRESULT GetFrequency(DWORD*) override { return E_FAIL; }
        HRESULT SetFrequency(DWORD) override { return E_FAIL; }
        HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return E_FAIL; }
        HRESULT Unlock(void*, DWORD, void*, DWORD) override { return E_FAIL; }
        HRESULT Play(DWORD, DWORD, DWORD) override { return E_FAIL; }
        HRESULT Stop() override { return E_FAIL; }
    } foreign;
    DSoundManager manager;
    IDirectSound* sound = Platform::CreateDirectSoundOnMixer(std::make_shared<Platform::AudioMixer>());
    {
        // The inner block ends the life of the instance before the device it was given is released
        // below.
        Tesmi::DSoundInstance instance(&manager, sound, &foreign);
        EXPECT_FALSE(instance.Play(false, true));
        EXPECT_FALSE(instance.IsPlaying());
        EXPECT_EQ(0.0f, instance.GetLength());
    }
    sound->Release();
}

TEST(DSoundManagerSilent, RunsSilentlyWithoutAnAudioDevice) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The block closes the manager while the driver name is still the unusable one, and only
        // then is the environment restored.
        TestSupport::TempDir dir;
        TestSupport::WriteFile(dir.File("click.wav"), ConstantWav(10));
        DSoundManager manager;
        manager.Init();
        EXPECT_FALSE(manager.IsInitialized());
        // Loading reports success although nothing is stored, as the count of 0 shows, so callers
        // go on as usual without a device.
        EXPECT_TRUE(manager.LoadSound(3, dir.File("click")));
        EXPECT_EQ(0, manager.GetNumSounds());
        EXPECT_EQ(255, manager.LoadSoundByName(dir.File("click")));
        // Callers get a real instance and need no check for null; it just refuses to play.
        auto instance = manager.GetSoundInstance(3);
        ASSERT_TRUE(instance);
        EXPECT_FALSE(instance->Play(false, true));
        EXPECT_EQ(0.0f, manager.GetSoundLength(3));
        manager.StopAllSounds();
        manager.Update(0.1f);
    }
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
