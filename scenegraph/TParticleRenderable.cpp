/*
 * Forwards the draw to the held system's Render; with an empty pointer nothing is drawn.
 */
#include "scenegraph/TParticleRenderable.h"

#include "scenegraph/SaveArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TParticleRenderable)

namespace Tesmi {

TParticleRenderable::~TParticleRenderable() = default;

void TParticleRenderable::Draw(Graphics* g, const TesmiTransform2D*)
{
    if (mSystem)
        mSystem->Render(g);
}

}  // namespace Tesmi
