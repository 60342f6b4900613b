#pragma once
// Installs the left-click handler of a scene object for game code and hands
// the object back, so that set-up code can chain it.
#include <boost/shared_ptr.hpp>

#include "scene/ActiveObject.h"

namespace Tesmi {

template <class T>
boost::shared_ptr<T> AttachClickCallback(const boost::shared_ptr<T>& object, const ActiveObject::ClickHandler& handler)
{
    if (object)
        object->mClickHandler = handler;
    return object;
}

}  // namespace Tesmi
