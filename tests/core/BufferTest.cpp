/*
 * Tests the bit-packed Buffer, which writes and reads through separate positions, so values must
 * be read in the order and widths they were written. The tests cover raw bit fields, typed values,
 * strings and blocks at unaligned positions, and the printable text form. They also pin down what
 * a reader gets when the data ends early: short or empty results with the buffer at its end, not
 * an over-read.
 */
#include "core/Buffer.h"

#include <gtest/gtest.h>

using Tesmi::Buffer;

// Values of mixed widths packed back to back, so most of them straddle bytes.
TEST(Buffer, BitFieldsRoundTrip) {
    struct Field {
        std::uint32_t value;
        int bits;
    };
    const Field fields[] = {{1, 1}, {5, 3}, {0x1FF, 9}, {0, 2}, {0xDEADBEEF, 32}, {0x2A, 7}, {0xABCD, 16}};
    Buffer b;
    for (const Field& f : fields) b.WriteNumBits(f.value, f.bits);
    // The widths add up to 1 + 3 + 9 + 2 + 32 + 7 + 16 = 70 bits, which round up to 9 bytes.
    EXPECT_EQ(b.GetDataBits(), 70u);
    EXPECT_EQ(b.GetDataSize(), 9u);
    // Bit 0 is the low bit of byte 0: 1, then 101 from the second field.
    EXPECT_EQ(b.GetData()[0] & 0x0F, 0x0B);
    for (const Field& f : fields) EXPECT_EQ(static_cast<std::uint32_t>(b.ReadNumBits(f.bits)), f.value);
    EXPECT_TRUE(b.AtEnd());
    // Reading past the end yields 0.
    EXPECT_EQ(b.ReadNumBits(3), 0);
}

TEST(Buffer, SignExtensionAndBitsNeeded) {
    struct Case {
        std::int32_t value;
        int unsignedBits, signedBits;
    };
    // A negative value needs as many bits as its complement: -5 has the complement 4, so 3 bits,
    // and the signed form adds one for the sign. Even 0 and -1 need that one bit when signed.
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {3, 2, 3}, {4, 3, 4}, {-1, 0, 1}, {-4, 2, 3}, {-5, 3, 4},
                          {0x7FFFFFFF, 31, 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(Buffer::BitsNeeded(c.value, false), c.unsignedBits) << c.value;
        EXPECT_EQ(Buffer::BitsNeeded(c.value, true), c.signedBits) << c.value;
        Buffer b;
        // Only the low bits are stored: -4 in 3 bits is 100, and reading with sign extension
        // copies the top bit upwards to give -4 again.
        b.WriteNumBits(static_cast<std::uint32_t>(c.value), c.signedBits);
        EXPECT_EQ(b.ReadNumBits(c.signedBits, true), c.value);
    }
}

TEST(Buffer, TypedValuesAndTextsRoundTrip) {
    const std::wstring wide = L"A\u00e9\u20ac\xD83D\xDE00z";  // 1-, 2-, 3-byte units and a surrogate pair
    const std::vector<std::uint8_t> block = {0, 1, 2, 255};
    Buffer b;
    b.WriteNumBits(1, 3);  // leaves the rest unaligned
    b.WriteBool(true);
    b.WriteShort(0xBEEF);
    b.WriteLong(0x01020304);
    b.WriteString("hello");
    b.WriteWString(wide);
    b.WriteBlock(block);
    b.WriteLine("first");
    b.WriteByte(0x7F);

    // The reads mirror the writes one for one; a skipped or reordered read would shift all that
    // follow.
    ASSERT_EQ(b.ReadNumBits(3), 1);
    EXPECT_TRUE(b.ReadBool());
    EXPECT_EQ(b.ReadShort(), 0xBEEF);
    EXPECT_EQ(b.ReadLong(), 0x01020304u);
    EXPECT_EQ(b.ReadString(), "hello");
    EXPECT_EQ(b.ReadWString(), wide);
    EXPECT_EQ(b.ReadBlock(), block);
    EXPECT_EQ(b.ReadLine(), "first");
    EXPECT_EQ(b.ReadByte(), 0x7F);
    EXPECT_TRUE(b.AtEnd());
}

