/*
 * Exercises the manager that holds running particle systems: spawning from a prototype or a
 * description file, stepping, hiding, killing and drawing. Tests build their own manager and read
 * its table through GetEntry and GetCount, comparing raw pointers to see both which systems remain
 * and in what order. The shared pointers returned by the spawn calls keep removed systems alive,
 * so their final state can still be read. The render rate is static and outlives a manager, so its
 * test first spawns a system to reset it.
 */
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "animation/flarnParticleManager.h"
#include "core/WinServices.h"
#include "platform/TestClock.h"
#include "support/TestSupport.h"

namespace {

using FLARN::flarnParticleManager;
using FLARN::flarnParticleSystem;

// Emits for `lifetime` seconds particles that live 0.1 s.
flarnParticleSystem MakePrototype(float lifetime)
{
    flarnParticleSystem ps;
    ps.GetInfo().nEmission = 30;
    ps.GetInfo().fLifetime = lifetime;
    ps.GetInfo().fParticleLifeMin = ps.GetInfo().fParticleLifeMax = 0.1f;
    return ps;
}

std::vector<flarnParticleSystem*> Systems(const flarnParticleManager& m)
{
    // Borrowed pointers in table order, so comparing two lists checks membership and order at
    // once. They do not keep a system alive.
    std::vector<flarnParticleSystem*> out;
    for (int i = 0; i < m.GetCount(); ++i)
        out.push_back(m.GetEntry(i).mSystem.get());
    return out;
}

TEST(ParticleManager, SpawnsFiredCopiesUpToOneHundred)
{
    flarnParticleManager manager;
    manager.SetOffset(3, 4);
    const flarnParticleSystem prototype = MakePrototype(1);
    auto first = manager.SpawnPS(&prototype, 10, 20);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsManaged());
    EXPECT_TRUE(first->IsEmitting());
    EXPECT_EQ(first->GetOffset().x, 3);
    float x, y;
    first->GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(manager.GetEntry(0).mVisible);

    for (int i = 1; i < flarnParticleManager::kMaxSystems; ++i)
        ASSERT_TRUE(manager.SpawnPS(&prototype, 0, 0));
    const auto before = Systems(manager);
    // At the limit SpawnPS gives back null and AddPS changes nothing; the equal lists show that no
    // older system was pushed out to make room.
    EXPECT_FALSE(manager.SpawnPS(&prototype, 0, 0));
    manager.AddPS(boost::make_shared<flarnParticleSystem>(), true);
    EXPECT_EQ(Systems(manager), before);
}

TEST(ParticleManager, UpdateRemovesFinishedSystemsOnly)
{
    flarnParticleManager manager;
    const flarnParticleSystem shortLived = MakePrototype(0.1f);
    auto a = manager.SpawnPS(&shortLived, 0, 0);
    auto b = manager.SpawnPS(&shortLived, 0, 0);
    auto infinite = manager.SpawnPS(&shortLived, 0, 0);
    infinite->SetInfinite(true);
    auto paused = manager.SpawnPS(&shortLived, 0, 0);
    // Nothing left to emit and no live particles, yet the pause alone must keep this system in the
    // table.
    paused->Stop(true);
    paused->SetPaused(true);
    auto c = manager.SpawnPS(&shortLived, 0, 0);
    manager.HidePS(c, true);

    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCount(), 5) << "live particles keep them";
    // Long enough for emission to end and the last particles to die within one call. a and b are
    // adjacent, so a removal loop that stepped past the entry moving into a freed slot would leave
    // b behind.
    manager.Update(0.5f);
    EXPECT_EQ(Systems(manager), (std::vector<flarnParticleSystem*>{infinite.get(), paused.get()}))
        << "the two neighbours and the hidden one all went in the same update";
    // An age of -2 marks a system that is not emitting; `a` now keeps the object alive without the
    // manager.
    EXPECT_TRUE(a->GetAge() == -2.0f && a->GetParticlesAlive() == 0) << "still usable by its holder";
}

TEST(ParticleManager, KillHideAndKillAll)
{
    flarnParticleManager manager;
    const flarnParticleSystem prototype = MakePrototype(1);
    auto a = manager.SpawnPS(&prototype, 0, 0);
    auto b = manager.SpawnPS(&prototype, 0, 0);
    auto c = manager.SpawnPS(&prototype, 0, 0);
    // Hides index 2. When a is removed, c moves to index 1 and its flag must move along with it.
    manager.HidePS(c, true);
    manager.KillPS(a);
    manager.KillPS(boost::make_shared<flarnParticleSystem>());
    ASSERT_EQ(Systems(manager), (std::vector<flarnParticleSystem*>{b.get(), c.get()}));
    EXPECT_TRUE(manager.GetEntry(0).mVisible);
    EXPECT_FALSE(manager.GetEntry(1).mVisible);
    EXPECT_FALSE(manager.GetEntry(2).mSystem);
    EXPECT_TRUE(manager.Contains(c.get()));
    EXPECT_FALSE(manager.Contains(a.get()));

    manager.SetKillAllEnabled(false);
    manager.KillAll();
    EXPECT_EQ(manager.GetCount(), 2);
    manager.SetKillAllEnabled(true);
    manager.KillAll();
    EXPECT_EQ(manager.GetCount(), 0);
    // Only this test's pointer is left, so the manager gave up its own.
    EXPECT_EQ(b.use_count(), 1);
}

