#pragma once
// The three vertex layouts the renderer hands to the device, plain 4-byte
// fields in the device's order. The ABGR word is the same colour with red and
// blue exchanged.
#include <cstdint>

namespace Tesmi {

struct RenderVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t argb = 0;
    float u = 0, v = 0;
    std::uint32_t abgr = 0;
};
static_assert(sizeof(RenderVertex) == 28, "device stride");

struct LineVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t argb = 0;
    std::uint32_t abgr = 0;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(LineVertex) == 24, "device stride");

struct LineVertex3D {
    float x = 0, y = 0, z = 0;
    std::uint32_t argb = 0;
    std::uint32_t abgr = 0;
};
static_assert(sizeof(LineVertex3D) == 20, "device stride");

}  // namespace Tesmi
