#include "graphics/ImageLib.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/CpuTally.h"
#include "core/LookupLog.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using namespace Tesmi::ImageLib;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// A 32-bit TGA; pixels given as 0xAARRGGBB.
std::string Tga(int w, int h, const std::vector<std::uint32_t>& pixels, std::uint8_t descriptor = 0x28) {
    std::string s(18, '\0');
    s[12] = char(w), s[13] = char(w >> 8), s[14] = char(h), s[15] = char(h >> 8);
    s[16] = 32, s[17] = char(descriptor);
    for (std::uint32_t p : pixels) s.append(reinterpret_cast<const char*>(&p), 4);
    return s;
}

struct PngSpec {
    PngSpec(int w, int h, int type, int depth, std::vector<std::uint8_t> r)
        : width(w), height(h), colourType(type), bitDepth(depth), rows(std::move(r)) {}
    int width, height, colourType, bitDepth;
    std::vector<std::uint8_t> rows;  // packed rows as libpng expects them
    std::vector<png_color> palette;
    std::vector<png_byte> transparency;
    bool interlaced = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), n);
}

std::string Png(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = spec.rows.size() / spec.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.rows.data() + y * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string BigEndian32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The picture with a chunk of that type and data put right after its header
// chunk; `claimed` replaces the length written (the checksum is the data's).
std::string WithChunk(const std::string& png, const char* type, const std::string& data, std::int64_t claimed = -1) {
    std::string chunk = std::string(type, 4) + data;
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
    chunk = BigEndian32(std::uint32_t(claimed >= 0 ? claimed : std::int64_t(data.size()))) + chunk + BigEndian32(crc);
    const std::size_t afterHeader = 8 + 8 + 13 + 4;
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

std::string Jpeg(int w, int h, int components, std::uint8_t value) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * components, value);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A GIF with a 4-entry global table, optional transparency, minimum code
// size 2 by default and the given LZW codes.
std::string Gif(int w, int h, const std::vector<int>& codes, int transparent = -1, bool interlaced = false,
                int minCodeSize = 2, bool globalTable = true) {
    std::string s = "GIF89a";
    s += char(w), s += char(w >> 8), s += char(h), s += char(h >> 8);
    s += char(globalTable ? 0x81 : 0x00), s += '\0', s += '\0';
    if (globalTable) s += std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", 12);
    if (transparent >= 0) s += std::string("\x21\xF9\x04\x01\x00\x00", 6) + char(transparent) + '\0';
    s += std::string("\x21\xFE\x02hi\x00", 6);  // a comment to skip
    s += '\x2C';
    s += std::string(4, '\0');
    s += char(w), s += char(w >> 8), s += char(h), s += char(h >> 8);
    s += char(interlaced ? 0x40 : 0);
    s += char(minCodeSize);
    std::string data;
    std::uint32_t acc = 0;
    int bits = 0;
    // Codes are written at the width the decoder expects at that point.
    const int clear = 1 << minCodeSize;
    int width = minCodeSize + 1, freeCode = clear + 2;
    bool first = true;
    for (int c : codes) {
        acc |= std::uint32_t(c) << bits;
        bits += width;
        while (bits >= 8) data += char(acc & 0xFF), acc >>= 8, bits -= 8;
        if (c == clear) {
            width = minCodeSize + 1, freeCode = clear + 2, first = true;
        } else if (first) {
            first = false;
        } else if (++freeCode == (1 << width) && freeCode < 4096) {
            ++width;
        }
    }
    if (bits > 0) data += char(acc & 0xFF);
    s += char(data.size()) + data + '\0' + '\x3B';
    return s;
}

const std::uint32_t kC0 = 0xFF102030, kC1 = 0xFF405060, kC2 = 0xFF708090, kC3 = 0xFFA0B0C0;

std::unique_ptr<ImageLib::Image> Decode(std::unique_ptr<ImageLib::Image> (*f)(const std::uint8_t*, std::size_t),
                                        const std::string& s) {
    return f(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

}  // namespace

TEST(ImageTga, ReadsOnlyTopLeft32BitAndChecksLength) {
    const std::vector<std::uint32_t> px = {0x80112233, 0xFF445566, 0x00778899, 0x12345678};
    auto image = Decode(DecodeTGA, Tga(2, 2, px));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, px);
    EXPECT_FALSE(Decode(DecodeTGA, Tga(2, 2, px, 0x08)));             // bottom-left origin
    EXPECT_FALSE(Decode(DecodeTGA, Tga(2, 2, px).substr(0, 18 + 15)));  // one byte short
    EXPECT_FALSE(Decode(DecodeTGA, Tga(0, 2, {})));
    EXPECT_FALSE(Decode(DecodeTGA, Tga(60000, 60000, {})));  // size far beyond the data
}

TEST(ImagePng, PaletteTransparencyGreyAnd16BitInterlaced) {
    PngSpec palette{2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}};
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    palette.transparency = {0x40};
    auto image = Decode(DecodePNG, Png(palette));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{0x400A141E, 0xFF28323C}));

    PngSpec grey{2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}};
    image = Decode(DecodePNG, Png(grey));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{0xFF070707, 0xFFC8C8C8}));

    // 16-bit RGB, interlaced, 9 x 9 so every pass has pixels: stripped to
    // 8 bits and opaque everywhere.
    PngSpec deep{9, 9, PNG_COLOR_TYPE_RGB, 16, {}};
    for (int i = 0; i < 81; ++i) deep.rows.insert(deep.rows.end(), {0x12, 0x00, 0x34, 0x00, std::uint8_t(i), 0x00});
    deep.interlaced = true;
    image = Decode(DecodePNG, Png(deep));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->mBits.size(), 81u);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(image->mBits[i], 0xFF123400u | std::uint32_t(i)) << i;
}

