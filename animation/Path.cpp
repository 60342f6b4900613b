#include "animation/Path.h"

#include "scenegraph/CallbackSaving.h"

namespace Tesmi {

Path::~Path()
{
    mOnFinish.clear();
    mOnStart.clear();
}

void Path::save(SaveOArchive& ar, unsigned int) const
{
    SaveCallback(ar, mOnStart);
    SaveCallback(ar, mOnFinish);
}

void Path::load(SaveIArchive& ar, unsigned int)
{
    LoadCallback(ar, mOnStart);
    LoadCallback(ar, mOnFinish);
}

}  // namespace Tesmi
