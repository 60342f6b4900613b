#pragma once
// The minigames' random shuffle, driven by the C runtime's rand as the
// standard library's shuffle of the Windows runtime is: every position from
// the second to the last swaps with a position drawn from 0 up to itself.
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/CRuntime.h"

namespace Tesmi {

// A draw from 0 to bound - 1; ranges wider than one rand join further draws.
inline std::size_t CrtRandBelow(std::size_t bound)
{
    std::size_t value = static_cast<std::size_t>(Platform::CrtRand());
    for (std::size_t range = Platform::kCrtRandMax; range < bound - 1;
         range = range << 15 | Platform::kCrtRandMax)
        value = value << 15 | static_cast<std::size_t>(Platform::CrtRand());
    return value % bound;
}

template <class RandomIt>
void RandomShuffle(RandomIt first, RandomIt last)
{
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    for (std::size_t position = 1; position < count; ++position) {
        using std::swap;
        swap(first[static_cast<std::ptrdiff_t>(position)],
             first[static_cast<std::ptrdiff_t>(CrtRandBelow(position + 1))]);
    }
}

}  // namespace Tesmi
