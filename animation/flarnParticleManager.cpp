#include "animation/flarnParticleManager.h"

#include <boost/make_shared.hpp>

namespace FLARN {

using namespace Tesmi;

flarnParticleManager::flarnParticleManager() = default;

flarnParticleManager::~flarnParticleManager() = default;

flarnParticleManager::SystemPtr flarnParticleManager::SpawnPS(const flarnParticleSystem* prototype, float x,
                                                              float y)
{
    if (mCount >= kMaxSystems || !prototype)
        return {};
    auto system = boost::make_shared<flarnParticleSystem>(prototype);
    system->FireAt(x, y);
    system->SetOffset(mOffset.x, mOffset.y);
    system->SetManaged(true);
    mEntries[mCount] = Entry{system, true};
    ++mCount;
    return system;
}

void flarnParticleManager::AddPS(const SystemPtr& system, bool visible)
{
    if (mCount >= kMaxSystems || !system)
        return;
    mEntries[mCount] = Entry{system, visible};
    ++mCount;
}

int flarnParticleManager::Find(const flarnParticleSystem* system) const
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[i].mSystem.get() == system)
            return i;
    return -1;
}

void flarnParticleManager::RemoveAt(int index)
{
    for (int i = index; i + 1 < mCount; ++i)
        mEntries[i] = std::move(mEntries[i + 1]);
    --mCount;
    mEntries[mCount] = Entry();
}

void flarnParticleManager::KillPS(const SystemPtr& system)
{
    const int i = Find(system.get());
    if (i >= 0)
        RemoveAt(i);
}

void flarnParticleManager::KillAll()
{
    if (!mKillAllEnabled)
        return;
    for (int i = 0; i < mCount; ++i)
        mEntries[i] = Entry();
    mCount = 0;
}

void flarnParticleManager::HidePS(const SystemPtr& system, bool hide)
{
    const int i = Find(system.get());
    if (i >= 0)
        mEntries[i].mVisible = !hide;
}

bool flarnParticleManager::Contains(const flarnParticleSystem* system) const { return Find(system) >= 0; }

void flarnParticleManager::StopAll()
{
    for (int i = 0; i < mCount; ++i)
        mEntries[i].mSystem->Stop(false);
}

void flarnParticleManager::SetEmissionAll(int rate)
{
    for (int i = 0; i < mCount; ++i)
        mEntries[i].mSystem->GetInfo().nEmission = static_cast<float>(rate);
}

void flarnParticleManager::SetOffset(float x, float y)
{
    mOffset = flarnVector(x, y);
    for (int i = 0; i < mCount; ++i)
        mEntries[i].mSystem->SetOffset(x, y);
}

bool flarnParticleManager::IsDone(const flarnParticleSystem& system) const
{
    return system.GetAge() == -2.0f && system.GetParticlesAlive() == 0 && !system.IsInfinite() &&
           !system.IsPaused();
}

void flarnParticleManager::Update(float seconds)
{
    for (int i = 0; i < mCount;) {
        flarnParticleSystem& system = *mEntries[i].mSystem;
        system.Update(seconds);
        if (IsDone(system))
            RemoveAt(i);
        else
            ++i;
    }
}

}  // namespace FLARN
