#pragma once
// The project's binder: a callable made of a registered function, its owner
// (a raw or shared pointer, or none for a free function) and one slot per
// argument, each either a bound value or a placeholder for a call argument.
// Its fields are public so that a saved callback can be read in place.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/shared_ptr.hpp>

namespace nsFunctionInfo {

// Placeholder for the I-th argument handed to the callback (1-based).
template <int I>
struct Placeholder {
    static_assert(I >= 1 && I <= 5, "callbacks take at most five arguments");
};

inline constexpr Placeholder<1> _1{};
inline constexpr Placeholder<2> _2{};
inline constexpr Placeholder<3> _3{};
inline constexpr Placeholder<4> _4{};
inline constexpr Placeholder<5> _5{};

template <class T>
struct IsPlaceholder : std::false_type {};
template <int I>
struct IsPlaceholder<Placeholder<I>> : std::true_type {};

// The owner slot of a free-function binder.
struct TNoOwner {};

// What a registered function looks like: its class (void for a free
// function), result and argument types.
template <class F>
struct FunctionTraits;

template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Class = void;
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};

template <class F, std::size_t I>
using ArgType = std::tuple_element_t<I, typename FunctionTraits<F>::Args>;

// Records that a binder type exists, so that a callback holding anything else
// can be told apart from one holding an unregistered binder.
void RecordBinderType(const std::type_info& type);
bool IsBinderType(const std::type_info& type);

template <class F, class Owner, class... Slots>
class TBinder {
public:
    using Traits = FunctionTraits<F>;
    using Result = typename Traits::Result;
    static_assert(sizeof...(Slots) == Traits::arity, "one slot per argument");

    TBinder(F function, Owner owner, Slots... slots)
        : mFunction(function), mOwner(std::move(owner)), mValues(std::move(slots)...)
    {
        static const bool recorded = (RecordBinderType(typeid(TBinder)), true);
        (void)recorded;
    }

    template <class... Args>
    Result operator()(Args&&... args)
    {
        auto callArgs = std::forward_as_tuple(std::forward<Args>(args)...);
        return Invoke(callArgs, std::index_sequence_for<Slots...>{});
    }

    F mFunction;
    Owner mOwner;
    std::tuple<Slots...> mValues;

private:
    template <class CallArgs, std::size_t I>
    decltype(auto) Resolve(CallArgs& callArgs)
    {
        using Slot = std::tuple_element_t<I, std::tuple<Slots...>>;
        if constexpr (IsPlaceholder<Slot>::value)
            return std::get<SlotIndex(Slot{})>(callArgs);
        else
            return (std::get<I>(mValues));
    }

    template <int N>
    static constexpr std::size_t SlotIndex(Placeholder<N>)
    {
        return N - 1;
    }

    template <class CallArgs, std::size_t... I>
    Result Invoke(CallArgs& callArgs, std::index_sequence<I...>)
    {
        if constexpr (std::is_same_v<Owner, TNoOwner>)
            return mFunction(Resolve<CallArgs, I>(callArgs)...);
        else
            return ((*mOwner).*mFunction)(Resolve<CallArgs, I>(callArgs)...);
    }
};

// The stored form of a slot for argument I of F: placeholders stay, values
// are kept as the argument's plain type.
template <class F, std::size_t I, class Arg>
using SlotType = std::conditional_t<IsPlaceholder<std::decay_t<Arg>>::value, std::decay_t<Arg>,
                                    std::decay_t<ArgType<F, I>>>;

template <class C>
C* OwnerHandle(C* owner)
{
    return owner;
}

template <class C, class D>
boost::shared_ptr<C> OwnerHandle(const boost::shared_ptr<D>& owner)
{
    return owner;
}

template <class F, class Owner, class... Args, std::size_t... I>
auto MakeBinder(F function, Owner owner, std::index_sequence<I...>, Args&&... args)
{
    return TBinder<F, Owner, SlotType<F, I, Args>...>(
        function, std::move(owner), SlotType<F, I, Args>(std::forward<Args>(args))...);
}

// Binds a member function to its owner (`this` or a shared pointer) and one
// value or placeholder per argument; a free function to placeholders.
template <class F, class OwnerArg, class... Args,
          std::enable_if_t<std::is_member_function_pointer_v<F>, int> = 0>
auto Bind(F function, OwnerArg&& owner, Args&&... args)
{
    using C = typename FunctionTraits<F>::Class;
    auto handle = OwnerHandle<C>(std::forward<OwnerArg>(owner));
    return MakeBinder(function, std::move(handle), std::index_sequence_for<Args...>{},
                      std::forward<Args>(args)...);
}

template <class F, class... Args, std::enable_if_t<std::is_pointer_v<F>, int> = 0>
auto Bind(F function, Args&&... args)
{
    return MakeBinder(function, TNoOwner{}, std::index_sequence_for<Args...>{},
                      std::forward<Args>(args)...);
}

}  // namespace nsFunctionInfo
