#pragma once
// An object and its count in one block, as boost::make_shared makes them,
// with the count moved out rather than copied: boost's make_shared returns a
// copy of the pointer it built, one atomic increment and one decrement per
// object, which shows where objects are made by the thousand (a scene's
// clips as it loads). The block, its deleter and the object's lifetime are
// boost's own; only the hand-over differs.
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace Tesmi {

template <class T, class... Args>
boost::shared_ptr<T> MakeShared(Args&&... args)
{
    using Deleter = boost::detail::sp_ms_deleter<T>;
    boost::shared_ptr<T> holder(static_cast<T*>(nullptr), boost::detail::sp_inplace_tag<Deleter>());
    auto* deleter = static_cast<Deleter*>(holder._internal_get_untyped_deleter());
    // A constructor that throws leaves the deleter with nothing to destroy.
    T* object = ::new (deleter->address()) T(std::forward<Args>(args)...);
    deleter->set_initialized();
    boost::detail::sp_enable_shared_from_this(&holder, object, object);
    return boost::shared_ptr<T>(std::move(holder), object);
}

}  // namespace Tesmi
