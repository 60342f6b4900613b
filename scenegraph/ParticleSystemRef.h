#pragma once
// Particle systems in a saved game are stored by reference: the resource id
// of their description and their adjustable state, never their particles.
#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

// A presence byte; for a system its name, colours, flags, transform and scale.
void SaveParticleSystemRef(SaveOArchive& ar, const boost::shared_ptr<FLARN::flarnParticleSystem>& system);
// Reads a reference and applies the saved state to the system the field
// holds. An absent reference empties the field.
void LoadParticleSystemRef(SaveIArchive& ar, boost::shared_ptr<FLARN::flarnParticleSystem>& system);

}  // namespace Tesmi
