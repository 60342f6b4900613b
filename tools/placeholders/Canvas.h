#pragma once
// An RGBA picture in memory, rows top first, four bytes per pixel (R, G, B, A).
#include <cstdint>
#include <vector>

namespace Placeholders {

struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    void Set(int x, int y, std::uint32_t argb);
    // Lays `argb` over the pixel with the given coverage (0-255) times its own alpha.
    void Blend(int x, int y, std::uint32_t argb, int coverage);
    bool HasTransparency() const;

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace Placeholders
