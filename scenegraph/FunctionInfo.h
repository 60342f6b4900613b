#pragma once
// The named-callback registry. Every member or free function that may be held
// by a saved callback is registered once, at static initialisation, under
// "Class::member". A callback is saved as that name, the kind of its binder,
// its owner and bound values, and rebuilt from the registration on load.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "scenegraph/Binder.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/StoredPointers.h"

namespace nsFunctionInfo {

// A callback record that cannot be written or read: an unknown name, a kind
// or binding size that does not fit the callback, or a shape with no saved form.
class xCallbackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Binder kinds as written into saved games; the numbers must not change.
enum eBinderKind : std::int32_t {
    kFreePlaceholders = 0,
    kFreeBound = 1,  // reserved, never written
    kRawPlaceholders = 2,
    kSharedPlaceholders = 3,
    kRawBound = 4,
    kSharedBound = 5,
};

// Sizes the records carry for owners and bound values, fixed by the saved form.
constexpr std::int32_t kRawOwnerSize = 4;
constexpr std::int32_t kSharedOwnerSize = 8;

template <class T>
struct BoundValueSize : std::integral_constant<std::int32_t, -1> {};  // no saved form
template <>
struct BoundValueSize<bool> : std::integral_constant<std::int32_t, 1> {};
template <>
struct BoundValueSize<std::int32_t> : std::integral_constant<std::int32_t, 4> {};
template <>
struct BoundValueSize<float> : std::integral_constant<std::int32_t, 4> {};
template <>
struct BoundValueSize<std::string> : std::integral_constant<std::int32_t, 28> {};
template <class T>
struct BoundValueSize<boost::shared_ptr<T>> : std::integral_constant<std::int32_t, 8> {};
template <class T>
struct BoundValueSize<boost::weak_ptr<T>> : std::integral_constant<std::int32_t, 8> {};
template <class T>
struct BoundValueSize<T*> : std::integral_constant<std::int32_t, 4> {};

// A typed handle on the callback being loaded, so that one virtual operation
// takes every callback type.
struct sFunWrapper {
    virtual ~sFunWrapper() = default;
};

template <class Sig>
struct sFunWrapperImpl : sFunWrapper {
    explicit sFunWrapperImpl(boost::function<Sig>& cb) : callback(cb) {}
    boost::function<Sig>& callback;
};

class cFunctionInfoBase {
public:
    explicit cFunctionInfoBase(const char* name);
    virtual ~cFunctionInfoBase();
    cFunctionInfoBase(const cFunctionInfoBase&) = delete;
    cFunctionInfoBase& operator=(const cFunctionInfoBase&) = delete;

    const std::string& GetName() const { return mName; }

    // The binder kind under which this registration recognises the callback,
    // or -1 when it holds another function or another binder shape.
    virtual int MatchKind(const boost::function_base& cb) const = 0;
    bool Matches(const boost::function_base& cb) const { return MatchKind(cb) >= 0; }

