// The chapter's ambient life, each a registered step that schedules its own
// next run so that a saved game keeps it: seven particle chains of crystal
// glints, blinking eyes and smoke in I1, tree and animal sounds in I2 and
// I3, and the fish jumping there.
#include "chapters/LocationI/TLocationI.h"

#include <cstdlib>
#include <string>

#include "core/Random.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

bool TLocationI::sTreesFirstRun = true;
bool TLocationI::sAnimalFirstRun = true;

namespace {

// One effect of a chain: the particle at the clip, after its delay (a
// negative delay: started at once).
struct ChainEffect {
    const char* particle;
    const char* clip;
    float delay;
};

struct ChainRow {
    void (TLocationI::*self)();
    ChainEffect effects[4];
    int count;
};

const ChainRow kChains[7] = {
    {&TLocationI::mI1ParticleEff1,
     {{"PAR_MI_GREEN_CRYS_1", "_root.Particle1", 0.0f},
      {"PAR_MI_GREEN_CRYS_2", "_root.Particle2", 1.5f},
      {"PAR_MI_GREEN_CRYS_3", "_root.Particle3", 2.7f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle4", 3.7f}},
     4},
    {&TLocationI::mI1ParticleEff2,
     {{"PAR_MI_GREEN_CRYS_2", "_root.Particle5", 0.0f},
      {"PAR_MI_GREEN_CRYS_4", "_root.Particle6", 1.3f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle7", 2.0f}},
     3},
    {&TLocationI::mI1ParticleEff3, {{"PAR_MI_EYE_BLINK", "_root.Particle8", -1.0f}}, 1},
    {&TLocationI::mI1ParticleEff4, {{"PAR_MI_EYE_SMALL_BLINK", "_root.Particle9", -1.0f}}, 1},
    {&TLocationI::mI1ParticleEff5, {{"PAR_MI_SMOKE_1", "_root.Particle10", -1.0f}}, 1},
    {&TLocationI::mI1ParticleEff6,
     {{"PAR_MI_SMOKE_2", "_root.Particle11", -1.0f}, {"PAR_MI_SMOKE_2", "_root.Particle12", -1.0f}},
     2},
    {&TLocationI::mI1ParticleEff7,
     {{"PAR_MI_SMOKE_3", "_root.Particle13", -1.0f}, {"PAR_MI_SMOKE_3", "_root.Particle14", -1.0f}},
     2},
};

const char* const kTreeSounds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
const char* const kAnimalSounds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                     "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

}  // namespace

void TLocationI::ResetAmbientFirstRuns() { sTreesFirstRun = sAnimalFirstRun = true; }

bool TLocationI::InI2OrI3() const { return mCurrentSubGame == &mSubGameI2 || mCurrentSubGame == &mSubGameI3; }

// --- The particle chains of I1 ---

void TLocationI::RunParticleChain(int chain) {
    const ChainRow& row = kChains[chain];
    AddTimedCommand(nsFunctionInfo::Bind(row.self, this), 0, kChainPeriods[chain]);
    // The chain goes on elsewhere; only I1 shows its effects.
    if (mCurrentSubGame != &mSubGameI1) return;
    for (int i = 0; i < row.count; ++i) {
        const ChainEffect& effect = row.effects[i];
        if (effect.delay >= 0) {
            // A glint is not worth a saved record: a game continued within
            // its delay goes on without it.
            const std::string particle = effect.particle, clip = effect.clip;
            RunLaterUnsaved(
                [this, particle, clip] {
                    // Left for another scene meanwhile: the glint is not shown.
                    if (mCurrentSubGame == &mSubGameI1) AddParticleControllerToClip(particle, clip, nullptr);
                },
                effect.delay);
        } else
            AddParticleControllerToClip(effect.particle, effect.clip, nullptr);
    }
}

void TLocationI::mI1ParticleEff1() { RunParticleChain(0); }
void TLocationI::mI1ParticleEff2() { RunParticleChain(1); }
void TLocationI::mI1ParticleEff3() { RunParticleChain(2); }
void TLocationI::mI1ParticleEff4() { RunParticleChain(3); }
void TLocationI::mI1ParticleEff5() { RunParticleChain(4); }
void TLocationI::mI1ParticleEff6() { RunParticleChain(5); }
void TLocationI::mI1ParticleEff7() { RunParticleChain(6); }

// --- The sounds of I2 and I3 ---

void TLocationI::RunSoundChain(void (TLocationI::*self)(), const char* const* sounds, int count, bool& firstRun) {
    if (InI2OrI3()) {
        if (!firstRun) {
            // The volume from the C runtime's generator (0.4, 0.5 or 0.6),
            // the sound from the program's own.
            const int r = std::rand();
            const double volume = (r % 3 + 4) / 10.0;
            const char* sound = sounds[Rand() % static_cast<unsigned>(count)];
            PlaySoundByName(sound, 0, volume, false, 0, false);
        }
        firstRun = false;
    }
    AddTimedCommand(nsFunctionInfo::Bind(self, this), 0, static_cast<float>(Rand() % 10 + 3));
}

void TLocationI::mMakeTreesSound() {
    RunSoundChain(&TLocationI::mMakeTreesSound, kTreeSounds, 3, sTreesFirstRun);
}

void TLocationI::mMakeAnimalSound() {
    RunSoundChain(&TLocationI::mMakeAnimalSound, kAnimalSounds, 6, sAnimalFirstRun);
}

// --- The fish of I2 and I3 ---

void TLocationI::mFishAnim(float delay) {
    if (!InI2OrI3()) {
        delay = kFishWait;
    } else if (delay <= 0) {
        delay = AnimateFishJumps(this);
        // A jump that asks for no wait would jump again in the same call for ever.
        if (delay <= 0) delay = kFishWait;
    }
    CallLater(nsFunctionInfo::Bind(&TLocationI::mFishAnim, this, 0.0f), delay);
}

}  // namespace Tesmi
