/*
 * Checks how a screen starts, tracks and ends sounds by reading a log that a fake application and
 * its fake sound instances write. The screen asks SoundApp for a sound, SoundApp logs the start
 * and returns a RecordingSound, and that instance logs when it is released or told to fade. Labels
 * such as "1#2" join the sound's slot to a running start number, so a test can tell which instance
 * ended and in what order. Time moves only when a test steps the screen.
 */
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "game/GameScreenFixture.h"
#include "resources/SoundInstance.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TCommand.h"

namespace {

using GameTest::Log;

// An instance that notes how it ends.
class RecordingSound : public Tesmi::SoundInstance {
public:
    // Shares the log with the application, so starts and endings land in one sequence. The
    // instance keeps answering that it plays and is not released, so an ending in the log comes
    // from a call by the screen and not from the sound running out.
    RecordingSound(std::shared_ptr<Log> log, std::string label) : mLog(std::move(log)), mLabel(std::move(label)) {}
    void Release() override { mLog->push_back("release " + mLabel); }
    void SetFadeOutSpeed(float speed) override { mLog->push_back("fade " + mLabel + " " + std::to_string(speed)); }
    void SetVolumeBias(float) override {}
    void SetPanBias(int) override {}
    void AdjustPitch(float) override {}
    void SetVolume(float) override {}
    void SetPan(int) override {}
    float GetLength() override { return 1; }
    bool Play(bool, bool) override { return true; }
    void Stop() override {}
    void Pause() override {}
    bool IsPlaying() override { return true; }
    bool IsReleased() override { return false; }
    float GetVolume() override { return 1; }
    void UpdateFadeOut(float) override {}

private:
    std::shared_ptr<Log> mLog;
    std::string mLabel;
};

// Hands out recording instances labelled by slot and start order, and notes
// every start.
class SoundApp : public GameTest::RecordingApp {
public:
    explicit SoundApp(std::shared_ptr<Log> sounds) : mSounds(std::move(sounds)) {}
    std::shared_ptr<Tesmi::SoundInstance> PlaySoundEx(int slot, int pan, float volume, bool looping) override
    {
        // Refusals return before the counter moves and before anything is logged, so start numbers
        // count real starts only.
        if (refuse || slot < 0)
            return nullptr;
        const std::string label = std::to_string(slot) + "#" + std::to_string(++mStarted);
        // Cutting the text to four characters turns "0.500000" into "0.50".
        mSounds->push_back("play " + label + (looping ? " looping" : "") + " pan " + std::to_string(pan) +
                           " volume " + std::to_string(volume).substr(0, 4));
        return std::make_shared<RecordingSound>(mSounds, label);
    }
    bool refuse = false;

private:
    std::shared_ptr<Log> mSounds;
    int mStarted = 0;
};

class GamesBaseSounds : public GameTest::GameScreenTest {
protected:
    int Id(const char* name) { return services.Resources().FindSoundId(name); }
    void Run(std::initializer_list<float> steps)
    {
        // Each value is a separate update, so {1.0f, 1.0f} is two steps and not one of 2.0.
        for (float step : steps)
            screen->UpdateElapsed(step);
    }
    size_t Tracked() const { return screen->GetPlayingSounds().size(); }

