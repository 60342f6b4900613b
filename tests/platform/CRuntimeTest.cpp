/*
 * Fixes the edge cases of the Platform::Crt functions, mainly where they part from the standard C
 * library: overflow while formatting, case mapping, number parsing, conversion between narrow and
 * wide text, and the random sequence. Most tests run a table of inputs with the exact result
 * expected, and buffers are filled with '#' beforehand so that a stray or absent write shows.
 * CrtRand continues a sequence kept between calls, so its test calls CrtSrand before each run of
 * values it checks.
 */
#include "platform/CRuntime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Declared apart from its body because GCC takes the attribute only on a declaration. It lets the
// compiler check the arguments from the fourth on against the format, the third.
int Format(char* buffer, std::size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int Format(char* buffer, std::size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = Platform::CrtVsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

}  // namespace

// Standard vsnprintf returns the length needed and terminates what it cut. Here a text that does
// not fit gives -1, and the buffer holds the first count bytes with no terminator.
TEST(CRuntime, VsnprintfReportsOverflowAsMinusOne) {
    struct Case {
        const char* text;
        int expected;
        const char* stored;  // the bytes in the buffer, up to the guard byte
    };
    // Buffer of count 4 followed by a guard byte that must never change.
    const Case cases[] = {
        {"abc", 3, "abc"},     // shorter: terminated
        {"abcd", 4, "abcd#"},  // exactly count: no terminator
        {"abcdef", -1, "abcd#"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[5];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Format(buffer, 4, "%s", c.text), c.expected) << c.text;
        // The length comes from the expected bytes, since a full buffer has no terminator to stop
        // at. For "abcd#" the comparison takes in the guard byte as well.
        EXPECT_EQ(std::string(buffer, std::strlen(c.stored)), c.stored) << c.text;
        EXPECT_EQ(buffer[4], '#');
    }
    char untouched = '#';
    // With count 0 even the single digit overflows, and nothing may be written.
    EXPECT_EQ(Format(&untouched, 0, "%d", 7), -1);
    EXPECT_EQ(untouched, '#');
}

TEST(CRuntime, CaseInsensitiveCompareLowersOnlyAsciiLetters) {
    EXPECT_EQ(Platform::CrtStricmp("Hello", "hELLO"), 0);
    EXPECT_LT(Platform::CrtStricmp("apple", "Banana"), 0);
    EXPECT_LT(Platform::CrtStricmp("ab", "ABC"), 0);
    // Compared lowered: '_' (0x5F) sorts before 'a' (0x61) even against 'A'.
    EXPECT_LT(Platform::CrtStricmp("_", "A"), 0);
    // Bytes above 0x7F are not case-mapped and compare as unsigned values.
    EXPECT_NE(Platform::CrtStricmp("\xC9", "\xE9"), 0);
    // 0xE9 is 233 unsigned, above 'z' at 122; read as a signed char it would be negative and sort
    // first.
    EXPECT_GT(Platform::CrtStricmp("\xE9", "z"), 0);
    // The first nine characters match apart from case; the tenth, '1' against '2', is the first to
    // differ.
    EXPECT_EQ(Platform::CrtStrnicmp("PROFILE_01", "profile_02", 9), 0);
    EXPECT_NE(Platform::CrtStrnicmp("PROFILE_01", "profile_02", 10), 0);
    EXPECT_EQ(Platform::CrtStrnicmp("abc", "x", 0), 0);
    EXPECT_EQ(Platform::CrtWcsicmp(L"Game.PAK", L"game.pak"), 0);
    EXPECT_LT(Platform::CrtWcsicmp(L"a", L"\x00E9"), 0);
    EXPECT_NE(Platform::CrtWcsicmp(L"\x00C9", L"\x00E9"), 0);
}

TEST(CRuntime, AtoiStopsAtFirstOtherCharacterAndReportsRange) {
    struct Case {
        const char* text;
        int value;
        bool outOfRange;
    };
    // A sign counts only when a digit follows at once, so "- 5" gives 0. Values beyond int stop at
    // the nearer limit and set the flag: 2147483648 becomes INT_MAX. "0x1F" ends at the 'x' after
    // reading 0.
    const Case cases[] = {
        {"42", 42, false},
        {"  \t-17xyz", -17, false},
        {"+8", 8, false},
        {"abc", 0, false},
        {"", 0, false},
        {"- 5", 0, false},
        {"2147483647", INT_MAX, false},
        {"-2147483648", INT_MIN, false},
        {"2147483648", INT_MAX, true},
        {"-2147483649", INT_MIN, true},
        {"12345678901", INT_MAX, true},
        {"0x1F", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so the function has to write it in both
        // cases.
        bool outOfRange = !c.outOfRange;
        EXPECT_EQ(Platform::CrtAtoi(c.text, outOfRange), c.value) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
}

// strtod would also accept hexadecimal, "inf" and "nan"; here these give 0. An exponent without
// digits is ignored, so "1e+" reads as 1.
TEST(CRuntime, AtofReadsOnlyTheDecimalForm) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"3.25", 3.25}, {"  -0.5abc", -0.5}, {".5", 0.5},     {"5.", 5.0},    {"1e3", 1000.0},
        {"2E-2x", 0.02}, {"1e", 1.0},        {"1e+", 1.0},    {"abc", 0.0},   {".", 0.0},
        {"-", 0.0},      {"0x1F", 0.0},      {"inf", 0.0},    {"nan", 0.0},   {"+7", 7.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Platform::CrtAtof(c.text), c.value) << c.text;
    }
    // All 71 digits must count towards the value, with the 'x' ending the number.
    const std::string longNumber = "1" + std::string(70, '0') + "x";
    EXPECT_DOUBLE_EQ(Platform::CrtAtof(longNumber.c_str()), 1e70);
}