// Rows land in order whether read one by one (plain) or in passes
// (interlaced); a file cut anywhere in its picture data is refused.
TEST(ImagePng, RowsLandInOrderPlainOrInterlacedAndCutDataIsRefused) {
    const int w = 7, h = 5;
    std::vector<std::uint32_t> expected;
    PngSpec spec{w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}};
    for (int i = 0; i < w * h; ++i) {
        const std::uint8_t r = std::uint8_t(i * 7), g = std::uint8_t(255 - i), b = std::uint8_t(i * 3 + 1),
                           a = std::uint8_t(i * 5 + 10);
        spec.rows.insert(spec.rows.end(), {r, g, b, a});
        expected.push_back(std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
    }
    for (const bool interlaced : {false, true}) {
        spec.interlaced = interlaced;
        const std::string file = Png(spec);
        const auto image = Decode(DecodePNG, file);
        ASSERT_TRUE(image) << interlaced;
        EXPECT_EQ(image->mWidth, w);
        EXPECT_EQ(image->mHeight, h);
        EXPECT_EQ(image->mBits, expected) << interlaced;
        const std::size_t data = file.find("IDAT");
        ASSERT_NE(data, std::string::npos);
        for (const std::size_t cut : {data + 4, data + 20, file.size() - 12 - 5})
            EXPECT_FALSE(Decode(DecodePNG, file.substr(0, cut))) << interlaced << " cut at " << cut;
    }
}