    // Write the record after its absent byte; read it back into the wrapped
    // callback. Both throw xCallbackError when the shape has no saved form.
    virtual void Save(Tesmi::SaveOArchive& ar, const boost::function_base& cb) const = 0;
    virtual void Load(Tesmi::SaveIArchive& ar, sFunWrapper& wrapper) const = 0;

protected:
    void WriteHeader(Tesmi::SaveOArchive& ar, std::int32_t kind, std::int32_t size) const;
    // Reads the kind and binding size and throws unless they are one of the
    // accepted pairs; answers the kind.
    std::int32_t ReadHeader(Tesmi::SaveIArchive& ar,
                            std::initializer_list<std::pair<std::int32_t, std::int32_t>> accepted) const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::string mName;
};

// Registrations in registration order; not owned.
const std::vector<cFunctionInfoBase*>& FunctionInfoRegistry();
// The first registration that recognises the non-empty callback, or null.
const cFunctionInfoBase* FindFunctionInfo(const boost::function_base& cb);
// The first registration with exactly this name, or null.
const cFunctionInfoBase* FindFunctionInfoByName(const std::string& name);

namespace detail {

template <class F, class Owner, class Args>
struct BoundBinderOf;
template <class F, class Owner, class... A>
struct BoundBinderOf<F, Owner, std::tuple<A...>> {
    using type = TBinder<F, Owner, std::decay_t<A>...>;
};

template <class F, class Owner, class Seq>
struct PlaceholderBinderOf;
template <class F, class Owner, std::size_t... I>
struct PlaceholderBinderOf<F, Owner, std::index_sequence<I...>> {
    using type = TBinder<F, Owner, Placeholder<int(I) + 1>...>;
    static type Make(F f, Owner owner) { return type(f, std::move(owner), Placeholder<int(I) + 1>{}...); }
};

template <class Args>
struct SignatureOf;
template <class... A>
struct SignatureOf<std::tuple<A...>> {
    template <class R>
    using With = R(A...);
    static constexpr bool hasReference = (std::is_reference_v<A> || ...);
    static constexpr bool saveable = ((BoundValueSize<std::decay_t<A>>::value > 0) && ...);
    static constexpr std::int32_t size = (0 + ... + BoundValueSize<std::decay_t<A>>::value);
};

template <class B>
const B* HeldBinder(const boost::function_base& cb)
{
    return cb.target_type() == typeid(B) ? cb.template target<B>() : nullptr;
}

// Calls fn with the callback when the wrapper holds one of the signatures.
template <class... Sigs, class Fn>
bool WithCallback(sFunWrapper& wrapper, Fn&& fn)
{
    auto tryOne = [&](auto* impl) {
        if (!impl)
            return false;
        fn(impl->callback);
        return true;
    };
    return (tryOne(dynamic_cast<sFunWrapperImpl<Sigs>*>(&wrapper)) || ...);
}

template <class T>
void SaveBoundValue(Tesmi::SaveOArchive& ar, const T& value)
{
    ar << value;
}

template <class T>
void LoadBoundValue(Tesmi::SaveIArchive& ar, T& value)
{
    ar >> value;
}
template <class T>
void LoadBoundValue(Tesmi::SaveIArchive& ar, boost::shared_ptr<T>& value)
{
    Tesmi::LoadStoredSPtr(ar, value);
}
template <class T>
void LoadBoundValue(Tesmi::SaveIArchive& ar, boost::weak_ptr<T>& value)
{
    Tesmi::LoadStoredWPtr(ar, value);
}
template <class T>
void LoadBoundValue(Tesmi::SaveIArchive& ar, T*& value)
{
    Tesmi::LoadStoredPtr(ar, value);
}

}  // namespace detail

template <class F, bool IsMember = std::is_member_function_pointer_v<F>>
class cFunctionInfo;

// A registered member function: kinds 4, 5, 2 and 3, examined in that order.
template <class F>
class cFunctionInfo<F, true> : public cFunctionInfoBase {
    using Traits = FunctionTraits<F>;
    using C = typename Traits::Class;
    using R = typename Traits::Result;
    using Args = typename Traits::Args;
    using Signature = detail::SignatureOf<Args>;
    using Seq = std::make_index_sequence<Traits::arity>;
    using RawBound = typename detail::BoundBinderOf<F, C*, Args>::type;
    using SharedBound = typename detail::BoundBinderOf<F, boost::shared_ptr<C>, Args>::type;
    using RawPlaceholders = detail::PlaceholderBinderOf<F, C*, Seq>;
    using SharedPlaceholders = detail::PlaceholderBinderOf<F, boost::shared_ptr<C>, Seq>;

public:
    cFunctionInfo(const char* name, F function) : cFunctionInfoBase(name), mFunction(function) {}

    int MatchKind(const boost::function_base& cb) const override
    {
        if (Holds<RawBound>(cb))
            return kRawBound;
        if (Holds<SharedBound>(cb))
            return kSharedBound;
        if (Holds<typename RawPlaceholders::type>(cb))
            return kRawPlaceholders;
        if (Holds<typename SharedPlaceholders::type>(cb))
            return kSharedPlaceholders;
        return -1;
    }

