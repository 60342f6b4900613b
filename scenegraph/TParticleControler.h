#pragma once
// The full particle node: it updates, draws, colours and moves its particle
// system. Saved with the system as a particle-system reference, so a loaded
// node plays its effect again from the reference.
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/flarnParticleSystem.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TParticleControler : public TUpdatable {
public:
    using SystemPtr = boost::shared_ptr<FLARN::flarnParticleSystem>;

    TParticleControler() = default;
    // With moveParticles, particles already emitted follow the node; without,
    // only the emitter moves.
    TParticleControler(const SystemPtr& system, bool moveParticles) : mSystem(system), mMoveParticles(moveParticles)
    {
    }
    ~TParticleControler() override;

    // A controller with a system of its own, copied from this one's.
    TClipContent* Clone() const override;
    // The system draws through the transforms it was given; the matrix is not used.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    // The clip's colour multiplies the effect's own.
    void SetColor(const Color& color) override;
    void Update(float seconds) override;
    void SetTransform(const TesmiTransform2D& world) override;

    const SystemPtr& GetSystem() const { return mSystem; }
    bool GetMoveParticles() const { return mMoveParticles; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    SystemPtr mSystem;
    bool mMoveParticles = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TParticleControler, "Tesmi::TParticleControler")
