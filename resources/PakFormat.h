#pragma once
// The stored form of a data archive, shared by the reader and the packing
// tool so that both always agree.
//
// Layout (plain form, little-endian): u32 magic, u32 version, then directory
// records {u8 flags, u8 name length n, n name bytes, u32 size, 8 reserved
// bytes}, ended by a flags byte with bit 7 set; the entries' bytes follow in
// directory order without gaps. Every byte of the file is stored scrambled.
#include <cstddef>
#include <cstdint>

namespace Tesmi::PakFormat {

constexpr std::uint32_t kMagic = 0xBAC04AC0u;
constexpr std::uint32_t kVersion = 0;
constexpr std::uint8_t kEndOfDirectory = 0x80;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kReservedBytes = 8;
constexpr std::size_t kMaxNameLength = 255;

// The scrambling is a byte-wise exclusive or with this key; it is its own
// inverse, so sizes and offsets are the same in stored and plain form.
constexpr std::uint8_t kScrambleKey = 0xF7;

inline std::uint8_t ScrambleByte(std::uint8_t plain) { return plain ^ kScrambleKey; }
inline std::uint8_t DescrambleByte(std::uint8_t stored) { return stored ^ kScrambleKey; }

// Copies count bytes from `from` to `to` (the same place, or places that do
// not overlap), scrambling or descrambling them on the way.
void CopyWithKey(void* to, const void* from, std::size_t count);

inline void DescrambleBytes(void* data, std::size_t count) { CopyWithKey(data, data, count); }

inline void ScrambleBytes(void* data, std::size_t count) { CopyWithKey(data, data, count); }

}  // namespace Tesmi::PakFormat
