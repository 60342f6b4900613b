/*
 * Saves and restores the state common to paths: the renderable base, then the start callback, then
 * the finish callback. Loading must read them in that same order.
 */
#include "animation/Path.h"

#include <boost/serialization/base_object.hpp>

#include "scenegraph/CallbackSaving.h"

namespace Tesmi {

Path::~Path()
{
    mOnFinish.clear();
    mOnStart.clear();
}

void Path::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TRenderable>(*this);
    SaveCallback(ar, mOnStart);
    SaveCallback(ar, mOnFinish);
}

void Path::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    LoadCallback(ar, mOnStart);
    LoadCallback(ar, mOnFinish);
}

}  // namespace Tesmi
