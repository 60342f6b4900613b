/*
 * Registers the abstract particle drawable with Boost serialization and holds its destructor.
 */
#include "scenegraph/TRenderableParticleSystem.h"

#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TRenderableParticleSystem)

namespace Tesmi {

TRenderableParticleSystem::~TRenderableParticleSystem() = default;

}  // namespace Tesmi