    // The order of these members matters. The app takes the log and the screen takes the app's
    // address, so each is built after what it needs, and the screen is destroyed before the app.
    ParticleTest::ServicesScope services;
    std::shared_ptr<Log> sounds = std::make_shared<Log>();
    SoundApp app{sounds};
    std::unique_ptr<GameTest::LogScreen> screen = MakeScreen(&app);
};

TEST_F(GamesBaseSounds, OnlyLoopingSoundsAreTrackedAndGetALifetime)
{
    // The lifetime of 2.0 is ignored here because the sound does not loop: it is neither tracked
    // nor given a command.
    EXPECT_TRUE(screen->PlaySoundByName("SND_CLICK", 0, 1.0, false, 2.0f, false));
    EXPECT_EQ(Tracked(), 0u);
    EXPECT_TRUE(screen->GetTimedCommands().empty());

    EXPECT_TRUE(screen->PlaySound(Id("SND_WIND"), 0, 0.5, true, -1.0f, false));
    EXPECT_TRUE(screen->GetTimedCommands().empty());
    EXPECT_TRUE(screen->PlaySound(Id("SND_RAIN"), 0, 1.0, true, FLT_MAX, false));
    ASSERT_EQ(Tracked(), 2u);
    EXPECT_EQ(screen->GetPlayingSounds()[1].mSoundId, Id("SND_RAIN"));
    // Neither -1 nor FLT_MAX ends a sound, even after 2e30 has passed.
    Run({1e30f, 1e30f});
    EXPECT_EQ(Tracked(), 2u);
    EXPECT_EQ(*sounds, (Log{"play 0#1 pan 0 volume 1.00", "play 1#2 looping pan 0 volume 0.50",
                            "play 2#3 looping pan 0 volume 1.00"}));
}

// The last argument of PlaySound chooses the ending: false releases the sound, true fades it. The
// paused step does not count towards a lifetime. SND_FIRE still has its whole 1.0 at Unpause, is
// tracked after the next 0.5 and fades after the one that follows.
TEST_F(GamesBaseSounds, LifetimeOfZeroEndsAtTheNextCommandUpdateButNotWhilePaused)
{
    ASSERT_TRUE(screen->PlaySound(Id("SND_HUM"), 0, 1.0, true, 0.0f, false));
    ASSERT_TRUE(screen->PlaySound(Id("SND_FIRE"), 0, 1.0, true, 1.0f, true));
    screen->SetPaused(true);
    Run({0.5f});
    EXPECT_EQ(Tracked(), 2u);
    screen->Unpause();
    Run({0.5f});
    EXPECT_EQ(sounds->back(), "release 0#1");
    ASSERT_EQ(Tracked(), 1u);
    Run({0.5f});
    EXPECT_EQ(sounds->back(), "fade 1#2 0.010000");
    EXPECT_EQ(Tracked(), 0u);
    EXPECT_TRUE(screen->GetTimedCommands().empty());
}

// A saved game taken while a sound's lifetime runs holds no callback for it:
// the lifetime belongs to this run's sound, which a continued game does not
// have; in this run it still ends the sound.
TEST_F(GamesBaseSounds, ALifetimeIsNotWrittenIntoASavedGame)
{
    ASSERT_TRUE(screen->PlaySound(Id("SND_FIRE"), 0, 1.0, true, 2.0f, false));
    // The lifetime does not show among the timed commands; it sits in the command manager, which
    // is where the next lines look for it.
    EXPECT_TRUE(screen->GetTimedCommands().empty());
    const auto& commands = screen->GetCommandManager().GetCommands();
    ASSERT_EQ(commands.size(), 1u);
    testing::internal::CaptureStdout();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << commands.front(); }, true);
    // A command whose callback has no function info would print a message when saved. Silence
    // shows that the lifetime is left out on purpose and not dropped as an unknown callback.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bytes.back(), '\0') << "written as a command that is not saved";

    Run({1.5f});
    EXPECT_EQ(Tracked(), 1u);
    Run({0.5f});
    EXPECT_EQ(Tracked(), 0u);
    EXPECT_EQ(sounds->back(), "release 0#1");
}

TEST_F(GamesBaseSounds, StoppingByNameEndsEveryInstanceOfThatSound)
{
    screen->PlaySoundByName("SND_WIND", 0, 1.0, true, 1.0f, false);
    screen->PlaySoundByName("SND_RAIN", 0, 1.0, true, -1.0f, false);
    screen->PlaySoundByName("SND_WIND", 0, 1.0, true, -1.0f, false);
    sounds->clear();
    screen->StopSoundByName("SND_WIND", false);
    // The matching instances end in start order, and 1#2 between them stays tracked.
    EXPECT_EQ(*sounds, (Log{"release 0#1", "release 0#3"}));
    ASSERT_EQ(Tracked(), 1u);
    screen->StopSoundByName("SND_RAIN", true);
    EXPECT_EQ(sounds->back(), "fade 1#2 0.010000");
    // The first sound's lifetime finds nothing left to end.
    sounds->clear();
    Run({1.0f});
    EXPECT_TRUE(sounds->empty());
}

