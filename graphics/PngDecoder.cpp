// PNG through libpng: every colour type becomes four bytes per pixel in the
// order blue, green, red, alpha. 16-bit channels are stripped and interlaced
// files are de-interlaced by the library. Every chunk's declared length is
// checked against the bytes before the library reads the file, and the
// ancillary chunks the decode does not use are passed over without being kept.
#include <png.h>

#include <cstring>

#include "graphics/ImageLib.h"

namespace Tesmi {
namespace ImageLib {

namespace {

// Walks the chunks from the signature to the end chunk: false when a chunk
// claims more bytes than follow it (or more than a chunk may hold), or when
// the end chunk is missing. A file that would fail so is refused before
// anything is allocated for a chunk it does not hold.
bool ChunksFitTheData(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type and checksum
    if (size < kSignature || png_sig_cmp(data, 0, kSignature) != 0) return false;
    std::size_t at = kSignature;
    while (size - at >= kFrame) {
        const std::uint32_t length = png_get_uint_32(data + at);
        if (length > PNG_UINT_31_MAX || length > size - at - kFrame) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += kFrame + length;
    }
    return false;
}

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->size - reader->position < count) png_error(png, "Read Error");
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

// Runs the decode inside the library's error jump; the image and the row
// table live in the caller, so nothing with a destructor is skipped.
bool DecodeRows(png_structp png, png_infop info, std::unique_ptr<Image>& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!IsAcceptableSize(width, height)) return false;

    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) return false;

    image = std::make_unique<Image>(int(width), int(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image->mBits.data() + std::size_t(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodePNG(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || !ChunksFitTheData(data, size)) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Every ancillary chunk but the transparency is passed over, not kept.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadFromMemory);

    std::unique_ptr<Image> image;
    std::vector<png_bytep> rows;
    const bool ok = DecodeRows(png, info, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return nullptr;
    return image;
}

}  // namespace ImageLib
}  // namespace Tesmi
