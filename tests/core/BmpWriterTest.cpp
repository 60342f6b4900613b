/*
 * Tests the 24-bit BMP writer by reading its output files back as bytes. Header fields go through
 * ReadLE, pixel rows through memcmp against hand-built bytes. Each test writes into its own
 * temporary folder and calls the writer before reading the same path.
 */
#include "core/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/TestSupport.h"

namespace {

// Builds the value from the highest byte down, so bytes 4E 00 00 00 give 0x4E, or 78. The cast to
// uint8_t keeps a char of 0x80 or more from being sign-extended into the upper bits.
std::uint32_t ReadLE(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

}  // namespace

TEST(WriteBmp24, HeadersAndPaddedRows) {
    TestSupport::TempDir dir;
    // 3 x 2 pixels, with a stride of 4 pixels to show that the stride is used.
    const std::uint32_t pixels[] = {0xFF010203, 0xFF040506, 0xFF070809, 0xDEADBEEF,
                                    0xFF111213, 0xFF141516, 0xFF171819, 0xDEADBEEF};
    const std::string path = dir.File("a.bmp");
    Tesmi::WriteBmp24(pixels, 3, 2, 16, path, false);
    const std::string bmp = TestSupport::ReadFile(path);

    // A row is 3 * 3 = 9 bytes, padded to 12; two rows after the 54 header bytes make 54 + 24 =
    // 78.
    ASSERT_EQ(bmp.size(), 78u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    struct Field {
        std::size_t at;
        int size;
        std::uint32_t value;
    };
    const Field fields[] = {{2, 4, 78}, {6, 4, 0},  {10, 4, 54}, {14, 4, 40}, {18, 4, 3}, {22, 4, 2},
                            {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, 24}, {38, 4, 0}, {42, 4, 0},
                            {46, 4, 0}, {50, 4, 0}};
    for (const Field& f : fields) EXPECT_EQ(ReadLE(bmp, f.at, f.size), f.value) << "offset " << f.at;

    // Pixels are 0xAARRGGBB and go out as blue, green, red, so 0xFF010203 becomes 3, 2, 1. The
    // 0xDEADBEEF filler must not appear.
    const unsigned char rows[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0,
                                  0x13, 0x12, 0x11, 0x16, 0x15, 0x14, 0x19, 0x18, 0x17, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bmp.data() + 54, rows, sizeof rows));

    // Reversed: the last row goes out first.
    Tesmi::WriteBmp24(pixels, 3, 2, 16, path, true);
    const std::string reversed = TestSupport::ReadFile(path);
    ASSERT_EQ(reversed.size(), 78u);
    EXPECT_EQ(0, std::memcmp(reversed.data() + 54, rows + 12, 12));
    EXPECT_EQ(0, std::memcmp(reversed.data() + 66, rows, 12));
}

TEST(WriteBmp24, NoPaddingAndFailures) {
    TestSupport::TempDir dir;
    const std::uint32_t pixels[] = {1, 2, 3, 4};
    Tesmi::WriteBmp24(pixels, 4, 1, 16, dir.File("b.bmp"), false);
    const std::string bmp = TestSupport::ReadFile(dir.File("b.bmp"));
    // Four pixels take 12 bytes, already a multiple of 4, so no padding is added.
    EXPECT_EQ(bmp.size(), 54u + 12u);
    EXPECT_EQ(ReadLE(bmp, 34, 4), 12u);

    // Unopenable path and negative sizes: no file, no crash.
    Tesmi::WriteBmp24(pixels, 4, 1, 16, dir.File("missing/c.bmp"), false);
    EXPECT_TRUE(TestSupport::ReadFile(dir.File("missing/c.bmp")).empty());
    Tesmi::WriteBmp24(pixels, -4, 1, 16, dir.File("d.bmp"), false);
    EXPECT_TRUE(TestSupport::ReadFile(dir.File("d.bmp")).empty());
}
