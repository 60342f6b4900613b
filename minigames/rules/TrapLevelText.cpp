/*
 * Turns attribute text into the block-fire and banned rules of a TrapCell. The text is split at
 * its separators, TrapParseInt reads each column and row, and the 1-based pair is stored 0-based.
 * False reports a number that does not parse, while a text of another shape is accepted.
 */
#include "minigames/rules/TrapLevelText.h"

#include <climits>
#include <vector>

namespace Tesmi {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Two comma-separated parts as a 0-based position; false when a part is not
// an integer. `twoParts` tells whether the text had that shape at all.
bool ReadPosition(const std::string& text, TrapPosition& out, bool& twoParts) {
    const std::vector<std::string> parts = Split(text, ',');
    twoParts = parts.size() == 2;
    if (!twoParts) return true;
    int column, row;
    if (!TrapParseInt(parts[0], column) || !TrapParseInt(parts[1], row)) return false;
    // Widening to long long first keeps the subtraction from overflowing when the text holds
    // INT_MIN; "3,5" becomes (2, 4).
    out.x = static_cast<float>(static_cast<long long>(column) - 1);
    out.y = static_cast<float>(static_cast<long long>(row) - 1);
    return true;
}

}  // namespace

bool TrapParseInt(const std::string& text, int& out) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
    if (at == text.size()) return false;
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
        // One above INT_MAX still passes here, since INT_MIN is read as 2147483648 and negated
        // afterwards; stopping at once keeps long digit strings from overflowing value.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

bool TrapReadBlockFire(const std::string& text, TrapCell& cell) {
    TrapPosition position;
    bool twoParts;
    if (!ReadPosition(text, position, twoParts)) return false;
    if (twoParts)
        cell.blockFire.push_back(position);
    else
        cell.blockEveryFire = true;
    return true;
}

bool TrapReadBannedPlaces(const std::string& text, TrapCell& cell) {
    for (const std::string& part : Split(text, ';')) {
        TrapPosition position;
        bool twoParts;
        // Positions read before a bad part stay in the list even though the call returns false.
        if (!ReadPosition(part, position, twoParts)) return false;
        if (twoParts) cell.banned.push_back(position);
    }
    return true;
}

}  // namespace Tesmi
