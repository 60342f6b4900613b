#pragma once
// Small numeric helpers shared by the math types, the particle code and the
// texture and atlas sizing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Tesmi {

// Fast approximate 1 / sqrt(x): a bit-level first guess refined by one Newton
// step. The factor 0.4999 (not 0.5) is part of the stored behaviour. For x = 0
// it gives a large finite value, so a zero vector scaled by it stays zero.
inline float InvSqrt(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - y * (x * 0.4999f * y));
}

inline int ClampInt(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// Truncates toward zero; values beyond the int range saturate and NaN gives 0.
inline int TruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// True for 1, 2, 4, ...; false for 0 and negative values.
constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Smallest power of two at least the value, at most 2^30; 1 for values of 1 or less.
constexpr int RoundUpToPowerOfTwo(int value) {
    int power = 1;
    while (power < value && power < (1 << 30)) power *= 2;
    return power;
}

// Angles in degrees are converted with this single-precision factor.
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

}  // namespace Tesmi
