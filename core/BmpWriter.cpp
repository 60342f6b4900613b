/*
 * Builds the 54 bytes of BMP headers and then writes the pixel rows one by one through a single
 * reused row buffer.
 */
#include "core/BmpWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Tesmi {

namespace {

constexpr std::uint32_t kHeadersSize = 54;

// Stores the low byte first whatever the host's byte order: 54 in four bytes becomes 36 00 00 00
// in hex.
void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The 14-byte file header and the 40-byte info header.
void BuildHeaders(std::uint8_t* h, std::uint32_t width, std::uint32_t height, std::uint32_t dataSize) {
    // Fields not set below stay zero, among them the compression field, where zero means
    // uncompressed.
    std::memset(h, 0, kHeadersSize);
    h[0] = 'B';
    h[1] = 'M';
    PutLE(h + 2, kHeadersSize + dataSize, 4);
    PutLE(h + 10, kHeadersSize, 4);
    PutLE(h + 14, 40, 4);
    PutLE(h + 18, width, 4);
    PutLE(h + 22, height, 4);
    PutLE(h + 26, 1, 2);
    PutLE(h + 28, 24, 2);
    PutLE(h + 34, dataSize, 4);
}

}  // namespace

void WriteBmp24(const std::uint32_t* pixels, int width, int height, int strideBytes,
                const std::string& fileName, bool reverseRows) {
    if (width < 0 || height < 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Rows must fill a multiple of four bytes: width 5 gives 15 bytes, padded to 16, while width 4
    // gives 12 and the outer % 4 keeps the padding at 0.
    const std::size_t paddedRow = rowBytes + (4 - rowBytes % 4) % 4;
    const std::size_t dataSize = paddedRow * static_cast<std::size_t>(height);
    if (kHeadersSize + dataSize > 0xFFFFFFFFu) return;  // beyond the format's 32-bit sizes

    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) return;

    std::uint8_t headers[kHeadersSize];
    BuildHeaders(headers, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                 static_cast<std::uint32_t>(dataSize));
    std::fwrite(headers, 1, sizeof headers, file);

    // The padding bytes at the end are zeroed once here, and the copy loop never touches them.
    std::vector<std::uint8_t> row(paddedRow, 0);
    const auto* base = reinterpret_cast<const std::uint8_t*>(pixels);
    for (int i = 0; i < height; ++i) {
        const int r = reverseRows ? height - 1 - i : i;
        const std::uint8_t* source = base + static_cast<std::ptrdiff_t>(r) * strideBytes;
        for (int x = 0; x < width; ++x) std::memcpy(&row[x * 3], source + x * 4, 3);
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

}  // namespace Tesmi
