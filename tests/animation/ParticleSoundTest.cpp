/*
 * Traces when a particle system starts, pauses and resumes its two sounds. The fixture prepares
 * the sounds, then tests advance the system one fixed step at a time and compare the events
 * written to the shared SoundLog. Order matters in SetUp: the paths go in first, then
 * PrepareSounds converts them and asks for the start sound before the end sound, which fixes the
 * slots as 0 and 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "animation/flarnParticleSystem.h"
#include "core/FileUtils.h"

namespace {

using FLARN::flarnParticleSystem;
using ParticleTest::ServicesScope;
using Events = std::vector<std::string>;

// A system of 0.2 s with a looping start sound after 0.09 s (third step)
// and an end sound; slot 0 is the start sound, slot 1 the end sound.
class ParticleSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& d = ps.GetInfo();
        d.fLifetime = 0.2f;
        d.fParticleLifeMin = d.fParticleLifeMax = 1;
        d.m_soundStartPath = "C:\\work\\data\\Game\\sounds\\fire";
        d.m_soundEndPath = "sounds\\boom";
        d.m_loopedSound = true;
        d.m_delaySoundStart = 0.09f;
        ps.PrepareSounds();
    }

    // Steps one at a time and returns the sound events of each step.
    std::vector<Events> Steps(int n)
    {
        std::vector<Events> out;
        for (int i = 0; i < n; ++i) {
            // Clearing first ties events to the step that caused them; the last step's events stay
            // in the log.
            services.log->events.clear();
            ps.Update(flarnParticleSystem::kStep);
            out.push_back(services.log->events);
        }
        return out;
    }

    ServicesScope services;
    flarnParticleSystem ps;
};

TEST_F(ParticleSounds, PathsAreConvertedAndLookedUp)
{
    EXPECT_EQ(ps.GetInfo().m_soundStartPath, "sounds\\fire");
    EXPECT_EQ(services.log->loaded, (Events{"sounds\\fire", "sounds\\boom"}));
}

TEST_F(ParticleSounds, StartAfterItsDelayEndWhenTheLifetimeEnds)
{
    ps.Fire();
    // Steps are 1/30 s: the third reaches 0.1 s, past the delay of 0.09, and the sixth reaches the
    // lifetime of 0.2 s.
    const std::vector<Events> expected = {{}, {}, {"play 0 looping"}, {}, {}, {"play 1"}, {}, {}};
    EXPECT_EQ(Steps(8), expected);

    ps.Fire();
    EXPECT_EQ(Steps(8), std::vector<Events>(8)) << "each sound begins once in the system's life";
}

TEST_F(ParticleSounds, StartIsRetriedEveryStepEndOnlyOnce)
{
    services.log->refuseInstances = true;
    ps.Fire();
    // The end sound falls due at step 6 and is lost; the start sound is still tried after that.
    Steps(7);
    services.log->refuseInstances = false;
    EXPECT_EQ(Steps(2), (std::vector<Events>{{"play 0 looping"}, {}}));
}

TEST_F(ParticleSounds, PausingPausesAndResumesTheStartSound)
{
    ps.SetPaused(true);
    EXPECT_TRUE(services.log->events.empty()) << "no start sound yet: only the flag";
    // Firing lifts the pause, otherwise the steps would not reach the delay.
    ps.Fire();
    Steps(3);
    services.log->events.clear();
    ps.SetPaused(true);
    ps.SetPaused(false);
    EXPECT_EQ(services.log->events, (Events{"pause 0", "play 0 looping"}));
}

TEST(ParticleSoundPaths, StoredRelativeToTheProgramWithoutExtension)
{
    flarnParticleSystem ps;
    ps.SetSoundStartPath(Tesmi::GetProgramFolder() + "/sfx/boom.ogg");
    ps.SetSoundEndPath(Tesmi::GetProgramFolder() + "/end.wav");
    EXPECT_EQ(ps.GetInfo().m_soundStartPath, ".\\sfx\\boom");
    EXPECT_EQ(ps.GetInfo().m_soundEndPath, ".\\end");
}

}  // namespace
