// Uncompressed 32-bit TGA with a top-left origin: the only kind the content
// uses. Pixels follow the 18-byte header directly, blue, green, red, alpha.
#include <cstring>

#include "graphics/ImageLib.h"

namespace Tesmi {
namespace ImageLib {

namespace {
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kRequiredDepth = 32;
constexpr std::uint8_t kRequiredDescriptor = 0x28;  // 8 attribute bits, top-left origin

int U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
}  // namespace

std::unique_ptr<Image> DecodeTGA(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return nullptr;
    const int width = U16(data + 12);
    const int height = U16(data + 14);
    if (data[16] != kRequiredDepth || data[17] != kRequiredDescriptor) return nullptr;
    if (!IsAcceptableSize(width, height)) return nullptr;

    const std::size_t pixelBytes = std::size_t(width) * std::size_t(height) * 4;
    if (size - kHeaderSize < pixelBytes) return nullptr;  // shorter than the header says

    auto image = std::make_unique<Image>(width, height);
    std::memcpy(image->mBits.data(), data + kHeaderSize, pixelBytes);
    return image;
}

}  // namespace ImageLib
}  // namespace Tesmi