// Damaged pictures are refused at once, without a picture allocated for
// them: a PNG chunk that claims more bytes than the file holds is refused
// before the library reads it (the text chunk of the kept file claims a
// gigabyte, which was allocated and cleared before the file was refused: 28
// CPU seconds under the sanitizers), and a GIF declaring more pixels than
// its data could give is refused before its picture is made (a few bytes
// declaring 16384 x 4096 pixels made and cleared 256 MB).
TEST(ImageDecoders, DamagedPicturesAreRefusedAtOnce) {
    const std::string good = Png(PngSpec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}));
    ASSERT_EQ(good.substr(good.size() - 8, 4), "IEND");
    const std::string title("Title\0door", 10);
    ASSERT_TRUE(Decode(DecodePNG, WithChunk(good, "tEXt", title)));
    const std::string gifData = TestSupport::ReadFile(std::string(std::getenv("TESMI_TEST_DATA")) +
                                                      "/pictures/gif-declares-more-than-its-data-fills.gif");
    ASSERT_TRUE(Decode(DecodeGIF, Gif(8, 8, {4, 0, 5}))) << "one code may stand for a small picture";
    const struct {
        const char* name;
        std::unique_ptr<ImageLib::Image> (*decode)(const std::uint8_t*, std::size_t);
        std::string bytes;
    } cases[] = {
        {"a text chunk claiming a gigabyte", DecodePNG,
         TestSupport::ReadFile(std::string(std::getenv("TESMI_TEST_DATA")) + "/pictures/png-text-chunk-claims-1GB.png")},
        {"a text chunk claiming more than follows", DecodePNG, WithChunk(good, "tEXt", title, 0x7FFFFF00)},
        {"a chunk length above 2^31", DecodePNG, WithChunk(good, "tEXt", title, 0x80000010)},
        {"a text chunk claiming one byte more than the file holds", DecodePNG,
         WithChunk(good, "tEXt", title, std::int64_t(good.size()) + 22 - 33 - 12 + 1)},
        {"no end chunk", DecodePNG, good.substr(0, good.size() - 12)},
        {"the signature alone", DecodePNG, good.substr(0, 8)},
        {"no signature", DecodePNG, good.substr(8)},
        {"a GIF of 16384 x 4096 pixels from one code", DecodeGIF, Gif(16384, 4096, {4, 0, 5})},
        {"a GIF of 16384 x 4096 pixels found by fuzzing", DecodeGIF, gifData},
    };
    ASSERT_GT(cases[0].bytes.size(), 400u);
    ASSERT_GT(gifData.size(), 100u);
    for (const auto& c : cases) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        CpuTally cpu;
        {
            const CpuTally::Scope timing(cpu);
            EXPECT_FALSE(Decode(c.decode, c.bytes)) << c.name;
        }
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(cpu.Seconds(), 0.05) << c.name;
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << c.name << ": peak kilobytes grew";
    }
}

// Chunks the picture does not use are passed over unkept: text, compressed
// text, a colour profile that is not even compressed data and a gamma give
// the pixels of the picture without them.
TEST(ImagePng, UnusedChunksArePassedOverAndChangeNoPixel) {
    PngSpec spec{2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}};
    spec.palette = {{10, 20, 30}, {40, 50, 60}};
    spec.transparency = {0x40};
    const std::string plain = Png(spec);
    const auto expected = Decode(DecodePNG, plain);
    ASSERT_TRUE(expected);
    std::string carried = WithChunk(plain, "tEXt", std::string("Comment\0", 8) + std::string(200000, 'x'));
    carried = WithChunk(carried, "zTXt", std::string("Comment\0\0", 9) + "not deflate");
    carried = WithChunk(carried, "iCCP", std::string("profile\0\0", 9) + "not deflate");
    carried = WithChunk(carried, "gAMA", BigEndian32(22000));
    carried = WithChunk(carried, "teSt", "a chunk of no known kind");
    const auto image = Decode(DecodePNG, carried);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, expected->mBits);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{0x400A141E, 0xFF28323C}));
}

TEST(ImageJpeg, GreyAndColourAreOpaqueCmykRefused) {
    auto grey = Decode(DecodeJPEG, Jpeg(8, 8, 1, 100));
    ASSERT_TRUE(grey);
    for (std::uint32_t p : grey->mBits) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
        EXPECT_NEAR(int(p & 0xFF), 100, 2);
    }
    auto colour = Decode(DecodeJPEG, Jpeg(8, 8, 3, 200));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->mBits[0] >> 24, 0xFFu);
    EXPECT_FALSE(Decode(DecodeJPEG, Jpeg(8, 8, 4, 10)));
    EXPECT_FALSE(Decode(DecodeJPEG, ""));
    // A file cut short still decodes: the missing end is faked.
    const std::string whole = Jpeg(16, 16, 3, 50);
    EXPECT_TRUE(Decode(DecodeJPEG, whole.substr(0, whole.size() - 2)));
}

