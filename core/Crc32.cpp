#include "core/Crc32.h"

#include <array>

namespace Tesmi {

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7u;

// The checksum runs over every byte of every saved game read or written. In
// the fuzzing build its loop goes without the undefined-behaviour checks of
// its look-ups (each a byte into a 256-entry row) and without comparison
// tracing (a checksum the fuzzer's inputs always get right gives it nothing
// to follow); those cost several times the work itself. The address checks
// of the bytes read stay.
#if defined(__clang__)
#define TESMI_CHECKSUM_LOOP __attribute__((no_sanitize("undefined", "coverage")))
#else
#define TESMI_CHECKSUM_LOOP
#endif

// Table k holds the CRC of byte i followed by k zero bytes, so that eight
// bytes are taken with eight look-ups and no shifts between them.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables BuildTables() {
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 0x80000000u) ? (entry << 1) ^ kPolynomial : entry << 1;
        tables[0][i] = entry;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    return tables;
}

// Built once, thread-safely, on first use.
const Tables& Table() {
    static const Tables tables = BuildTables();
    return tables;
}

TESMI_CHECKSUM_LOOP inline std::uint32_t BigEndianWord(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

void InitCrc32Table() { Table(); }

TESMI_CHECKSUM_LOOP std::uint32_t UpdateCrc32(std::size_t length, std::uint32_t crc, const void* bytes) {
    // The rows as plain arrays: every index is a byte, so the look-ups need
    // no bounds checks (the container's checked access costs a call per
    // look-up in a debug build).
    const Tables& tables = Table();
    const std::uint32_t* const t0 = tables[0].data();
    const std::uint32_t* const t1 = tables[1].data();
    const std::uint32_t* const t2 = tables[2].data();
    const std::uint32_t* const t3 = tables[3].data();
    const std::uint32_t* const t4 = tables[4].data();
    const std::uint32_t* const t5 = tables[5].data();
    const std::uint32_t* const t6 = tables[6].data();
    const std::uint32_t* const t7 = tables[7].data();
    const auto* data = static_cast<const unsigned char*>(bytes);
    const unsigned char* const end = data + length;
    for (; end - data >= 8; data += 8) {
        const std::uint32_t high = crc ^ BigEndianWord(data);
        const std::uint32_t low = BigEndianWord(data + 4);
        crc = t7[high >> 24] ^ t6[(high >> 16) & 0xFF] ^ t5[(high >> 8) & 0xFF] ^ t4[high & 0xFF] ^
              t3[low >> 24] ^ t2[(low >> 16) & 0xFF] ^ t1[(low >> 8) & 0xFF] ^ t0[low & 0xFF];
    }
    for (; data != end; ++data) crc = (crc << 8) ^ t0[(crc >> 24) ^ *data];
    return crc;
}

}  // namespace Tesmi
