/*
 * Keeps two generators: Rand, RandInt and RandFloat draw from a Mersenne Twister built on first
 * use, while RandomFloat steps its own 32-bit state. SeedRandom(0) also advances the twister by
 * one draw.
 */
#include "core/Random.h"

#include "core/MersenneTwister.h"

namespace Tesmi {

namespace {

MersenneTwister& GlobalGenerator() {
    static MersenneTwister generator;
    return generator;
}

// The linear generator's state; 0 until SeedRandom is called.
std::uint32_t gLinearSeed = 0;

}  // namespace

int Rand() { return GlobalGenerator().Next(); }

int RandInt(int n) {
    if (n == 0) return 0;
    return GlobalGenerator().NextMod(static_cast<std::uint32_t>(n));
}

float RandFloat(float x) {
    if (x == 0.0f) return 0.0f;
    return GlobalGenerator().NextFloat(x);
}

void SRand(std::uint32_t seed) { GlobalGenerator().Seed(seed); }

void SeedRandom(std::uint32_t seed) {
    gLinearSeed = seed != 0 ? seed : static_cast<std::uint32_t>(Rand());
}

float RandomFloat(float low, float high) {
    gLinearSeed = gLinearSeed * 214013u + 2531011u;
    // The top value 65535 gives 65535 * 65537 = 4294967295, so t stays just below 1.
    const double t = static_cast<double>(gLinearSeed >> 16) * 65537.0 / 4294967296.0;
    return static_cast<float>(low + (static_cast<double>(high) - low) * t);
}

}  // namespace Tesmi
