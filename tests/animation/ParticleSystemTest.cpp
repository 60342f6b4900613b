/*
 * Pins down the timing and state rules of a single particle system: fixed steps, emission,
 * lifetime, pausing, the particle limit, colours and copying, then loading from files and resource
 * lists. Tests set up a system, fire it and advance it with Update, reading age and live particles
 * in between. Age doubles as the state: it counts up from 0 under a limited lifetime, is -1 for an
 * endless emitter, and is -2 before any firing or after an ordinary end. The expected numbers fit
 * a fixed step of 1/30 s.
 */
#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "animation/flarnParticleSystem.h"
#include "support/TestSupport.h"

namespace {

using FLARN::flarnParticleSystem;
using FLARN::TFlarnParticleSystemInfo;

constexpr float kStep = flarnParticleSystem::kStep;

// A system whose particles live `life` seconds and are born at a fixed rate,
// without random variation.
flarnParticleSystem MakeSystem(float emission, float lifetime, float life = 10)
{
    flarnParticleSystem ps;
    TFlarnParticleSystemInfo& d = ps.GetInfo();
    d.nEmission = emission;
    d.fLifetime = lifetime;
    d.fParticleLifeMin = d.fParticleLifeMax = life;
    d.m_colorsActive = 2;
    d.m_colors[1] = {1, 1, 1, 1};
    return ps;
}

// Births in each of `steps` fixed steps.
std::vector<int> BirthsPerStep(flarnParticleSystem& ps, int steps)
{
    std::vector<int> births;
    for (int i = 0; i < steps; ++i) {
        // The difference counts births only as long as no particle dies meanwhile, which the
        // default life of 10 s ensures for these few steps.
        const int before = ps.GetParticlesAlive();
        ps.Update(kStep);
        births.push_back(ps.GetParticlesAlive() - before);
    }
    return births;
}

TEST(ParticleSystem, FixedStepsCarryTheRemainder)
{
    flarnParticleSystem ps = MakeSystem(0, 100);
    ps.Fire();
    ps.Update(0.1f);
    EXPECT_FLOAT_EQ(ps.GetAge(), 2 * kStep) << "0.1 s is two steps in float arithmetic";
    // The rest of the 0.1 s, just short of a third step, must be dropped by firing again.
    // Otherwise 0.02 s more would complete a step at once; from zero it takes 0.02 + 0.02 = 0.04 s
    // to pass 1/30 s.
    ps.Fire();
    ps.Update(0.02f);
    EXPECT_EQ(ps.GetAge(), 0.0f);
    ps.Update(0.02f);
    EXPECT_FLOAT_EQ(ps.GetAge(), kStep);
}

TEST(ParticleSystem, EmissionCounts)
{
    // The first step starts with one whole particle in hand, so a rate of 0 still gives one. At 15
    // a second a step adds 0.5: 1.5 gives 1 and keeps 0.5, the next 1.0 gives 1 and keeps 0, then
    // 0.5 gives none. At 60 a step adds 2, so the first gives 3.
    struct Case {
        float emission;
        std::vector<int> births;
    } cases[] = {
        {0, {1, 0, 0, 0, 0}},
        {15, {1, 1, 0, 1, 0, 1}},
        {60, {3, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emission);
        flarnParticleSystem ps = MakeSystem(c.emission, 100);
        ps.Fire();
        EXPECT_EQ(BirthsPerStep(ps, static_cast<int>(c.births.size())), c.births);
    }
}

TEST(ParticleSystem, LifetimeEndsEmissionButParticlesLiveOn)
{
    flarnParticleSystem ps = MakeSystem(30, 0.1f, 0.2f);
    ps.Fire();
    ps.Update(0.1f);
    ps.Update(kStep);
    EXPECT_EQ(ps.GetAge(), -2.0f);
    EXPECT_FALSE(ps.IsEmitting());
    const int alive = ps.GetParticlesAlive();
    EXPECT_GT(alive, 0);
    ps.Update(0.3f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST(ParticleSystem, EndlessAndInfiniteEmitters)
{
    flarnParticleSystem endless = MakeSystem(30, -1, 0.1f);
    endless.Fire();
    EXPECT_EQ(endless.GetAge(), -1.0f);
    EXPECT_EQ(endless.GetPlayLength(), FLT_MAX);
    endless.Update(5);
    EXPECT_TRUE(endless.IsEmitting());
    endless.Stop(true);
    EXPECT_FALSE(endless.IsEmitting());
    EXPECT_EQ(endless.GetParticlesAlive(), 0);

    flarnParticleSystem infinite = MakeSystem(30, 0.1f);
    infinite.SetInfinite(true);
    infinite.Fire();
    // Past its lifetime an infinite system reports that it is finished and stops emitting, but
    // unlike an ordinary one its age is not set to -2.
    infinite.Update(0.2f);
    EXPECT_TRUE(infinite.IsFinished());
    EXPECT_FALSE(infinite.IsEmitting());
    const float reached = infinite.GetAge();
    EXPECT_GE(reached, 0.1f);
    infinite.Update(0.5f);
    EXPECT_EQ(infinite.GetAge(), reached) << "its age stays where it was";
}

TEST(ParticleSystem, PausedSystemNeitherAgesNorEmits)
{
    flarnParticleSystem ps = MakeSystem(30, 1);
    ps.Fire();
    ps.Update(kStep);
    ps.SetPaused(true);
    const int alive = ps.GetParticlesAlive();
    ps.Update(0.2f);
    EXPECT_EQ(ps.GetAge(), kStep);
    EXPECT_EQ(ps.GetParticlesAlive(), alive);
}

TEST(ParticleSystem, ParticleLimit)
{
    flarnParticleSystem ps = MakeSystem(100000, 100);
    ps.Fire();
    ps.Update(kStep);
    EXPECT_EQ(ps.GetParticlesAlive(), flarnParticleSystem::kMaxParticles);
    EXPECT_EQ(ps.GetParticles().size(), 500u);
    ps.Update(kStep);
    EXPECT_EQ(ps.GetParticlesAlive(), flarnParticleSystem::kMaxParticles);

    // Rates with no sensible count must still respect the limit: converting NaN or a huge float
    // straight to an integer is undefined in C++.
    for (float rate : {-50.0f, NAN, FLT_MAX}) {
        flarnParticleSystem odd = MakeSystem(rate, 100);
        odd.Fire();
        odd.Update(0.5f);
        EXPECT_LE(odd.GetParticlesAlive(), flarnParticleSystem::kMaxParticles);
    }
}

// The red of one particle born at the first step, sampled at given ages.
struct ColourCase {
    const char* name;
    int keys;
    float periods[2];
    // Counted after the birth step. With a life of 1 s, 15 steps mean an age of 0.5.
    int steps;
    float red;
};

TEST(ParticleSystem, ColourSegments)
{
    // Keys alternate between 0 and 1. With 3 keys, 6 steps are age 0.2, and 0.2 / 0.5 = 0.4. With
    // 4 keys the expected values fit segments ending at 0.5, 0.75 and 1, the second period taking
    // its share of what the first leaves: age 0.9 gives (0.9 - 0.75) / 0.25 = 0.6. A count of 9
    // gives the same red as 4 keys. A first segment of zero length must not lead to a division by
    // zero.
    const ColourCase cases[] = {
        {"2 keys", 2, {0.5f, 0.5f}, 15, 0.5f},
        {"3 keys, first half", 3, {0.5f, 0.5f}, 6, 0.4f},
        {"3 keys, second half", 3, {0.5f, 0.5f}, 21, 0.6f},
        {"4 keys, middle segment", 4, {0.5f, 0.5f}, 20, 1.0f / 3.0f},
        {"4 keys, last segment", 4, {0.5f, 0.5f}, 27, 0.6f},
        {"zero-length first segment", 3, {0.0f, 0.5f}, 15, 0.5f},
        {"key count out of range", 9, {0.5f, 0.5f}, 20, 1.0f / 3.0f},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        flarnParticleSystem ps = MakeSystem(0, 100, 1);
        TFlarnParticleSystemInfo& d = ps.GetInfo();
        d.m_colorsActive = c.keys;
        d.m_colTimePeriods[0] = c.periods[0];
        d.m_colTimePeriods[1] = c.periods[1];
        d.m_colors[0] = {0, 0, 0, 0};
        d.m_colors[1] = {1, 1, 1, 1};
        d.m_colors[2] = {0, 0, 0, 0};
        d.m_colors[3] = {1, 1, 1, 1};
        ps.Fire();
        ps.Update(kStep);  // born with age 0
        for (int i = 0; i < c.steps; ++i)
            ps.Update(kStep);
        ASSERT_EQ(ps.GetParticlesAlive(), 1);
        const auto& p = ps.GetParticles()[0];
        EXPECT_NEAR(p.mColor.r, c.red, 1e-4);
        EXPECT_EQ(p.mColor.r, p.mColor.a);
    }
}

TEST(ParticleSystem, ColoursScaleAndCopies)
{
    flarnParticleSystem ps;
    ps.SetScale(0);
    EXPECT_EQ(ps.GetScale(), 0.01f);
    ps.SetScale(1000);
    EXPECT_EQ(ps.GetScale(), 100.0f);

    ps.SetColor(255, 0, 0, 255);
    ps.SetInheritedColor(255, 255, 255, 128);
    // Alpha comes first in this array: full own alpha times 128 / 255 gives 128 / 255. GetColorF
    // below still reports the system's own colour without the inherited one.
    const float* eff = ps.GetEffectiveColor();
    EXPECT_FLOAT_EQ(eff[0], 128 / 255.0f);
    EXPECT_FLOAT_EQ(eff[1], 1);
    EXPECT_FLOAT_EQ(eff[2], 0);
    float r, g, b, a;
    ps.GetColorF(r, g, b, a);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(a, 1);

    flarnParticleSystem running = MakeSystem(30, 10);
    running.GetInfo().mPlayMode = 2;
    running.FireAt(10, 20);
    running.Update(0.2f);
    // Live particles and position are copied, but the play mode goes from 2 to -1.
    const flarnParticleSystem copy(&running);
    EXPECT_EQ(copy.GetParticlesAlive(), running.GetParticlesAlive());
    EXPECT_EQ(copy.GetInfo().mPlayMode, -1);
    float x, y;
    copy.GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST(ParticleSystem, ParticleOnTheEmitterGetsNoRadialPush)
{
    flarnParticleSystem ps = MakeSystem(0, 10);
    TFlarnParticleSystemInfo& d = ps.GetInfo();
    d.m_emiterShape = 3;  // born exactly on the emitter point
    d.fRadialAccelMin = d.fRadialAccelMax = 100;
    d.fTangentialAccelMin = d.fTangentialAccelMax = 100;
    ps.Fire();
    // Born here and pushed from the next step on. The direction from emitter to particle has no
    // length, so scaling it to unit length would make NaN, which the comparisons with 0 would
    // catch.
    ps.Update(kStep);
    ps.Update(kStep);
    const auto& p = ps.GetParticles()[0];
    EXPECT_EQ(p.mLocation.x, 0.0f);
    EXPECT_EQ(p.mLocation.y, 0.0f);
}

}  // namespace

namespace {

TEST(ParticleSystem, LoadReadsTheDescriptionAndMissingFilesGiveAnInertSystem)
{
    TestSupport::TempDir dir;
    TFlarnParticleSystemInfo info;
    info.nEmission = 12;
    info.vecLocation = {5, 6};
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx.xml"), false));

    flarnParticleSystem ps;
    EXPECT_TRUE(ps.Load(dir.File("fx.xml")));
    EXPECT_EQ(ps.GetInfo().nEmission, 12);
    EXPECT_EQ(ps.GetFolder(), dir.Path() + "\\");

    flarnParticleSystem missing;
    EXPECT_TRUE(missing.Load("nowhere.xml")) << "a resource list naming it still loads";
    EXPECT_EQ(missing.GetFolder(), "\\");
    EXPECT_EQ(missing.GetInfo().nEmission, 0);
    missing.Fire();
    missing.Update(1);
    EXPECT_LE(missing.GetParticlesAlive(), 1);
}

TEST(ParticleSystem, ResourceListMakesANamedPrototypeFromItsDescription)
{
    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    TFlarnParticleSystemInfo info;
    info.mTextureName = "spark.png";
    info.nEmission = 9;
    TestSupport::WriteFile(dir.File("fx/spark.png"), "x");
    // The last argument selects the binary form. The list below gives a bare file name, completed
    // by the path in SetDefaults.
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx/spark.ps"), true));
    TestSupport::WriteFile(dir.File("list.xml"), "<ResourceManifest><Resources id=\"Room\">"
                                                 "<SetDefaults path=\"" + dir.Path() + "/fx\"/>"
                                                 "<Particle id=\"SPARK\" path=\"spark.ps\"/>"
                                                 "</Resources></ResourceManifest>");
    ASSERT_TRUE(services.Resources().LoadResourceManifest(dir.File("list.xml")));
    const flarnParticleSystem* prototype = services.Resources().RequireParticle("SPARK");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetName(), "SPARK");
    EXPECT_EQ(prototype->GetInfo().nEmission, 9) << "read from the binary form";
    EXPECT_NE(prototype->GetImage(), nullptr);
    EXPECT_EQ(prototype->GetAge(), -2.0f) << "prototypes are never fired";
}

}  // namespace
