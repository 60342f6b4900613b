#pragma once
// A saved game's fields as the binary archive writes them on this
// (little-endian) machine, for tests that compare saved games byte by byte.
#include <cstdint>
#include <string>

namespace SavedBytes {

inline std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A string: its length, then its bytes.
inline std::string Text(const std::string& text) { return Int32(static_cast<std::int32_t>(text.size())) + text; }

}  // namespace SavedBytes