TEST(CRuntime, NarrowWideConversionIsByteForByte) {
    const wchar_t wide[] = {L'A', 0x80, 0xE9, 0xFF, 0};
    char narrow[8];
    // A null destination only measures: four characters, terminator not counted.
    EXPECT_EQ(Platform::CrtWcstombs(nullptr, wide, 0), 4u);
    EXPECT_EQ(Platform::CrtWcstombs(narrow, wide, sizeof narrow), 4u);
    EXPECT_STREQ(narrow, "A\x80\xE9\xFF");

    wchar_t back[8];
    EXPECT_EQ(Platform::CrtMbstowcs(back, narrow, 8), 4u);
    // Bytes from 0x80 up must widen as unsigned values, or 0xE9 would not come back as 0xE9.
    EXPECT_EQ(std::wstring(back), std::wstring(wide));

    // 0x20AC does not fit in one byte, so the whole conversion fails, even when only measuring.
    const wchar_t euro[] = {L'a', 0x20AC, 0};
    EXPECT_EQ(Platform::CrtWcstombs(nullptr, euro, 0), static_cast<std::size_t>(-1));
    EXPECT_EQ(Platform::CrtWcstombs(narrow, euro, sizeof narrow), static_cast<std::size_t>(-1));

    // A destination too small gets count bytes and no terminator.
    std::memset(narrow, '#', sizeof narrow);
    EXPECT_EQ(Platform::CrtWcstombs(narrow, wide, 2), 2u);
    EXPECT_EQ(narrow[2], '#');
}

TEST(CRuntime, RandFollowsTheWindowsSequence) {
    Platform::CrtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(Platform::CrtRand(), value);
    // Seeding again with the same value restarts the sequence at its first number.
    Platform::CrtSrand(1);
    EXPECT_EQ(Platform::CrtRand(), 41);
    Platform::CrtSrand(12345);
    for (int i = 0; i < 1000; ++i) {
        int value = Platform::CrtRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Platform::kCrtRandMax);
    }
}