TEST_F(GamesBaseSounds, StoppingByNameWithNothingTrackedResolvesNoName)
{
    screen->StopSoundByName("SND_NEVER_LOADED", true);
    // The name is not looked up when the list is empty, so stopping an unused sound does not load
    // it.
    EXPECT_TRUE(services.log->loaded.empty());
}

TEST_F(GamesBaseSounds, FadingOutEmptiesTheListAtOnceLastFirstAndResetStopsWithoutFading)
{
    for (const char* name : {"SND_A", "SND_B"})
        screen->PlaySoundByName(name, 0, 1.0, true, -1.0f, false);
    sounds->clear();
    screen->FadeOutAllSounds(true);
    EXPECT_EQ(Tracked(), 0u);
    // Fading runs from the last sound to the first, while the reset further down releases from
    // first to last.
    EXPECT_EQ(*sounds, (Log{"fade 1#2 0.010000", "fade 0#1 0.010000"}));

    for (const char* name : {"SND_A", "SND_B"})
        screen->PlaySoundByName(name, 0, 1.0, true, -1.0f, true);
    sounds->clear();
    // Both sounds were started with the fading flag set, yet a reset releases them at once.
    screen->StartScreen();
    EXPECT_EQ(Tracked(), 0u);
    EXPECT_EQ(*sounds, (Log{"release 0#3", "release 1#4"}));
}

TEST_F(GamesBaseSounds, DelayedSoundsPlayAfterTheirDelayAndUnknownNamesNever)
{
    screen->PlaySoundByNameLater(1.0f, "SND_DOOR", 0, 1.0, true, -1.0f, false);
    screen->PlaySoundByNameLater(1.0f, "", 0, 1.0, false, 0, false);
    screen->PlaySoundByNameLater(1.0f, nullptr, 0, 1.0, false, 0, false);
    // The empty and the null name are turned away when they are scheduled, so one command remains
    // out of three.
    EXPECT_EQ(screen->GetTimedCommands().size(), 1u);
    Run({0.5f});
    EXPECT_TRUE(sounds->empty());
    Run({0.5f});
    EXPECT_EQ(*sounds, (Log{"play 0#1 looping pan 0 volume 1.00"}));
    EXPECT_EQ(Tracked(), 1u);
}

TEST_F(GamesBaseSounds, WithoutASoundToPlayNothingIsTracked)
{
    EXPECT_FALSE(screen->PlaySoundByName("", 0, 1.0, true, -1.0f, false));
    EXPECT_FALSE(screen->PlaySoundByName(nullptr, 0, 1.0, true, -1.0f, false));
    // The name is valid here but the application returns no instance, so neither a list entry nor
    // a lifetime may be left behind.
    app.refuse = true;
    EXPECT_FALSE(screen->PlaySoundByName("SND_A", 0, 1.0, true, 1.0f, false));
    EXPECT_EQ(Tracked(), 0u);
    EXPECT_TRUE(screen->GetTimedCommands().empty());
}

TEST(GamesBaseSoundsWithoutDevice, NoApplicationOrSoundManagerAnswersFalse)
{
    GameTest::RecordingApp plainApp;  // no sound manager in the registry
    auto log = std::make_shared<Log>();
    // The casts give both list elements one type. The first pass has no application at all, the
    // second has one without a sound manager.
    for (Tesmi::TesmiAppBase* app : {static_cast<Tesmi::TesmiAppBase*>(nullptr),
                                     static_cast<Tesmi::TesmiAppBase*>(&plainApp)}) {
        GameTest::LogScreen screen(app, log);
        EXPECT_FALSE(screen.PlaySound(0, 0, 1.0, true, 1.0f, false));
        EXPECT_FALSE(screen.PlaySoundByName("SND_A", 0, 1.0, true, 1.0f, false));
        EXPECT_TRUE(screen.GetPlayingSounds().empty());
        EXPECT_TRUE(screen.GetTimedCommands().empty());
    }
    // There is no fixture here, so the test releases the statics of GamesBase itself.
    Tesmi::GamesBase::ReleaseStatics();
}

}  // namespace
