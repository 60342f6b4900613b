#include "core/Crc32.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESMI_CRC_FOLDING 1
#else
#define TESMI_CRC_FOLDING 0
#endif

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

// Eight bytes a step through the tables.
TESMI_CHECKSUM_LOOP std::uint32_t TableCrc32(std::size_t length, std::uint32_t crc, const unsigned char* data) {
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

#if TESMI_CRC_FOLDING
// x^n modulo the polynomial.
constexpr std::uint64_t PowerOfX(unsigned n) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x100000000ull) r ^= 0x100000000ull | kPolynomial;
    }
    return r;
}

// Sixteen bytes a step by carry-less multiplication. The bytes taken so far
// are kept as a 128-bit remainder R (first byte highest), equal to them
// modulo the polynomial; the next block B makes it R * x^128 + B, folded
// back into 128 bits as high(R) * (x^192 mod P) + low(R) * (x^128 mod P) + B.
// The table finishes with R's bytes and what is left, which gives the same
// sum as the bytes themselves. The initial value goes into the first four
// bytes, as the tables take it.
__attribute__((target("pclmul,ssse3"))) TESMI_CHECKSUM_LOOP std::uint32_t FoldedCrc32(std::size_t length,
                                                                                       std::uint32_t crc,
                                                                                       const unsigned char* data) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    constexpr std::uint64_t kHighFold = PowerOfX(192);
    constexpr std::uint64_t kLowFold = PowerOfX(128);
    const __m128i fold = _mm_set_epi64x(static_cast<long long>(kHighFold), static_cast<long long>(kLowFold));
    __m128i remainder = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), reverse);
    remainder = _mm_xor_si128(remainder, _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
    data += 16;
    length -= 16;
    for (; length >= 16; data += 16, length -= 16) {
        const __m128i block = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), reverse);
        const __m128i high = _mm_clmulepi64_si128(remainder, fold, 0x11);
        const __m128i low = _mm_clmulepi64_si128(remainder, fold, 0x00);
        remainder = _mm_xor_si128(_mm_xor_si128(high, low), block);
    }
    unsigned char folded[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(remainder, reverse));
    return TableCrc32(length, TableCrc32(sizeof folded, 0, folded), data);
}

bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return can;
}
#endif

}  // namespace

void InitCrc32Table() { Table(); }

std::uint32_t UpdateCrc32(std::size_t length, std::uint32_t crc, const void* bytes) {
    const auto* data = static_cast<const unsigned char*>(bytes);
#if TESMI_CRC_FOLDING
    // Below a few blocks the tables are as quick.
    if (length >= 64 && CanFold()) return FoldedCrc32(length, crc, data);
#endif
    return TableCrc32(length, crc, data);
}

}  // namespace Tesmi
