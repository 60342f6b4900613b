#pragma once
// Opaque colours as the renderers read pixels back: 0xAARRGGBB.
#include <cstdint>

namespace OpaqueColors {

constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u,
                        kBlue = 0xFF0000FFu;

}  // namespace OpaqueColors