    void Save(Tesmi::SaveOArchive& ar, const boost::function_base& cb) const override
    {
        switch (MatchKind(cb)) {
        case kRawBound:
            return SaveBound(ar, kRawBound, kRawOwnerSize, *detail::HeldBinder<RawBound>(cb));
        case kSharedBound:
            return SaveBound(ar, kSharedBound, kSharedOwnerSize, *detail::HeldBinder<SharedBound>(cb));
        case kRawPlaceholders:
            WriteHeader(ar, kRawPlaceholders, kRawOwnerSize);
            ar << detail::HeldBinder<typename RawPlaceholders::type>(cb)->mOwner;
            return;
        case kSharedPlaceholders:
            WriteHeader(ar, kSharedPlaceholders, kSharedOwnerSize);
            ar << detail::HeldBinder<typename SharedPlaceholders::type>(cb)->mOwner;
            return;
        default:
            Fail("the callback does not hold this function");
        }
    }

    void Load(Tesmi::SaveIArchive& ar, sFunWrapper& wrapper) const override
    {
        using BoundSig = R();
        using PlaceholderSig = typename Signature::template With<R>;
        using VoidPlaceholderSig = typename Signature::template With<void>;
        const bool loaded =
            detail::WithCallback<BoundSig, void()>(wrapper, [&](auto& cb) { LoadBound(ar, cb); }) ||
            detail::WithCallback<PlaceholderSig, VoidPlaceholderSig>(
                wrapper, [&](auto& cb) { LoadPlaceholders(ar, cb); });
        if (!loaded)
            Fail("the callback type does not fit the function");
    }

protected:
    template <class Callback>
    void LoadPlaceholders(Tesmi::SaveIArchive& ar, Callback& cb) const
    {
        const std::int32_t kind =
            ReadHeader(ar, {{kRawPlaceholders, kRawOwnerSize}, {kSharedPlaceholders, kSharedOwnerSize}});
        if (kind == kRawPlaceholders) {
            cb = RawPlaceholders::Make(mFunction, nullptr);
            detail::LoadBoundValue(ar, cb.template target<typename RawPlaceholders::type>()->mOwner);
        } else {
            cb = SharedPlaceholders::Make(mFunction, boost::shared_ptr<C>());
            detail::LoadBoundValue(ar, cb.template target<typename SharedPlaceholders::type>()->mOwner);
        }
    }

private:
    template <class B>
    bool Holds(const boost::function_base& cb) const
    {
        const B* binder = detail::HeldBinder<B>(cb);
        return binder && binder->mFunction == mFunction;
    }

    template <class B>
    void SaveBound(Tesmi::SaveOArchive& ar, std::int32_t kind, std::int32_t ownerSize, const B& binder) const
    {
        CheckBoundShape();
        if constexpr (!Signature::hasReference && Signature::saveable) {
            WriteHeader(ar, kind, ownerSize + Signature::size);
            ar << binder.mOwner;
            std::apply([&](const auto&... value) { (detail::SaveBoundValue(ar, value), ...); },
                       binder.mValues);
        }
    }

    template <class Callback>
    void LoadBound(Tesmi::SaveIArchive& ar, Callback& cb) const
    {
        CheckBoundShape();
        if constexpr (!Signature::hasReference && Signature::saveable) {
            const std::int32_t kind = ReadHeader(ar, {{kRawBound, kRawOwnerSize + Signature::size},
                                                      {kSharedBound, kSharedOwnerSize + Signature::size}});
            if (kind == kRawBound)
                LoadBinderInPlace<RawBound>(ar, cb, static_cast<C*>(nullptr));
            else
                LoadBinderInPlace<SharedBound>(ar, cb, boost::shared_ptr<C>());
        }
    }

