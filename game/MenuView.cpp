#include "scenegraph/SaveArchive.h"
#include "game/MenuView.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "scenegraph/StoredPointers.h"
#include "shell/TMenuIntereface.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::MenuView)

namespace Tesmi {

void MenuView::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (mHud)
        mHud->Draw(g, matrix);
}

void MenuView::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TRenderable>(*this);
    ar << mHud;
}

void MenuView::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    // The saved HUD is re-pointed to the live one once the location is read.
    LoadStoredSPtr(ar, mHud);
}

}  // namespace Tesmi
