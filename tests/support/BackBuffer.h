#pragma once
// The render target of the registry's Direct3D 9 renderer, read back as
// 0xAARRGGBB pixels, rows top first; empty (and a 0 x 0 size) without one.
#include <cstdint>
#include <vector>

namespace TestSupport {

std::vector<std::uint32_t> ReadBackBuffer(int& width, int& height);

}  // namespace TestSupport