TEST(Buffer, WideStringIsByteAlignedUtf8) {
    Buffer b;
    b.WriteNumBits(1, 1);
    b.WriteWString(L"\u20ac");
    // The single bit fills byte 0, and the string starts at the next whole byte. Its 16-bit
    // length, low byte first, counts wide characters and not UTF-8 bytes, so it is 1 although
    // three bytes follow.
    const std::uint8_t expected[] = {0x01, 0x01, 0x00, 0xE2, 0x82, 0xAC};
    ASSERT_EQ(b.GetDataSize(), sizeof expected);
    for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(b.GetData()[i], expected[i]) << i;
}

// Lengths that run past the data stop the read instead of over-reading.
TEST(Buffer, TruncatedDataStopsReads) {
    Buffer full;
    full.WriteString("abcdef");
    full.WriteBlock({1, 2, 3});
    full.WriteWString(L"xyz");

    Buffer cut;
    cut.SetData(full.GetData(), 5);  // the length and three of six characters
    EXPECT_EQ(cut.ReadString(), "abc");
    EXPECT_TRUE(cut.AtEnd());

    // The first four bytes are a length of 0x7FFFFFFF with a single byte behind it.
    const std::uint8_t hugeBlock[] = {0xFF, 0xFF, 0xFF, 0x7F, 9};
    cut.SetData(hugeBlock, sizeof hugeBlock);
    EXPECT_TRUE(cut.ReadBlock().empty());
    EXPECT_TRUE(cut.AtEnd());

    const std::uint8_t badWide[] = {3, 0, 'a', 0xC0, 0x80};  // overlong zero after one unit
    cut.SetData(badWide, sizeof badWide);
    EXPECT_EQ(cut.ReadWString(), L"a");
    EXPECT_TRUE(cut.AtEnd());

    std::uint8_t out[4] = {9, 9, 9, 9};
    cut.SetData(hugeBlock, 2);
    // Two bytes cannot fill a request for four: the read fails and the output is zeroed, without
    // the available 0xFF bytes showing up in it.
    EXPECT_FALSE(cut.ReadBytes(out, 4));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 0);

    // Carriage return plus newline, a lone newline and an embedded zero each end a line. The size
    // drops the array's own terminator, so the last line ends with the data.
    const char lines[] = "one\r\ntwo\0three";
    cut.SetData(lines, sizeof lines - 1);
    EXPECT_EQ(cut.ReadLine(), "one");
    EXPECT_EQ(cut.ReadLine(), "two");
    EXPECT_EQ(cut.ReadLine(), "three");
    EXPECT_EQ(cut.ReadLine(), "");
}

TEST(Buffer, PrintableFormRoundTrip) {
    Buffer b;
    b.WriteNumBits(0x3F, 6);
    b.WriteNumBits(0, 6);
    b.WriteNumBits(2, 3);
    const std::string text = b.ToPrintable();
    // The first eight characters are the bit count in hex, 0000000F for 15. One character per
    // group of up to six bits follows.
    EXPECT_EQ(text, "0000000Fz.0");  // 15 bits: groups 63, 0 and the three bits 010

    Buffer back;
    ASSERT_TRUE(back.FromPrintable(text));
    EXPECT_EQ(back.GetDataBits(), 15u);
    EXPECT_EQ(back.ReadNumBits(6), 0x3F);
    EXPECT_EQ(back.ReadNumBits(6), 0);
    EXPECT_EQ(back.ReadNumBits(3), 2);
    EXPECT_EQ(back.GetCrc32(), b.GetCrc32());

    // In turn: empty, a count of seven digits, one group too few, one too many, a non-hex digit in
    // the count, and a character that encodes no group. A rejected text must leave the buffer as
    // it was.
    for (const char* bad : {"", "0000000", "0000000Fz.", "0000000Fz.0.", "0000000Gz.0", "0000000Fz*0"}) {
        Buffer untouched;
        untouched.WriteByte(1);
        EXPECT_FALSE(untouched.FromPrintable(bad)) << bad;
        EXPECT_EQ(untouched.GetDataBits(), 8u);
    }
}

TEST(Buffer, CrcAndClear) {
    Buffer b;
    b.WriteBytes("123456789", 9);
    // Same check value as in the Crc32 tests, which start from 0xFFFFFFFF and apply no final XOR.
    EXPECT_EQ(b.GetCrc32(), 0x0376E6E7u);
    b.Clear();
    EXPECT_EQ(b.GetDataSize(), 0u);
    EXPECT_EQ(b.GetWriteBitPos(), 0u);
    EXPECT_TRUE(b.AtEnd());
}
