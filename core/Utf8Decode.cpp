/*
 * Decodes in three steps: the lead byte gives the length, the continuation bytes add six bits
 * each, and the finished value is tested. The cursor and the character change only once the tests
 * have passed, so a caller given 0 still stands on the same byte.
 */
#include "core/Utf8Decode.h"

#include <cstdint>

namespace Tesmi {

namespace {

// Length of the sequence a lead byte starts; 0 when it cannot lead.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    return 0;  // continuation bytes, FC to FF
}

// Looks for payload bits that a shorter form would have held: C1 81 encodes 0x41, which fits one
// byte, and its lead gives 0 under 0x1E.
bool IsOverlong(int length, unsigned char lead, unsigned char next) {
    switch (length) {
        case 2: return (lead & 0x1E) == 0;
        case 3: return (lead & 0x0F) == 0 && (next & 0x20) == 0;
        case 4: return (lead & 0x07) == 0 && (next & 0x30) == 0;
        case 5: return (lead & 0x03) == 0 && (next & 0x38) == 0;
        default: return false;
    }
}

}  // namespace

int Utf8Decode(const unsigned char*& cursor, std::size_t available, wchar_t& character) {
    if (available == 0) return 0;
    const unsigned char lead = cursor[0];
    const int length = SequenceLength(lead);
    if (length == 0 || static_cast<std::size_t>(length) > available) return 0;
    if (length == 1) {
        character = lead;
        ++cursor;
        return 1;
    }
    // The shift drops the length marker: for E2 82 AC the mask is 0x0F, and the value grows 0x2,
    // 0x82, 0x20AC.
    std::uint32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((cursor[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (cursor[i] & 0x3F);
    }
    if (IsOverlong(length, lead, cursor[1])) return 0;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return 0;
    character = static_cast<wchar_t>(value > 0xFFFF ? 0xFFFD : value);
    cursor += length;
    return length;
}

}  // namespace Tesmi
