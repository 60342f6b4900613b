#pragma once
// A content that only moves a particle system with its node; something else
// updates and draws the system. It saves nothing of the system.
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TParticleUpdatable : public TUpdatable {
public:
    TParticleUpdatable() = default;
    // With moveParticles, particles already emitted follow the node too.
    TParticleUpdatable(const boost::shared_ptr<FLARN::flarnParticleSystem>& system, bool moveParticles)
        : mSystem(system), mMoveParticles(moveParticles)
    {
    }
    ~TParticleUpdatable() override;

    // Not copied with its clip.
    TClipContent* Clone() const override { return nullptr; }
    void SetTransform(const TesmiTransform2D& world) override;

    const boost::shared_ptr<FLARN::flarnParticleSystem>& GetSystem() const { return mSystem; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    }

private:
    boost::shared_ptr<FLARN::flarnParticleSystem> mSystem;
    bool mMoveParticles = true;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TParticleUpdatable, "Tesmi::TParticleUpdatable")
