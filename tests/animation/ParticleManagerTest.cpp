#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/flarnParticleManager.h"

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
    paused->Stop(true);
    paused->SetPaused(true);
    auto c = manager.SpawnPS(&shortLived, 0, 0);
    manager.HidePS(c, true);

    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCount(), 5) << "live particles keep them";
    manager.Update(0.5f);
    EXPECT_EQ(Systems(manager), (std::vector<flarnParticleSystem*>{infinite.get(), paused.get()}))
        << "the two neighbours and the hidden one all went in the same update";
    EXPECT_TRUE(a->GetAge() == -2.0f && a->GetParticlesAlive() == 0) << "still usable by its holder";
}

TEST(ParticleManager, KillHideAndKillAll)
{
    flarnParticleManager manager;
    const flarnParticleSystem prototype = MakePrototype(1);
    auto a = manager.SpawnPS(&prototype, 0, 0);
    auto b = manager.SpawnPS(&prototype, 0, 0);
    auto c = manager.SpawnPS(&prototype, 0, 0);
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
    EXPECT_EQ(b.use_count(), 1);
}

}  // namespace
