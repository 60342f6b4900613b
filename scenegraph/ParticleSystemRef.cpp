/*
 * Saves a particle system as a presence byte and a flat record of its state, and on load makes the
 * system anew and puts that state onto it. StateOf copies the live system into a SavedState, and
 * Apply replays the record through the system's setters. One Serialize does both writing and
 * reading, so its field order is the saved format.
 */
#include "scenegraph/ParticleSystemRef.h"

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>

#include "animation/SavedFlag.h"
#include "game/GamesBase.h"

namespace Tesmi {

namespace {

using FLARN::flarnParticleSystem;

// The state a reference carries, in its saved order.
struct SavedState {
    std::string name;
    float color[4] = {0, 0, 0, 0};      // alpha, red, green, blue
    float inherited[4] = {0, 0, 0, 0};  // alpha, red, green, blue
    bool paused = false;
    bool infinite = false;
    bool stopped = false;
    bool managed = false;
    TesmiTransform2D transform;
    float scale = 1;
    bool emissionEnded = false;
    bool optional = false;

    template <class Archive>
    void Serialize(Archive& ar)
    {
        ar& name;
        for (float& c : color)
            ar& c;
        for (float& c : inherited)
            ar& c;
        SerializeFlag(ar, "paused", paused);
        SerializeFlag(ar, "infinite", infinite);
        SerializeFlag(ar, "stopped", stopped);
        SerializeFlag(ar, "managed", managed);
        ar& transform& scale;
        SerializeFlag(ar, "emissionEnded", emissionEnded);
        SerializeFlag(ar, "optional", optional);
    }
};

SavedState StateOf(const flarnParticleSystem& ps)
{
    SavedState s;
    s.name = ps.GetName();
    // The getter gives red, green, blue, alpha, while the array keeps alpha in slot 0.
    ps.GetColorF(s.color[1], s.color[2], s.color[3], s.color[0]);
    ps.GetInheritedColorF(s.inherited[1], s.inherited[2], s.inherited[3], s.inherited[0]);
    s.paused = ps.IsPaused();
    s.infinite = ps.IsInfinite();
    const bool aged = ps.GetAge() == -2.0f;
    s.stopped = ps.IsFinished() && aged;
    s.managed = ps.IsManaged();
    s.transform = ps.GetTransform();
    s.scale = ps.GetScale();
    // An infinite system counts as ended once finished, a finite one once its age is -2. So an
    // infinite, finished system at age 3 gives stopped false and emissionEnded true, and Apply
    // calls StopEmission but not Stop.
    s.emissionEnded = ps.IsInfinite() ? ps.IsFinished() : aged;
    s.optional = ps.IsOptional();
    return s;
}

// Name and managed are not applied here, since they decide how the loader makes the system.
void Apply(const SavedState& s, flarnParticleSystem& ps)
{
    ps.SetTransform(s.transform, false);
    ps.SetScale(s.scale);
    ps.SetColorF(s.color[1], s.color[2], s.color[3], s.color[0]);
    ps.SetInheritedColorF(s.inherited[1], s.inherited[2], s.inherited[3], s.inherited[0]);
    if (s.paused)
        ps.SetPaused(true);
    if (s.stopped)
        ps.Stop(true);
    ps.SetInfinite(s.infinite);
    if (s.emissionEnded)
        ps.StopEmission();
    ps.SetOptional(s.optional);
}

}  // namespace

void SaveParticleSystemRef(SaveOArchive& ar, const boost::shared_ptr<flarnParticleSystem>& system)
{
    const std::uint8_t present = system ? 1 : 0;
    ar << present;
    if (!system)
        return;
    SavedState state = StateOf(*system);
    state.Serialize(ar);
}

// The effect is made again by name through the current game screen, in its
// particle manager when it was managed; without a current screen the field
// keeps the system it holds. The saved state is applied to what results.
void LoadParticleSystemRef(SaveIArchive& ar, boost::shared_ptr<flarnParticleSystem>& system)
{
    std::uint8_t present = 0;
    ar >> present;
    if (!present) {
        system.reset();
        return;
    }
    SavedState state;
    // Read in full even when there is no current game, so that the archive stands at the next
    // field afterwards.
    state.Serialize(ar);
    if (GamesBase* game = GamesBase::GetCurrentGame()) {
        system = state.managed ? game->SpawnParticle(state.name, 0, 0, true)
                               : game->MakeParticleSystem(state.name, 0, 0);
    }
    // Still null when the field was empty and no game is current.
    if (system)
        Apply(state, *system);
}

}  // namespace Tesmi
