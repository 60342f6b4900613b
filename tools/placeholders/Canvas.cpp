/*
 * Stores 0xAARRGGBB colours as R, G, B, A bytes, either overwriting a pixel or mixing into it.
 */
#include "Canvas.h"

namespace Placeholders {

// Has no range check, so x and y must lie inside the canvas; Blend clips instead.
void Canvas::Set(int x, int y, std::uint32_t argb) {
    std::uint8_t* p = At(x, y);
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

void Canvas::Blend(int x, int y, std::uint32_t argb, int coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Alpha 128 at coverage 128 gives 64; source 200 over 100 then becomes 125.
    int a = static_cast<int>(argb >> 24) * coverage / 255;
    if (a == 0) return;
    std::uint8_t* p = At(x, y);
    const int source[3] = {static_cast<int>((argb >> 16) & 0xFF),
                           static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((source[i] * a + p[i] * (255 - a)) / 255);
    p[3] = static_cast<std::uint8_t>(a + p[3] * (255 - a) / 255);
}

bool Canvas::HasTransparency() const {
    // Visits alpha bytes only; an empty canvas yields false.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255) return true;
    return false;
}

}  // namespace Placeholders
