#include "core/Crc32.h"

#include <array>

namespace Tesmi {

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7u;

std::array<std::uint32_t, 256> BuildTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 0x80000000u) ? (entry << 1) ^ kPolynomial : entry << 1;
        table[i] = entry;
    }
    return table;
}

// Built once, thread-safely, on first use.
const std::array<std::uint32_t, 256>& Table() {
    static const std::array<std::uint32_t, 256> table = BuildTable();
    return table;
}

}  // namespace

void InitCrc32Table() { Table(); }

std::uint32_t UpdateCrc32(std::size_t length, std::uint32_t crc, const void* bytes) {
    const auto& table = Table();
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[(crc >> 24) ^ data[i]];
    return crc;
}

}  // namespace Tesmi
