/*
 * Reimplements C-runtime formatting, case-blind comparison, number parsing, character conversion
 * and random numbers. The comparisons share LowerC and the parsers share IsSpaceC and IsDigit, so
 * case and character classes do not follow the locale. The random sequence is the one piece of
 * state: a per-thread value that CrtSrand sets and each CrtRand call advances.
 */
#include "platform/CRuntime.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Platform {

namespace {

// Lower-case mapping of the "C" locale: A-Z only.
unsigned int LowerC(unsigned int c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// The range '\t' to '\r' is codes 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
bool IsSpaceC(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* SkipDigits(const char* p) {
    while (IsDigit(*p)) ++p;
    return p;
}

}  // namespace

int CrtVsnprintf(char* buffer, std::size_t count, const char* format, va_list args) {
    va_list again;
    // The first formatting pass uses up args, so the second pass needs its own copy, and each
    // return path has to end it.
    va_copy(again, args);
    int length = std::vsnprintf(buffer, count, format, args);
    if (length < 0) {
        va_end(again);
        return -1;
    }
    std::size_t needed = static_cast<std::size_t>(length);
    if (needed < count) {
        va_end(again);
        return length;
    }
    // vsnprintf kept the last byte for its terminator; the runtime fills all
    // count bytes with text instead, so format the whole text once more.
    if (count > 0) {
        // With count 4, "abcd" ends here and returns 4, while "abcde" leaves "abcd" in the buffer
        // and returns -1; neither gets a terminator.
        std::vector<char> whole(needed + 1);
        std::vsnprintf(whole.data(), whole.size(), format, again);
        std::memcpy(buffer, whole.data(), count);
    }
    va_end(again);
    return needed == count ? length : -1;
}

int CrtStricmp(const char* a, const char* b) {
    return CrtStrnicmp(a, b, SIZE_MAX);
}

int CrtStrnicmp(const char* a, const char* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Going through unsigned char makes bytes from 0x80 up sort after ASCII instead of turning
        // negative.
        unsigned int ca = LowerC(static_cast<unsigned char>(a[i]));
        unsigned int cb = LowerC(static_cast<unsigned char>(b[i]));
        if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
        // Both characters are equal here, so one zero means both texts ended; this also stops
        // CrtStricmp, whose count is no real limit.
        if (ca == 0) break;
    }
    return 0;
}

int CrtWcsicmp(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        unsigned int ca = LowerC(static_cast<unsigned int>(*a));
        unsigned int cb = LowerC(static_cast<unsigned int>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int CrtAtoi(const char* text, bool& outOfRange) {
    outOfRange = false;
    const char* p = text;
    while (IsSpaceC(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Accumulate the magnitude, saturating once it leaves the int range.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    // Before each step the value is at most 2147483648, so ten times that plus a digit cannot
    // overflow 64 bits.
    std::int64_t value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // "-2147483648" equals its limit and passes unflagged; "2147483648" is one above the
        // positive limit and saturates.
        if (value > limit) {
            outOfRange = true;
            return negative ? INT_MIN : INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int CrtAtoi(const char* text) {
    bool outOfRange = false;
    return CrtAtoi(text, outOfRange);
}

double CrtAtof(const char* text) {
    const char* start = text;
    while (IsSpaceC(*start)) ++start;
    // Find the end of the decimal form, then let strtod read exactly that.
    const char* p = start;
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = p + 1;
        const char* end = SkipDigits(fraction);
        // A point counts only with a digit on either side: "5." and ".5" are numbers, a lone "."
        // is not.
        if (any || end != fraction) {
            any = true;
            p = end;
        }
    }
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '-' || *q == '+') ++q;
        const char* end = SkipDigits(q);
        // An exponent without digits is left out, so "1e+" reads as "1".
        if (end != q) p = end;
    }
    // Numbers of ordinary length are copied on the stack (loading reads many).
    std::size_t length = static_cast<std::size_t>(p - start);
    char local[64];
    // Strictly less than 64 leaves room for the terminator.
    if (length < sizeof local) {
        std::memcpy(local, start, length);
        local[length] = '\0';
        return std::strtod(local, nullptr);
    }
    return std::strtod(std::string(start, p).c_str(), nullptr);
}

std::size_t CrtWcstombs(char* dest, const wchar_t* src, std::size_t count) {
    std::size_t length = 0;
    for (; src[length] && (dest == nullptr || length < count); ++length) {
        auto unit = static_cast<std::uint32_t>(src[length]);
        // The cast makes a negative wchar_t large, so it fails too; bytes stored before the
        // failing unit stay in dest.
        if (unit > 0xFF) return static_cast<std::size_t>(-1);
        if (dest) dest[length] = static_cast<char>(static_cast<unsigned char>(unit));
    }
    if (dest && length < count) dest[length] = '\0';
    return length;
}

std::size_t CrtMbstowcs(wchar_t* dest, const char* src, std::size_t count) {
    // src must be terminated even when count is small, because its whole length is measured first.
    std::size_t length = std::strlen(src);
    if (!dest) return length;
    std::size_t written = 0;
    for (; written < count && written < length; ++written) {
        dest[written] = static_cast<wchar_t>(static_cast<unsigned char>(src[written]));
    }
    if (written < count) dest[written] = L'\0';
    return written;
}

namespace {
thread_local std::uint32_t tRandState = 1;
}

int CrtRand() {
    // Unsigned arithmetic wraps at 32 bits, as the sequence requires. From state 1 the new state
    // is 2745024, and shifting that right by 16 gives 41.
    tRandState = tRandState * 214013u + 2531011u;
    return static_cast<int>((tRandState >> 16) & kCrtRandMax);
}

void CrtSrand(unsigned int seed) {
    tRandState = seed;
}

}  // namespace Platform
