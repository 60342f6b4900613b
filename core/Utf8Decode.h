#pragma once
// Decoding one UTF-8 sequence into a 16-bit character.
#include <cstddef>

namespace Tesmi {

// Decodes the sequence at `cursor` (at most `available` bytes) and moves the
// cursor past it. Returns the bytes used, or 0 for a malformed, overlong,
// truncated or surrogate sequence, or FFFE/FFFF; the cursor is then left
// where it was. Sequences of 2 to 5 bytes are accepted; a value above FFFF
// does not fit one 16-bit unit and gives U+FFFD.
int Utf8Decode(const unsigned char*& cursor, std::size_t available, wchar_t& character);

}  // namespace Tesmi
