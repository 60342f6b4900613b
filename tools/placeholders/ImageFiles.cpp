/*
 * Encodes a canvas into one of four picture formats, chosen by file extension. PNG and JPEG go row
 * by row through their libraries into an open FileOut stream, which is closed once the encoder has
 * finished. TGA and GIF are assembled byte by byte in memory and handed to WriteWholeFile in one
 * piece. For GIF, CubeIndex reduces the pixels to palette indices, GifImageData packs these as LZW
 * codes, and WriteGif wraps the result in headers whose palette has to mirror CubeIndex.
 */
#include "ImageFiles.h"

#include "FileOut.h"

#include <png.h>
// libjpeg's header needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>

namespace Placeholders {
namespace {

// Returns the lower-cased text from the last dot on, dot included, so "Shot.PNG" gives ".png". A
// path without a dot gives an empty string, which matches no writer.
std::string Extension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::string ext = path.substr(dot);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// libpng requires that its error handler does not return. Throwing here carries the message to the
// catch block in WritePng, which frees the structures.
void PngError(png_structp, png_const_charp message) { throw std::runtime_error(message); }

}  // namespace

void WriteImageFile(const std::string& path, const Canvas& canvas) {
    std::string ext = Extension(path);
    if (ext == ".png") return WritePng(path, canvas);
    if (ext == ".tga") return WriteTga(path, canvas);
    if (ext == ".jpg") return WriteJpeg(path, canvas);
    if (ext == ".gif") return WriteGif(path, canvas);
    // Only the four spellings above are known, so ".jpeg" ends here too, before any file has been
    // opened.
    throw std::runtime_error("no picture format for " + path);
}

void WritePng(const std::string& path, const Canvas& canvas) {
    FileOut out(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    png_infop info = png_create_info_struct(png);
    try {
        png_init_io(png, out.Stream());
        // An opaque canvas is stored as RGB, which saves the alpha channel; the rows passed in
        // keep four bytes per pixel either way.
        const bool alpha = canvas.HasTransparency();
        png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width),
                     static_cast<png_uint_32>(canvas.height), 8,
                     alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        // This has to follow png_write_info, which sets the channel count from the header and
        // would undo an earlier filler setting.
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte
        for (int y = 0; y < canvas.height; ++y)
            png_write_row(png, const_cast<png_bytep>(canvas.At(0, y)));
        png_write_end(png, nullptr);
    } catch (...) {
        // Frees both structures before the exception travels on; out is then cleaned up by its
        // destructor, without the explicit Close below.
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    out.Close();
}

void WriteTga(const std::string& path, const Canvas& canvas) {
    // The 18 bytes are the TGA header. Fields left at zero mean no ID text, no colour map and an
    // origin of 0, 0.
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    // Sizes are 16-bit, low byte first: a width of 1024 is stored as 0, 4. Larger values than
    // 65535 would lose their upper bits.
    bytes[12] = static_cast<std::uint8_t>(canvas.width);
    bytes[13] = static_cast<std::uint8_t>(canvas.width >> 8);
    bytes[14] = static_cast<std::uint8_t>(canvas.height);
    bytes[15] = static_cast<std::uint8_t>(canvas.height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // 8 alpha bits, rows top first
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint8_t* p = canvas.At(x, y);
            // TGA stores pixels as blue, green, red, alpha, so red and blue trade places.
            bytes.insert(bytes.end(), {p[2], p[1], p[0], p[3]});
        }
    WriteWholeFile(path, bytes);
}

void WriteJpeg(const std::string& path, const Canvas& canvas) {
    FileOut out(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out.Stream());
    cinfo.image_width = static_cast<JDIMENSION>(canvas.width);
    cinfo.image_height = static_cast<JDIMENSION>(canvas.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality call comes after
    // because it replaces the default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Holds one row of packed RGB; the loop copies three of each pixel's four bytes into it, since
    // the encoder was told of three components.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(canvas.width) * 3);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x)
            std::copy_n(canvas.At(x, y), 3, &row[static_cast<std::size_t>(x) * 3]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Needs all image_height rows to have been written, and flushes the remaining data to the
    // stream, so it comes before out.Close().
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.Close();
}

namespace {

// Index into the 6x7x6 colour cube (252 colours); 252 is transparent.
constexpr int kTransparentIndex = 252;

// Rounds each channel to its nearest cube level: 0 to 5 for red and blue, 0 to 6 for green. Opaque
// white gives levels 5, 6, 5 and so (5 * 7 + 6) * 6 + 5 = 251, the last colour before the
// transparent index.
int CubeIndex(const std::uint8_t* p) {
    if (p[3] < 128) return kTransparentIndex;
    int r = (p[0] * 5 + 127) / 255;
    int g = (p[1] * 6 + 127) / 255;
    int b = (p[2] * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
}

// LZW with 8-bit literals and a clear code before the code width would grow,
// so every code is 9 bits wide. Larger than real LZW, but simple and valid.
std::vector<std::uint8_t> GifImageData(const std::vector<std::uint8_t>& indices) {
    const int clearCode = 256;
    const int endCode = 257;
    std::vector<std::uint8_t> packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        // Codes are packed lowest bit first. At most 7 bits stay behind between calls, so 16 bits
        // are the most that bits ever holds.
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    emit(clearCode);
    for (std::uint8_t index : indices) {
        // The table holds 258 entries after a clear; each literal after the
        // first adds one, and the width grows when the next would be 512.
        if (sinceClear == 253) {
            // After 253 literals the table has 258 + 252 = 510 entries, so the clear code itself
            // still goes out at 9 bits.
            emit(clearCode);
            sinceClear = 0;
        }
        emit(index);
        ++sinceClear;
    }
    emit(endCode);
    if (bitCount > 0) packed.push_back(static_cast<std::uint8_t>(bits));

    std::vector<std::uint8_t> blocks{8};  // minimum code size
    // GIF data travels in sub-blocks of at most 255 bytes, each led by its length: 300 packed
    // bytes become blocks of 255 and 45. The zero length pushed after the loop ends the chain.
    for (std::size_t i = 0; i < packed.size(); i += 255) {
        std::size_t n = std::min<std::size_t>(255, packed.size() - i);
        blocks.push_back(static_cast<std::uint8_t>(n));
        blocks.insert(blocks.end(), packed.begin() + static_cast<long>(i),
                      packed.begin() + static_cast<long>(i + n));
    }
    blocks.push_back(0);
    return blocks;
}

void PutWord(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

void WriteGif(const std::string& path, const Canvas& canvas) {
    std::vector<std::uint8_t> bytes{'G', 'I', 'F', '8', '9', 'a'};
    PutWord(bytes, canvas.width);
    PutWord(bytes, canvas.height);
    bytes.insert(bytes.end(), {0xF7, 0, 0});  // global table of 256 colours
    // Inverse of CubeIndex: index 100 splits into levels 2, 2, 4 and gives the colour 102, 85,
    // 204, which CubeIndex maps back to 100. Entries 252 to 255 are black padding up to the 256
    // the header promises.
    for (int i = 0; i < 256; ++i) {
        int r = i < 252 ? (i / 42) * 255 / 5 : 0;
        int g = i < 252 ? (i / 6 % 7) * 255 / 6 : 0;
        int b = i < 252 ? (i % 6) * 255 / 5 : 0;
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b)});
    }
    // Graphic control extension naming the transparent index.
    bytes.insert(bytes.end(), {0x21, 0xF9, 4, 1, 0, 0, kTransparentIndex, 0});
    // The image descriptor: one picture at 0, 0 covering the full size, with zero flags for no
    // local colour table and no interlacing.
    bytes.push_back(0x2C);
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    PutWord(bytes, canvas.width);
    PutWord(bytes, canvas.height);
    bytes.push_back(0);
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(canvas.width) * canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            indices.push_back(static_cast<std::uint8_t>(CubeIndex(canvas.At(x, y))));
    std::vector<std::uint8_t> data = GifImageData(indices);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0x3B);
    WriteWholeFile(path, bytes);
}

}  // namespace Placeholders
