/*
 * Fills a 624-word state from a seed and hands it out one tempered word at a time. Seed leaves the
 * index at the end of the state, so the first draw regenerates the whole block before reading it,
 * and a new block is made when the last word has been used.
 */
#include "core/MersenneTwister.h"

namespace Tesmi {

namespace {
constexpr int kMiddle = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
}  // namespace

void MersenneTwister::Seed(std::uint32_t seed) {
    if (seed == 0) seed = kDefaultSeed;
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i) {
        const std::uint32_t prev = mState[i - 1];
        mState[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    mIndex = kStateSize;
}

void MersenneTwister::Regenerate() {
    for (int i = 0; i < kStateSize; ++i) {
        const std::uint32_t y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
        // The update works in place: from i = 227 on, (i + 397) % 624 wraps to words already
        // renewed in this pass, so the loop must run upward.
        mState[i] = mState[(i + kMiddle) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    mIndex = 0;
}

int MersenneTwister::Next() {
    if (mIndex >= kStateSize) Regenerate();
    std::uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & kLowerMask);
}

float MersenneTwister::NextFloat(float x) {
    return static_cast<float>(x * (Next() / 2147483647.0));
}

}  // namespace Tesmi