TEST(ImageGif, DecodesTransparencyInterlaceAndShortData) {
    // Pixels 0 1 2 3 / 1 1 1 1 with index 2 transparent.
    const std::vector<int> clearThen = {4, 0, 1, 2, 3, 1, 1, 1, 1};
    auto image = Decode(DecodeGIF, Gif(4, 2, clearThen, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{kC0, kC1, 0, kC3, kC1, kC1, kC1, kC1}));

    // Interlaced 1 x 5: rows come in the order 0, 4, 2, 1, 3.
    image = Decode(DecodeGIF, Gif(1, 5, {4, 0, 1, 2, 3, 0, 5}, -1, true));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{kC0, kC3, kC2, 0xFF102030, kC1}));

    // Data ending early (here at the end code) leaves later rows unwritten.
    image = Decode(DecodeGIF, Gif(2, 2, {4, 3, 3, 5}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{kC3, kC3, 0, 0}));
}

TEST(ImageGif, RefusesWhatItCannotHold) {
    EXPECT_FALSE(Decode(DecodeGIF, "GIF88a" + Gif(1, 1, {4, 0, 5}).substr(6)));
    EXPECT_FALSE(Decode(DecodeGIF, Gif(0, 1, {4, 0, 5})));
    EXPECT_FALSE(Decode(DecodeGIF, Gif(-1, 1, {4, 0, 5})));
    EXPECT_FALSE(Decode(DecodeGIF, Gif(1, 1, {4, 0, 5}, -1, false, 2, false)));  // no colour table
    EXPECT_FALSE(Decode(DecodeGIF, Gif(1, 1, {4, 0, 5}, -1, false, 12)));        // code size above 11
    // Minimum code size 3 lets index 7 through, beyond the 4-entry table.
    EXPECT_FALSE(Decode(DecodeGIF, Gif(1, 1, {8, 7, 9}, -1, false, 3)));
    const std::string good = Gif(2, 2, {4, 0, 1, 2, 3, 5});
    for (std::size_t cut = 0; cut < good.size(); ++cut) Decode(DecodeGIF, good.substr(0, cut));
}

TEST(ImageGif, BuildsTableEntriesIncludingCodeNotYetDefined) {
    // 1, then 6 (the free code itself: 1 1), then 7 (again undefined: 1 1 1),
    // then 2 and 8 (4 bits wide now; defined as 1 1 1).
    auto image = Decode(DecodeGIF, Gif(10, 1, {4, 1, 6, 7, 2, 8, 5}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits, (std::vector<std::uint32_t>{kC1, kC1, kC1, kC1, kC1, kC1, kC2, kC1, kC1, kC1}));
}

class ImageFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string Path(const std::string& name) { return dir.File(name); }
};

TEST_F(ImageFiles, ExtensionDispatchAndSearchOrder) {
    WriteFile(Path("a.tga"), Tga(1, 1, {0x11111111}));
    WriteFile(Path("a.png"), Png(PngSpec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {9})));
    WriteFile(Path("b.gif"), Gif(1, 1, {4, 1, 5}));

    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(LoadImagePixels(Path("a.png"), px, w, h, false));
    EXPECT_EQ(px, std::vector<std::uint32_t>{0x11111111});  // TGA tried first
    ASSERT_TRUE(LoadImagePixels(Path("b.BMP"), px, w, h, false));  // capitals: cut and searched
    EXPECT_EQ(px, std::vector<std::uint32_t>{kC1});
    EXPECT_FALSE(LoadImagePixels(Path("b.bmp"), px, w, h, false));
    EXPECT_TRUE(LoadImageByExtension(Path("a.PNG"), false));
    EXPECT_FALSE(LoadImageByExtension(Path("a.jpeg"), false));
    EXPECT_FALSE(LoadImageByExtension(Path("b.png"), false));

    ASSERT_TRUE(LoadImagePixels(Path("a"), px, w, h, true));
    EXPECT_EQ(px, std::vector<std::uint32_t>{0x11111111});
    WriteFile(Path("c.tga"), Tga(1, 1, {0x80AABBCC}));
    ASSERT_TRUE(LoadImagePixels(Path("c"), px, w, h, true));
    EXPECT_EQ(px, std::vector<std::uint32_t>{0x80CCBBAA});
}

