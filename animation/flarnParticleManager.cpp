/*
 * Keeps running particle systems packed at the front of a fixed table, so the first mCount entries
 * are the live ones and their order is the drawing order. Systems enter by spawning or AddPS and
 * leave through KillPS, KillAll or Update, which drops finished ones. Rendering also measures how
 * often it is called and steers a density factor; the render count, rate and factor are static and
 * shared by all managers, while the time of the last measurement belongs to each.
 */
#include "animation/flarnParticleManager.h"

#include <algorithm>
#include <memory>

#include <boost/make_shared.hpp>

#include "core/OSServices.h"
#include "core/System.h"

namespace FLARN {

using namespace Tesmi;

namespace {

constexpr float kStartRate = 100.0f;
constexpr float kLowRate = 25.0f;
constexpr float kHighRate = 30.0f;
constexpr float kDensityStep = 0.015f;

// Without OS services the clock stands at 0, so no second ever elapses between two such readings.
double Now()
{
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    return os ? os->GetTime() : 0.0;
}

}  // namespace

int flarnParticleManager::sRenderCount = 0;
float flarnParticleManager::sRenderRate = kStartRate;
float flarnParticleManager::sDensityFactor = 1.0f;

flarnParticleManager::flarnParticleManager() : mLastRateTime(Now()) {}

flarnParticleManager::~flarnParticleManager() = default;

flarnParticleManager::SystemPtr flarnParticleManager::SpawnPS(const flarnParticleSystem* prototype, float x,
                                                              float y)
{
    if (mCount >= kMaxSystems || !prototype)
        return {};
    // The first system into an empty table restarts the measurement; otherwise an idle stretch
    // without renders would count as a low rate and pull the density down.
    if (mCount == 0)
        ResetRate();
    return Place(boost::make_shared<flarnParticleSystem>(prototype), x, y);
}

flarnParticleManager::SystemPtr flarnParticleManager::SpawnPSFromFile(const std::string& path, int flags, float x,
                                                                      float y)
{
    if (mCount >= kMaxSystems)
        return {};
    auto system = boost::make_shared<flarnParticleSystem>();
    system->Load(path, flags, 1);
    return Place(system, x, y);
}

// Does not check for room itself: callers must have made sure that mCount is below kMaxSystems.
flarnParticleManager::SystemPtr flarnParticleManager::Place(const SystemPtr& system, float x, float y)
{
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
    if (mCount == 0)
        ResetRate();
    // Unlike a spawned system, this one is neither fired, given the manager's offset nor marked as
    // managed.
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
    // Shifting down keeps the drawing order: removing index 1 of 4 moves entries 2 and 3 to 1 and
    // 2, then slot 3 is cleared.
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
    // Overwriting the entries releases the manager's references; resetting the count alone would
    // keep the systems alive.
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

// The systems stay in the table until Update finds them finished.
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
    // Remembered so that systems spawned later get the same offset in Place.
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
        // After a removal the next system sits at index i, so i advances only when the current one
        // stays. The reference must not be used after RemoveAt, which may free the system.
        if (IsDone(system))
            RemoveAt(i);
        else
            ++i;
    }
}

void flarnParticleManager::Draw(Graphics* g, int) { Render(g); }

void flarnParticleManager::Render(Graphics* g)
{
    MeasureRate();
    for (int i = 0; i < mCount; ++i)
        if (mEntries[i].mVisible)
            mEntries[i].mSystem->Render(g);
}

void flarnParticleManager::ResetRate()
{
    mLastRateTime = Now();
    sRenderCount = 0;
    sRenderRate = kStartRate;
}

// Once a second the render rate is taken and the density factor drifts down
// below 25 renders per second and up above 30.
void flarnParticleManager::MeasureRate()
{
    ++sRenderCount;
    const double now = Now();
    const double elapsed = now - mLastRateTime;
    if (elapsed < 1.0)
        return;
    // The floor of 1 bounds the division below, so one measurement lowers the density by at most
    // 25 * 0.015 = 0.375.
    sRenderRate = std::max(static_cast<float>(sRenderCount) / static_cast<float>(elapsed), 1.0f);
    mLastRateTime = now;
    sRenderCount = 0;
    // At 20 renders per second the factor drops by 25 / 20 * 0.015 = 0.01875; at 60 it rises by 60
    // / 25 * 0.015 = 0.036. From 25 to 30 it holds still, which avoids swinging back and forth.
    if (sRenderRate < kLowRate)
        sDensityFactor -= kLowRate / sRenderRate * kDensityStep;
    else if (sRenderRate > kHighRate)
        sDensityFactor += sRenderRate / kLowRate * kDensityStep;
    sDensityFactor = std::clamp(sDensityFactor, 0.0f, 1.0f);
}

}  // namespace FLARN
