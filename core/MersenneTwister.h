#pragma once
// The MT19937 generator, handing out 31-bit values.
#include <cstdint>

namespace Tesmi {

class MersenneTwister {
public:
    // Seeds with 4357.
    MersenneTwister() { Seed(kDefaultSeed); }
    // A seed of 0 becomes 4357.
    explicit MersenneTwister(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed);
    // 0..2,147,483,647: the standard tempered output with its top bit cleared.
    int Next();
    // Next() modulo n (unsigned remainder); n must not be 0.
    int NextMod(std::uint32_t n) { return static_cast<int>(static_cast<std::uint32_t>(Next()) % n); }
    // x * Next() / 2,147,483,647: a value in [0, x], x included.
    float NextFloat(float x);

    static constexpr std::uint32_t kDefaultSeed = 4357;

private:
    static constexpr int kStateSize = 624;

    void Regenerate();

    std::uint32_t mState[kStateSize];
    int mIndex = kStateSize;
};

}  // namespace Tesmi
