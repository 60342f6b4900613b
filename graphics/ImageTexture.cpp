/*
 * Copies 32-bit pixel blocks into texture memory whose rows are a given number of bytes apart.
 * Both copies check the whole target region before the first write, so a refusal leaves the
 * texture as it was. One can turn the picture and reports where it lies as fractions of the
 * texture size; the other surrounds it with a one-pixel frame and reports only success.
 */
#include "graphics/ImageTexture.h"

#include <cstdint>
#include <cstring>

namespace Tesmi {

namespace {

// The sums are made in 64 bits, so a large x plus width cannot overflow int and pass as fitting.
bool RegionFits(int x, int y, int width, int height, int textureWidth, int textureHeight) {
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
           std::int64_t(x) + width <= textureWidth && std::int64_t(y) + height <= textureHeight;
}

// The pitch counts bytes and may exceed width * 4, so the step is made on a byte pointer.
std::uint32_t* Row(std::uint32_t* destination, int pitchBytes, int row) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(destination) +
                                            std::ptrdiff_t(row) * pitchBytes);
}

}  // namespace

bool CopyIntoTexture(std::uint32_t* destination, int textureWidth, int textureHeight,
                     int pitchBytes, const std::uint32_t* source, int sourceWidth,
                     int sourceHeight, int x, int y, bool rotate, Quad& texCoords) {
    const int regionWidth = rotate ? sourceHeight : sourceWidth;
    const int regionHeight = rotate ? sourceWidth : sourceHeight;
    if (!RegionFits(x, y, regionWidth, regionHeight, textureWidth, textureHeight)) return false;

    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    if (!rotate) {
        for (int row = 0; row < sourceHeight; ++row)
            std::memcpy(Row(destination, pitchBytes, y + row) + x,
                        source + std::size_t(row) * sourceWidth, std::size_t(sourceWidth) * 4);
        texCoords = Quad(x / tw, y / th, sourceWidth / tw, sourceHeight / th);
        return true;
    }
    // Region row r, column c holds source pixel (r, sourceHeight - 1 - c).
    for (int r = 0; r < sourceWidth; ++r) {
        // For a source 3 wide and 2 high, region row 0 takes source indices 3 and 0, row 1 takes 4
        // and 1, row 2 takes 5 and 2.
        std::uint32_t* out = Row(destination, pitchBytes, y + r) + x;
        for (int c = 0; c < sourceHeight; ++c)
            out[c] = source[std::size_t(sourceHeight - 1 - c) * sourceWidth + r];
    }
    texCoords = Quad(x / tw, y / th, sourceHeight / tw, sourceWidth / th);
    for (int i = 0; i < 3; ++i) texCoords.RotateCorners();
    return true;
}

bool CopyFramedIntoTexture(std::uint32_t* destination, int textureWidth, int textureHeight,
                           int pitchBytes, const std::uint32_t* source, int sourceWidth,
                           int sourceHeight, int x, int y, bool wrap) {
    if (sourceWidth <= 0 || sourceHeight <= 0 ||
        !RegionFits(x, y, sourceWidth + 2, sourceHeight + 2, textureWidth, textureHeight))
        return false;
    // The source index read for i, one past either end included.
    const auto from = [wrap](int i, int size) {
        if (i < 0) return wrap ? size - 1 : 0;
        if (i >= size) return wrap ? 0 : size - 1;
        return i;
    };
    const int left = from(-1, sourceWidth), right = from(sourceWidth, sourceWidth);
    for (int row = 0; row < sourceHeight + 2; ++row) {
        // The first and last rounds fill the frame's rows, corners included: with wrap the
        // top-left corner is the source's bottom-right pixel, without it the top-left one.
        const std::uint32_t* in = source + std::size_t(from(row - 1, sourceHeight)) * sourceWidth;
        std::uint32_t* out = Row(destination, pitchBytes, y + row) + x;
        out[0] = in[left];
        std::memcpy(out + 1, in, std::size_t(sourceWidth) * 4);
        out[sourceWidth + 1] = in[right];
    }
    return true;
}

}  // namespace Tesmi