// Files are read into a buffer kept from one read to the next: a file
// shorter than the one before is decoded from its own bytes alone.
TEST_F(ImageFiles, AFileReadAfterALargerOneGivesItsOwnBytesAlone) {
    std::vector<std::uint32_t> large(64 * 64);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    const std::vector<std::uint32_t> small = {0x80112233, 0xFF445566};
    WriteFile(Path("large.tga"), Tga(64, 64, large));
    WriteFile(Path("short.tga"), Tga(4, 4, std::vector<std::uint32_t>(16, 0xFF010203)).substr(0, 18 + 60));
    WriteFile(Path("small.tga"), Tga(2, 1, small));
    WriteFile(Path("empty.tga"), "");
    const struct {
        const char* name;
        std::vector<std::uint32_t> pixels;  // empty: refused
    } cases[] = {{"large.tga", large}, {"short.tga", {}}, {"large.tga", large},
                 {"empty.tga", {}},    {"large.tga", large}, {"small.tga", small}};
    for (const auto& c : cases) {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_EQ(LoadImagePixels(Path(c.name), px, w, h, false), !c.pixels.empty()) << c.name;
        EXPECT_EQ(px, c.pixels) << c.name;
    }
}

TEST_F(ImageFiles, OnlyAPictureExtensionEndingTheNameIsCut) {
    WriteFile(Path("door.open.png"), Png(PngSpec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {0x11})));
    WriteFile(Path("door.png"), Png(PngSpec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {0x22})));
    WriteFile(Path("folder.open.gif"), Gif(1, 1, {4, 1, 5}));
    WriteFile(Path("v1.2/plain.tga"), Tga(1, 1, {0xFF333333}));
    constexpr std::uint32_t kOpen = 0xFF111111, kDoor = 0xFF222222, kPlain = 0xFF333333, kNone = 0;
    const struct {
        const char* name;
        std::uint32_t pixels;       // LoadImagePixels, the renderer's load: any kind
        std::uint32_t byExtension;  // LoadImageByExtension: the named kind only
    } cases[] = {
        {"door.open.png", kOpen, kOpen},
        {"door.open.PNG", kOpen, kOpen},
        {"door.open", kOpen, kOpen},
        {"door.open.jpg", kOpen, kNone},
        {"door.png", kDoor, kDoor},
        {"door", kDoor, kDoor},
        {"door.closed", kNone, kNone},
        {"folder.open.gif", kC1, kC1},
        {"folder.open", kC1, kC1},
        {"v1.2/plain", kPlain, kPlain},
        {"v1.2/plain.tga", kPlain, kPlain},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        const bool loaded = LoadImagePixels(Path(c.name), px, w, h, false);
        EXPECT_EQ(loaded ? px.at(0) : kNone, c.pixels) << c.name;
        const auto image = LoadImageByExtension(Path(c.name), false);
        EXPECT_EQ(image ? image->mBits.at(0) : kNone, c.byExtension) << c.name;
        EXPECT_EQ(LoadImageWithAlpha(Path(c.name), Path("none").c_str(), w, h, false).size(), c.pixels ? 1u : 0u)
            << c.name;
    }
}

