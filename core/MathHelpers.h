#pragma once
// Small numeric helpers shared by the math types and the particle code.
#include <cstdint>
#include <cstring>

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

// Angles in degrees are converted with this single-precision factor.
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

}  // namespace Tesmi
