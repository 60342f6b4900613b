// Frame cost of busy particle systems: the update a frame makes of systems
// kept full by steady emission, at the game's usual frame time.
#include "animation/flarnParticleSystem.h"

#include <benchmark/benchmark.h>

namespace {

using FLARN::flarnParticleSystem;

// Emits `perSecond` particles that live two seconds, with every motion term
// in use, and runs it until the living count has settled.
void SetUpBusySystem(flarnParticleSystem& ps, float perSecond) {
    FLARN::TFlarnParticleSystemInfo& d = ps.GetInfo();
    d.nEmission = perSecond;
    d.fLifetime = -1;  // emits for ever
    d.fParticleLifeMin = 1.5f;
    d.fParticleLifeMax = 2.5f;
    d.fSpread = 6.28f;
    d.fSpeedMin = 20;
    d.fSpeedMax = 80;
    d.fGravityMin = 5;
    d.fGravityMax = 15;
    d.fRadialAccelMin = -4;
    d.fRadialAccelMax = 4;
    d.fTangentialAccelMin = -2;
    d.fTangentialAccelMax = 2;
    d.fSizeStart = 1;
    d.fSizeEnd = 0.2f;
    d.fSpinEnd = 3;
    d.m_colorsActive = 4;
    d.m_colors[1] = {1, 0.8f, 0.2f, 1};
    d.m_colors[2] = {0.8f, 0.2f, 0.1f, 0.6f};
    d.m_colors[3] = {0.1f, 0.1f, 0.1f, 0};
    ps.Fire();
    for (int i = 0; i < 180; ++i) ps.Update(1.0f / 60);
}

void BM_ParticleFrameUpdate(benchmark::State& state) {
    flarnParticleSystem ps;
    SetUpBusySystem(ps, float(state.range(0)));
    for (auto _ : state) {
        ps.Update(1.0f / 60);
        benchmark::DoNotOptimize(ps.GetParticlesAlive());
    }
    state.counters["alive"] = ps.GetParticlesAlive();
}
BENCHMARK(BM_ParticleFrameUpdate)->Arg(50)->Arg(200)->Arg(1000);

}  // namespace
