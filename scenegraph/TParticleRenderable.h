#pragma once
// A content that only draws a particle system something else updates. It
// saves nothing of the system: a loaded one holds none and does nothing.
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TParticleRenderable : public TRenderable {
public:
    TParticleRenderable() = default;
    explicit TParticleRenderable(const boost::shared_ptr<FLARN::flarnParticleSystem>& system) : mSystem(system) {}
    ~TParticleRenderable() override;

    // Not copied with its clip.
    TClipContent* Clone() const override { return nullptr; }
    // The system draws through the transforms it was given; the matrix is not used.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    const boost::shared_ptr<FLARN::flarnParticleSystem>& GetSystem() const { return mSystem; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    }

private:
    boost::shared_ptr<FLARN::flarnParticleSystem> mSystem;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TParticleRenderable, "Tesmi::TParticleRenderable")
