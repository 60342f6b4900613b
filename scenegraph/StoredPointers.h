#pragma once
// Stored-pointer fix-ups. While a location's saved game is read, every pointer
// field read through LoadStoredSPtr, LoadStoredWPtr or LoadStoredPtr gets a
// record holding the field's address. Once everything is read, the location
// loader re-points the fields that hold the archive's provisional copy of the
// location or its HUD to the live objects, then drops all records.
#include <stdexcept>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace Tesmi {

// A pointer with its identity made comparable across bases: the address and
// type of the most-derived object, and (for shared pointers) its owner count.
struct sPointerRef {
    void* address = nullptr;
    const std::type_info* type = nullptr;
    boost::shared_ptr<void> owner;
};

template <class T>
void* MostDerivedAddress(T* p)
{
    if constexpr (std::is_polymorphic_v<T>)
        return p ? dynamic_cast<void*>(const_cast<std::remove_cv_t<T>*>(p)) : nullptr;
    else
        return const_cast<std::remove_cv_t<T>*>(p);
}

template <class T>
sPointerRef MakePointerRef(T* p, boost::shared_ptr<void> owner = {})
{
    sPointerRef ref;
    ref.address = MostDerivedAddress(p);
    if (p) {
        if constexpr (std::is_polymorphic_v<T>)
            ref.type = &typeid(*p);
        else
            ref.type = &typeid(T);
    }
    ref.owner = std::move(owner);
    return ref;
}

// Raised when a field would be re-pointed to an object of another class than
// the one it held.
class xStoredPointerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The address inside `live` that corresponds to `fieldAddress` inside `old`;
// both must be objects of the same class. Null when `live` is empty.
void* RebaseAddress(const void* fieldAddress, const sPointerRef& old, const sPointerRef& live);

template <class T>
T* Rebase(T* field, const sPointerRef& old, const sPointerRef& live)
{
    return static_cast<T*>(RebaseAddress(field, old, live));
}

class sStoredPtrBase {
public:
    virtual ~sStoredPtrBase() = default;
    // Re-point the field to `live` when it holds `old`; true when it did.
    virtual bool ReplaceShared(const sPointerRef& old, const sPointerRef& live);
    virtual bool ReplaceRaw(const sPointerRef& old, const sPointerRef& live);
};

template <class T>
class sStoredSPtr : public sStoredPtrBase {
public:
    explicit sStoredSPtr(boost::shared_ptr<T>* field) : mField(field) {}
    bool ReplaceShared(const sPointerRef& old, const sPointerRef& live) override
    {
        if (!old.address || MostDerivedAddress(mField->get()) != old.address)
            return false;
        *mField = boost::shared_ptr<T>(live.owner, Rebase(mField->get(), old, live));
        return true;
    }

private:
    boost::shared_ptr<T>* mField;
};

template <class T>
class sStoredWPtr : public sStoredPtrBase {
public:
    explicit sStoredWPtr(boost::weak_ptr<T>* field) : mField(field) {}
    bool ReplaceShared(const sPointerRef& old, const sPointerRef& live) override
    {
        const boost::shared_ptr<T> current = mField->lock();
        if (!old.address || MostDerivedAddress(current.get()) != old.address)
            return false;
        *mField = boost::shared_ptr<T>(live.owner, Rebase(current.get(), old, live));
        return true;
    }

private:
    boost::weak_ptr<T>* mField;
};

template <class T>
class sStoredPtr : public sStoredPtrBase {
public:
    explicit sStoredPtr(T** field) : mField(field) {}
    bool ReplaceRaw(const sPointerRef& old, const sPointerRef& live) override
    {
        if (!old.address || MostDerivedAddress(*mField) != old.address)
            return false;
        *mField = Rebase(*mField, old, live);
        return true;
    }

private:
    T** mField;
};

// The pending records, in the order they were added.
const std::vector<boost::shared_ptr<sStoredPtrBase>>& StoredPointerFixups();
// Adds the record while a StoredPointerScope exists; otherwise drops it.
void AddStoredPointer(boost::shared_ptr<sStoredPtrBase> record);
void ClearStoredPointers();

// Re-points every recorded field that holds `old` to `live` and drops those
// records. An empty `old` matches nothing.
void ResolveStoredPointers(const sPointerRef& old, const sPointerRef& live, bool shared);

template <class T, class U>
void ResolveStoredSPtrs(const boost::shared_ptr<T>& old, const boost::shared_ptr<U>& live)
{
    ResolveStoredPointers(MakePointerRef(old.get(), old), MakePointerRef(live.get(), live), true);
}

template <class T, class U>
void ResolveStoredPtrs(T* old, U* live)
{
    ResolveStoredPointers(MakePointerRef(old), MakePointerRef(live), false);
}

template <class Archive, class T>
void LoadStoredSPtr(Archive& ar, boost::shared_ptr<T>& field)
{
    ar >> field;
    AddStoredPointer(boost::make_shared<sStoredSPtr<T>>(&field));
}

template <class Archive, class T>
void LoadStoredWPtr(Archive& ar, boost::weak_ptr<T>& field)
{
    ar >> field;
    AddStoredPointer(boost::make_shared<sStoredWPtr<T>>(&field));
}

template <class Archive, class T>
void LoadStoredPtr(Archive& ar, T*& field)
{
    ar >> field;
    AddStoredPointer(boost::make_shared<sStoredPtr<T>>(&field));
}

// Records are kept only while a scope exists: a pointer read outside any
// scope has nobody to re-point it and leaves no record behind. The outermost
// scope starts with an empty list, so nothing left over from an earlier read
// is applied to this one, and drops every pending record when it ends, so that
// no record outlives its field when a load is abandoned by an exception.
class StoredPointerScope {
public:
    StoredPointerScope();
    ~StoredPointerScope();
    StoredPointerScope(const StoredPointerScope&) = delete;
    StoredPointerScope& operator=(const StoredPointerScope&) = delete;
};

}  // namespace Tesmi
