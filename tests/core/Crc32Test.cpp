#include "core/Crc32.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

using namespace Tesmi;

TEST(Crc32, MatchesTheMpeg2CheckValueAndChainsAcrossCalls) {
    const char text[] = "123456789";
    EXPECT_EQ(UpdateCrc32(9, 0xFFFFFFFFu, text), 0x0376E6E7u);
    std::uint32_t crc = UpdateCrc32(4, 0xFFFFFFFFu, text);
    EXPECT_EQ(UpdateCrc32(5, crc, text + 4), 0x0376E6E7u);
    EXPECT_EQ(UpdateCrc32(0, 0x12345678u, text), 0x12345678u);  // no bytes, no change
    EXPECT_EQ(UpdateCrc32(9, 0, text), 0x89A1897Fu);             // CRC-32/POSIX check before its final XOR
}

// Bit by bit, as the polynomial defines it.
static std::uint32_t BitwiseCrc32(const unsigned char* data, std::size_t length, std::uint32_t crc) {
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= std::uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

TEST(Crc32, EveryLengthAndStartMatchesTheBitwiseSum) {
    // Lengths around the eight-byte steps and over many sixteen-byte blocks,
    // from unaligned starts, with bytes of every value.
    unsigned char bytes[1200];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 131 + 7);
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t length = 0; start + length <= sizeof bytes; length += (length < 40 ? 1 : 37))
            for (const std::uint32_t initial : {0u, 0xFFFFFFFFu, 0x1234ABCDu})
                ASSERT_EQ(UpdateCrc32(length, initial, bytes + start), BitwiseCrc32(bytes + start, length, initial))
                    << "start " << start << " length " << length << " initial " << initial;
}
