#pragma once
// The free-standing particle effects of one game screen: at most 100
// systems, each with a flag that says whether the manager draws it. Finished
// systems (stopped, empty, neither infinite nor paused) leave by themselves.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"

namespace Tesmi {
class Graphics;
}

namespace FLARN {

class flarnParticleManager {
public:
    static constexpr int kMaxSystems = 100;
    using SystemPtr = boost::shared_ptr<flarnParticleSystem>;

    struct Entry {
        SystemPtr mSystem;
        bool mVisible = false;
    };

    flarnParticleManager();
    virtual ~flarnParticleManager();
    flarnParticleManager(const flarnParticleManager&) = delete;
    flarnParticleManager& operator=(const flarnParticleManager&) = delete;

    // Draws the visible systems; the integer is not used.
    virtual void Draw(Graphics* g, int unused);

    // A fired copy of the prototype at (x, y); empty when the table is full.
    SystemPtr SpawnPS(const flarnParticleSystem* prototype, float x, float y);
    // A fired system loaded from a description file at (x, y); empty when the
    // table is full.
    SystemPtr SpawnPSFromFile(const std::string& path, int flags, float x, float y);
    // Takes the system as it is; dropped when the table is full.
    void AddPS(const SystemPtr& system, bool visible);
    // Removes the first entry holding the system, keeping the order of the rest.
    void KillPS(const SystemPtr& system);
    void KillAll();
    void SetKillAllEnabled(bool enabled) { mKillAllEnabled = enabled; }
    void HidePS(const SystemPtr& system, bool hide);
    bool Contains(const flarnParticleSystem* system) const;
    void StopAll();
    void SetEmissionAll(int rate);
    void SetOffset(float x, float y);
    void Update(float seconds);
    // Draws the visible systems in the order they were added, measuring the
    // render rate on the way.
    void Render(Graphics* g);
    // Restarts the render-rate measurement.
    void ResetRate();
    int GetCount() const { return mCount; }
    const Entry& GetEntry(int i) const { return mEntries[i]; }

    // Process-wide: renders per second, and the density factor (0..1) that
    // follows it.
    static float GetRenderRate() { return sRenderRate; }
    static float GetDensityFactor() { return sDensityFactor; }

private:
    // Fills the next entry with a spawned system.
    SystemPtr Place(const SystemPtr& system, float x, float y);
    void MeasureRate();
    int Find(const flarnParticleSystem* system) const;
    void RemoveAt(int index);
    bool IsDone(const flarnParticleSystem& system) const;

    static int sRenderCount;
    static float sRenderRate;
    static float sDensityFactor;

    double mLastRateTime = 0;
    bool mKillAllEnabled = true;
    Entry mEntries[kMaxSystems];
    int mCount = 0;
    flarnVector mOffset;
};

}  // namespace FLARN
