/*
 * Shares ownership of a particle system with the concrete drawables derived from it, which supply
 * the copying and drawing and reach the system through a protected pointer.
 */
#pragma once
// An abstract drawable holding a particle system; it has no saved items of
// its own.
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TRenderableParticleSystem : public TRenderable {
public:
    explicit TRenderableParticleSystem(const boost::shared_ptr<FLARN::flarnParticleSystem>& system)
        : mSystem(system)
    {
    }
    ~TRenderableParticleSystem() override;

    TClipContent* Clone() const override = 0;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override = 0;

    // Writes neither mSystem nor the TRenderable base, so a derived class has to restore the
    // system by itself.
    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }

protected:
    boost::shared_ptr<FLARN::flarnParticleSystem> mSystem;
};

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TRenderableParticleSystem)
BOOST_CLASS_EXPORT_KEY2(Tesmi::TRenderableParticleSystem, "Tesmi::TRenderableParticleSystem")