// A picture that is its own alpha file (as a font's glyph picture is) gives
// its first byte as alpha, reading its file once: the kinds tried before the
// one found are probes and note no miss, and a picture found nowhere is
// noted missing once, by its name.
TEST_F(ImageFiles, OwnAlphaFileIsReadOnce) {
    WriteFile(Path("glyphs.png"), Png(PngSpec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 255, 1, 2, 3, 0})));
    std::vector<std::string> misses;
    LookupLog::SetListener([&misses](LookupLog::Kind, const std::string& name) { misses.push_back(name); });
    int w = 0, h = 0;
    const std::string name = Path("glyphs.png");
    EXPECT_EQ(LoadImageWithAlpha(name, name.c_str(), w, h, false),
              (std::vector<std::uint32_t>{0x1E0A141E, 0x03010203}));
    EXPECT_EQ(misses, std::vector<std::string>{});
    const std::string none = Path("none");
    EXPECT_TRUE(LoadImageWithAlpha(none, none.c_str(), w, h, false).empty());
    EXPECT_EQ(misses, std::vector<std::string>{none});
    LookupLog::SetListener({});
}

TEST_F(ImageFiles, AlphaFileMergedOnlyWhenSizesMatch) {
    WriteFile(Path("door.tga"), Tga(2, 1, {0xFF112233, 0xFF445566}));
    WriteFile(Path("door_.tga"), Tga(2, 1, {0xFF000040, 0xFF0000C0}));
    WriteFile(Path("big_.tga"), Tga(1, 1, {0xFF000040}));
    int w = 0, h = 0;
    EXPECT_EQ(LoadImageWithAlpha(Path("door.tga"), Path("door_.tga").c_str(), w, h, false),
              (std::vector<std::uint32_t>{0x40112233, 0xC0445566}));
    EXPECT_EQ(LoadImageWithAlpha(Path("door.tga"), Path("big_.tga").c_str(), w, h, false),
              (std::vector<std::uint32_t>{0xFF112233, 0xFF445566}));
    EXPECT_EQ(LoadImageWithAlpha(Path("door.tga"), Path("none.tga").c_str(), w, h, false).size(), 2u);
    // Only the alpha file: its first byte becomes the alpha.
    EXPECT_EQ(LoadImageWithAlpha(Path("none.tga"), Path("big_.tga").c_str(), w, h, false),
              (std::vector<std::uint32_t>{0x40000040}));
    EXPECT_EQ(w, 1);
    EXPECT_TRUE(LoadImageWithAlpha(Path("none.tga"), nullptr, w, h, false).empty());

    // The "_" companion lookup of the dispatcher, with and without a colour file.
    WriteFile(Path("_door.tga"), Tga(2, 1, {0xFF000010, 0xFF000020}));
    auto merged = LoadImageByExtension(Path("door.tga"), true);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->mBits, (std::vector<std::uint32_t>{0x10112233, 0x20445566}));
    WriteFile(Path("_ghost.tga"), Tga(1, 1, {0xFF000033}));
    auto ghost = LoadImageByExtension(Path("ghost.tga"), true);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->mBits, std::vector<std::uint32_t>{0x33FFFFFF});
}