    // The binder is built inside the callback first and read in place, since
    // the fix-up records keep the addresses of its owner and values.
    template <class B, class Callback, class Owner>
    void LoadBinderInPlace(Tesmi::SaveIArchive& ar, Callback& cb, Owner nullOwner) const
    {
        cb = MakeDefaultBinder<B>(std::move(nullOwner), Seq{});
        B* binder = cb.template target<B>();
        detail::LoadBoundValue(ar, binder->mOwner);
        std::apply([&](auto&... value) { (detail::LoadBoundValue(ar, value), ...); }, binder->mValues);
    }

    template <class B, class Owner, std::size_t... I>
    B MakeDefaultBinder(Owner owner, std::index_sequence<I...>) const
    {
        return B(mFunction, std::move(owner), std::decay_t<ArgType<F, I>>()...);
    }

    void CheckBoundShape() const
    {
        if constexpr (Signature::hasReference)
            Fail("bound values of reference type have no saved form");
        else if constexpr (!Signature::saveable)
            Fail("a bound value type has no saved form");
    }

    F mFunction;
};

// A registered member stored in a callback type other than its own
// parameter list (a use handler holding a member that takes the item as a
// const reference): it saves as the member does, and a record of the member
// given its arguments at call time reads back into that callback type too.
template <class Callback, class F>
class cFunctionInfoAs;

template <class Sig, class F>
class cFunctionInfoAs<boost::function<Sig>, F> : public cFunctionInfo<F, true> {
public:
    using cFunctionInfo<F, true>::cFunctionInfo;

    void Load(Tesmi::SaveIArchive& ar, sFunWrapper& wrapper) const override
    {
        if (!detail::WithCallback<Sig>(wrapper, [&](auto& cb) { this->LoadPlaceholders(ar, cb); }))
            cFunctionInfo<F, true>::Load(ar, wrapper);
    }
};

// A registered free function: kind 0, bound to placeholders only.
template <class F>
class cFunctionInfo<F, false> : public cFunctionInfoBase {
    using Traits = FunctionTraits<F>;
    using Signature = detail::SignatureOf<typename Traits::Args>;
    using Placeholders = detail::PlaceholderBinderOf<F, TNoOwner, std::make_index_sequence<Traits::arity>>;

public:
    cFunctionInfo(const char* name, F function) : cFunctionInfoBase(name), mFunction(function) {}

    int MatchKind(const boost::function_base& cb) const override
    {
        const auto* binder = detail::HeldBinder<typename Placeholders::type>(cb);
        return binder && binder->mFunction == mFunction ? kFreePlaceholders : -1;
    }

    void Save(Tesmi::SaveOArchive& ar, const boost::function_base& cb) const override
    {
        if (MatchKind(cb) != kFreePlaceholders)
            Fail("the callback does not hold this function");
        WriteHeader(ar, kFreePlaceholders, 0);
    }

    void Load(Tesmi::SaveIArchive& ar, sFunWrapper& wrapper) const override
    {
        using Sig = typename Signature::template With<typename Traits::Result>;
        using VoidSig = typename Signature::template With<void>;
        const bool loaded = detail::WithCallback<Sig, VoidSig>(wrapper, [&](auto& cb) {
            ReadHeader(ar, {{kFreePlaceholders, 0}});
            cb = Placeholders::Make(mFunction, TNoOwner{});
        });
        if (!loaded)
            Fail("the callback type does not fit the function");
    }

private:
    F mFunction;
};

}  // namespace nsFunctionInfo

// Registers Class::member under the name "Class::member". Use at namespace
// scope in the class's source file.
#define TESMI_REGISTER_CALLBACK(Class, member)                                                 \
    static const ::nsFunctionInfo::cFunctionInfo<decltype(&Class::member)>                     \
        sFunctionInfo_##Class##_##member(#Class "::" #member, &Class::member)

// Registers Class::member as above, read back into callbacks of the type
// `Callback` (a boost::function) that hold it.
#define TESMI_REGISTER_CALLBACK_AS(Class, member, Callback)                                    \
    static const ::nsFunctionInfo::cFunctionInfoAs<Callback, decltype(&Class::member)>         \
        sFunctionInfo_##Class##_##member(#Class "::" #member, &Class::member)
