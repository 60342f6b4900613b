/*
 * Passes the node's draw, colour, time and transform calls on to one particle system; while none
 * is held, these calls do nothing. The archive order is base class, system reference, then flag,
 * and save and load have to agree on it.
 */
#include "scenegraph/TParticleControler.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/ParticleSystemRef.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TParticleControler)

namespace Tesmi {

TParticleControler::~TParticleControler() = default;

TClipContent* TParticleControler::Clone() const
{
    auto* copy = new TParticleControler();
    copy->mMoveParticles = mMoveParticles;
    // Sharing the pointer instead would let both nodes update and move one system, so its time
    // would run on twice when both are updated.
    if (mSystem)
        copy->mSystem = boost::make_shared<FLARN::flarnParticleSystem>(mSystem.get());
    return copy;
}

void TParticleControler::Draw(Graphics* g, const TesmiTransform2D*)
{
    if (mSystem)
        mSystem->Render(g);
}

void TParticleControler::SetColor(const Color& color)
{
    if (mSystem)
        mSystem->SetInheritedColor(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
}

void TParticleControler::Update(float seconds)
{
    if (mSystem)
        mSystem->Update(seconds);
}

void TParticleControler::SetTransform(const TesmiTransform2D& world)
{
    // The flag is passed inverted: moving the emitted particles along means false here.
    if (mSystem)
        mSystem->SetTransform(world, !mMoveParticles);
}

void TParticleControler::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    SaveParticleSystemRef(ar, mSystem);
    ar << mMoveParticles;
}

void TParticleControler::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    LoadParticleSystemRef(ar, mSystem);
    SerializeFlag(ar, "mMoveParticles", mMoveParticles);
}

}  // namespace Tesmi
