/*
 * Hands the node's world transform to the held system, with mMoveParticles passed inverted;
 * without a system nothing happens.
 */
#include "scenegraph/TParticleUpdatable.h"

#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TParticleUpdatable)

namespace Tesmi {

TParticleUpdatable::~TParticleUpdatable() = default;

void TParticleUpdatable::SetTransform(const TesmiTransform2D& world)
{
    if (mSystem)
        mSystem->SetTransform(world, !mMoveParticles);
}

}  // namespace Tesmi
