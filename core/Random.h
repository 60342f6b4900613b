#pragma once
// The program's random numbers: the one global MT19937 generator (seed 4357
// until the application reseeds it) and a small linear congruential
// generator for quick floats in a range. Both are used from the main thread.
#include <cstdint>

namespace Tesmi {

// 0..2,147,483,647 from the global generator.
int Rand();
// 0..n-1; 0 without drawing when n is 0. n is taken as unsigned, so a
// negative n yields the raw value modulo its unsigned form.
int RandInt(int n);
// 0..x inclusive; 0 without drawing when x is 0.
float RandFloat(float x);
// Reseeds the global generator (0 becomes 4357).
void SRand(std::uint32_t seed);

// Seeds the linear generator; 0 is replaced by a value of Rand().
void SeedRandom(std::uint32_t seed);
// low + (high - low) * t with t in [0, 1) in 65,536 steps; with low > high
// the values lie in (high, low].
float RandomFloat(float low, float high);

}  // namespace Tesmi