TEST(ParticleManager, SpawnFromFileLoadsAndFires)
{
    // Declared first so that it is destroyed last, after the manager and its systems.
    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    FLARN::TFlarnParticleSystemInfo info;
    info.nEmission = 7;
    info.fLifetime = 1;
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx.xml"), false));

    flarnParticleManager manager;
    manager.SetOffset(1, 2);
    auto ps = manager.SpawnPSFromFile(dir.File("fx.xml"), 0, 30, 40);
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->GetInfo().nEmission, 7);
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsManaged());
    EXPECT_EQ(ps->GetOffset().y, 2);
    float x, y;
    ps->GetPosition(x, y);
    EXPECT_EQ(y, 40);
    EXPECT_TRUE(manager.GetEntry(0).mVisible);
    EXPECT_TRUE(manager.SpawnPSFromFile("missing.xml", 0, 0, 0)) << "an unreadable file still gives an inert system";

    const flarnParticleSystem prototype = MakePrototype(1);
    // Each spawn adds one entry until the table is full; spawning from a file must then fail
    // although the file is good.
    while (manager.GetCount() < flarnParticleManager::kMaxSystems)
        manager.SpawnPS(&prototype, 0, 0);
    EXPECT_FALSE(manager.SpawnPSFromFile(dir.File("fx.xml"), 0, 0, 0));
}

TEST(ParticleManager, RendersVisibleSystemsInTableOrder)
{
    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    FLARN::TFlarnParticleSystemInfo info;
    info.fLifetime = 1;
    info.fParticleLifeMin = info.fParticleLifeMax = 1;
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx.xml"), false));

    flarnParticleManager manager;
    auto a = manager.SpawnPSFromFile(dir.File("fx.xml"), 0, 10, 0);
    auto hidden = manager.SpawnPSFromFile(dir.File("fx.xml"), 0, 20, 0);
    auto c = manager.SpawnPSFromFile(dir.File("fx.xml"), 0, 30, 0);
    manager.HidePS(hidden, true);
    manager.Update(flarnParticleSystem::kStep);
    EXPECT_EQ(hidden->GetParticlesAlive(), 1) << "a hidden system is still updated";

    ParticleTest::BatchRecorder g;
    manager.Draw(&g, 0);
    ASSERT_EQ(g.batches.size(), 2u);
    // The tolerance leaves room for the random spot of birth, and the hidden system's x of 20 lies
    // outside both ranges.
    EXPECT_NEAR(g.batches[0].items[0].mMatrix.m[2][0], 10, 2.5);
    EXPECT_NEAR(g.batches[1].items[0].mMatrix.m[2][0], 30, 2.5);
}

TEST(ParticleManager, RenderRateIsMeasuredOncePerSecond)
{
    Platform::TestClock clock(5000);
    struct Registry : Tesmi::System {
        Registry() { mOSServices = std::make_shared<Tesmi::WinServices>(); }
        void CreatePlatformObjects() override {}
    };
    TestSupport::SystemScope scope(std::make_shared<Registry>());

    flarnParticleManager manager;
    const flarnParticleSystem prototype = MakePrototype(1);
    manager.SpawnPS(&prototype, 0, 0);  // the first system restarts the measurement
    EXPECT_EQ(flarnParticleManager::GetRenderRate(), 100.0f);
    ParticleTest::BatchRecorder g;
    // Nine renders here and one after the clock moves make 10 in 2000 ms, which is 5 a second. The
    // density factor follows: 1 - 25 / 5 * 0.015 = 0.925.
    for (int i = 0; i < 9; ++i)
        manager.Render(&g);
    clock.Advance(2000);
    manager.Render(&g);
    EXPECT_FLOAT_EQ(flarnParticleManager::GetRenderRate(), 5.0f);
    EXPECT_FLOAT_EQ(flarnParticleManager::GetDensityFactor(), 1.0f - 25.0f / 5.0f * 0.015f);
    clock.Advance(500);
    manager.Render(&g);
    EXPECT_FLOAT_EQ(flarnParticleManager::GetRenderRate(), 5.0f) << "less than a second since";
}

}  // namespace
