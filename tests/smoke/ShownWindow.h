#pragma once
// What the current GL window really is and shows, asked of GL and the X
// server rather than of the window layer: its size, and a pixel of its own
// buffer as the last swap left it (the software renderer keeps it).
#include <cstdint>

namespace Smoke {

void ShownWindowSize(int& width, int& height);
// The presented pixel at (x, y), rows counted from the top of a window of
// the given height; 0xAARRGGBB with full alpha.
std::uint32_t ShownPixel(int x, int y, int windowHeight);

}  // namespace Smoke