// A picture's kept files decode to the pixels its load gave, whichever files
// made it: the colour file alone or found by trying kinds, merged with a
// fitting alpha file, its own alpha, or only an alpha file; an alpha file of
// another size is not kept.
TEST_F(ImageFiles, KeptFilesDecodeToThePixelsTheLoadGave) {
    WriteFile(Path("door.tga"), Tga(2, 1, {0xFF112233, 0x80445566}));
    WriteFile(Path("door_.tga"), Tga(2, 1, {0xFF000040, 0xFF0000C0}));
    WriteFile(Path("big_.tga"), Tga(1, 1, {0xFF000040}));
    WriteFile(Path("glyphs.png"), Png(PngSpec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 255, 1, 2, 3, 0})));
    const struct {
        const char* colour;
        const char* alpha;  // null: none asked for
        bool swap;
        bool alphaKept;
    } cases[] = {
        {"door.tga", nullptr, false, false},     {"door.tga", "door_.tga", false, true},
        {"door.tga", "door_.tga", true, true},   {"door.tga", "big_.tga", false, false},
        {"door.tga", "none.tga", false, false},  {"none.tga", "big_.tga", false, true},
        {"glyphs", "glyphs", false, false},      {"glyphs.png", "door_.tga", true, true},
    };
    for (const auto& c : cases) {
        const std::string alpha = c.alpha ? Path(c.alpha) : std::string();
        int w = 0, h = 0;
        EncodedPicture kept;
        const std::vector<std::uint32_t> loaded =
            LoadImageWithAlpha(Path(c.colour), c.alpha ? alpha.c_str() : nullptr, w, h, c.swap, &kept);
        ASSERT_FALSE(loaded.empty()) << c.colour;
        EXPECT_EQ(kept.alpha.decode != nullptr, c.alphaKept) << c.colour << " " << (c.alpha ? c.alpha : "");
        int keptWidth = 0, keptHeight = 0;
        EXPECT_EQ(DecodeKept(kept, keptWidth, keptHeight), loaded) << c.colour << " " << (c.alpha ? c.alpha : "");
        EXPECT_EQ(std::make_pair(keptWidth, keptHeight), std::make_pair(w, h)) << c.colour;
    }
    EncodedPicture nothing;
    int w = 0, h = 0;
    EXPECT_TRUE(LoadImageWithAlpha(Path("none.tga"), nullptr, w, h, false, &nothing).empty());
    EXPECT_TRUE(DecodeKept(nothing, w, h).empty());
}

// A picture decoded to be copied and handed back leaves its buffer for the
// next one on the thread while a reuse scope lives: the next picture that fits
// is decoded into it, with its own pixels alone. A picture that may be kept,
// or one after the scope ended, gets a buffer of its own size.
TEST_F(ImageFiles, HandedBackPixelBuffersServeTheNextPicturesOnlyInAScope) {
    std::vector<std::uint32_t> large(64 * 64);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    const std::vector<std::uint32_t> small = {0x80112233, 0xFF445566};
    WriteFile(Path("large.tga"), Tga(64, 64, large));
    WriteFile(Path("small.tga"), Tga(2, 1, small));
    WriteFile(Path("small_.tga"), Tga(2, 1, {0xFF000040, 0xFF0000C0}));
    const auto load = [&](const char* name, const char* alpha = nullptr) {
        int w = 0, h = 0;
        const std::string alphaPath = alpha ? Path(alpha) : std::string();
        return LoadImageWithAlpha(Path(name), alpha ? alphaPath.c_str() : nullptr, w, h, false);
    };
    {
        const PixelBufferReuse reuse;
        {
            const TransientPixels transient;
            std::vector<std::uint32_t> first = load("large.tga");
            ASSERT_EQ(first, large);
            RecyclePixels(first);
            EXPECT_TRUE(first.empty());
            std::vector<std::uint32_t> second = load("small.tga");
            EXPECT_EQ(second, small);
            EXPECT_GE(second.capacity(), large.size()) << "decoded into the buffer handed back";
            RecyclePixels(second);
            // Colour and alpha each take a kept buffer.
            std::vector<std::uint32_t> merged = load("small.tga", "small_.tga");
            EXPECT_EQ(merged, (std::vector<std::uint32_t>{0x40112233, 0xC0445566}));
            EXPECT_GE(merged.capacity(), large.size());
            RecyclePixels(merged);
        }
        const std::vector<std::uint32_t> kept = load("small.tga");
        EXPECT_EQ(kept, small);
        EXPECT_EQ(kept.capacity(), small.size()) << "a picture that may be kept has a buffer of its own size";
    }
    const PixelBufferReuse again;
    const TransientPixels transient;
    const std::vector<std::uint32_t> after = load("small.tga");
    EXPECT_EQ(after, small);
    EXPECT_EQ(after.capacity(), small.size()) << "the buffers went with the scope";
}
