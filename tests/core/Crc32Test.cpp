#include "core/Crc32.h"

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
