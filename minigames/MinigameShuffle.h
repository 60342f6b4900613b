#pragma once
// The minigames' random shuffle, driven by the C runtime's rand as the
// standard library's shuffle of the Windows runtime is: every position from
// the second to the last swaps with a position drawn from 0 up to itself.
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/CRuntime.h"

namespace Tesmi {

// A draw from 0 to bound - 1 of a generator of rand's range (0 .. 0x7FFF);
// ranges wider than one draw join further draws.
template <class Rand>
std::size_t RandBelow(std::size_t bound, Rand&& rand)
{
    std::size_t value = static_cast<std::size_t>(rand());
    for (std::size_t range = Platform::kCrtRandMax; range < bound - 1;
         range = range << 15 | Platform::kCrtRandMax)
        value = value << 15 | static_cast<std::size_t>(rand());
    return value % bound;
}

inline std::size_t CrtRandBelow(std::size_t bound) { return RandBelow(bound, Platform::CrtRand); }

// The shuffle with another generator of rand's range (code that does not
// link the runtime's rand passes its own).
template <class RandomIt, class Rand>
void RandomShuffleWith(RandomIt first, RandomIt last, Rand&& rand)
{
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    for (std::size_t position = 1; position < count; ++position) {
        using std::swap;
        swap(first[static_cast<std::ptrdiff_t>(position)],
             first[static_cast<std::ptrdiff_t>(RandBelow(position + 1, rand))]);
    }
}

template <class RandomIt>
void RandomShuffle(RandomIt first, RandomIt last)
{
    RandomShuffleWith(first, last, Platform::CrtRand);
}

}  // namespace Tesmi
