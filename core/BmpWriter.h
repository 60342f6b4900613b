#pragma once
// Writes 32-bit pixels as an uncompressed 24-bit BMP file (texture dumps).
#include <cstdint>
#include <string>

namespace Tesmi {

// Row r starts at pixels + r * strideBytes; of each pixel the first three
// bytes in memory order (blue, green, red for 0xAARRGGBB values) are written.
// Rows go out from the first to the last, or the reverse when reverseRows is
// set; the format shows its first stored row at the bottom. Reports nothing:
// a file that cannot be opened or a negative size writes no file.
void WriteBmp24(const std::uint32_t* pixels, int width, int height, int strideBytes,
                const std::string& fileName, bool reverseRows);

}  // namespace Tesmi
