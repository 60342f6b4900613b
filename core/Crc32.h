#pragma once
// CRC-32 with the polynomial 04C11DB7, most significant bit first. The
// caller supplies the initial value and applies any final XOR itself
// (starting from 0xFFFFFFFF and without a final XOR gives CRC-32/MPEG-2).
#include <cstddef>
#include <cstdint>

namespace Tesmi {

// Builds the 256-entry table; UpdateCrc32 calls it on first use.
void InitCrc32Table();
std::uint32_t UpdateCrc32(std::size_t length, std::uint32_t crc, const void* bytes);

}  // namespace Tesmi
