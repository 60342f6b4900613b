/*
 * Fixes how the text helpers behave at their edges: length limits, text that is no number, empty
 * or null input, and bytes above 0x7F. The parsers report success apart from the value they store,
 * so the tables check both, including what a failed read leaves in the output. NextToken works
 * through a cursor owned by the caller, and its tests follow the cursor as well as the token.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Tesmi;

TEST(StrFormat, FormatsIntoIndependentRotatingResults) {
    std::vector<std::string> results;
    for (int i = 0; i < 5; ++i) results.push_back(StrFormat("Profile_%02d", i));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i], "Profile_0" + std::to_string(i));
    EXPECT_EQ(StrFormat("%s.%d/%.1f", "_root.Clip", 3, 0.5), "_root.Clip.3/0.5");
}

TEST(StrFormat, KeepsLongestTextWholeAndCutsLongerOnes) {
    // The limit counts characters without the terminator, so a text of exactly this length must
    // come back whole.
    const std::string fits(kStrFormatMaxLength, 'x');
    EXPECT_EQ(StrFormat("%s", fits.c_str()), fits);
    // One and many characters over the limit: cut safely, never overrun.
    EXPECT_EQ(StrFormat("%s!", fits.c_str()), fits);
    EXPECT_EQ(StrFormat("%s%s", fits.c_str(), fits.c_str()), fits);
}

TEST(FormatString, ReturnsShortAndLongTextsWhole) {
    for (std::size_t length : {0u, 1u, 160u, 161u, 5000u, 700000u}) {
        const std::string text(length, 'a');
        EXPECT_EQ(FormatString("%s", text.c_str()), text) << length;
    }
    EXPECT_EQ(FormatString("%d-%s", 12, std::string(200, 'b').c_str()), "12-" + std::string(200, 'b'));
    // Ten characters over the limit are cut to exactly the limit.
    const std::string tooLong(kFormatStringMaxLength + 10, 'c');
    EXPECT_EQ(FormatString("%s", tooLong.c_str()).size(), static_cast<std::size_t>(kFormatStringMaxLength));
}

TEST(ParseValues, HexAndInt) {
    struct Case {
        const char* text;
        bool hexRead;
        int hexValue;  // when read
        bool intRead;
        int intValue;
    };
    // On failure ParseHex leaves its output alone while ParseInt stores the fallback. Two
    // different numbers tell these outcomes apart.
    const int untouched = -777;
    const int fallback = 99;
    // Hexadecimal reading stops at the first other character, so 0x1G gives 1, and 0xFFFFFFFF
    // fills all 32 bits and gives -1. For ParseInt, text without digits still counts as read, with
    // value 0, whereas a number beyond the range of int, such as 12345678901, fails and gives 99.
    const Case cases[] = {
        {"0x1F", true, 31, true, 31},
        {"0X1F", false, untouched, true, 0},  // capital X: atoi reads the 0
        {"0x", true, 0, true, 0},
        {"0x1G", true, 1, true, 1},
        {"0xFFFFFFFF", true, -1, true, -1},
        {"0xaBc", true, 0xABC, true, 0xABC},
        {"", false, untouched, true, 0},
        {"letters", false, untouched, true, 0},
        {" -42 px", false, untouched, true, -42},
        {" \t0x1F", false, untouched, true, 31},  // white space before hexadecimal too
        {"12345678901", false, untouched, false, fallback},
        {"-12345678901", false, untouched, false, fallback},
    };
    for (const Case& c : cases) {
        int hex = untouched;
        EXPECT_EQ(ParseHex(c.text, hex), c.hexRead) << c.text;
        EXPECT_EQ(hex, c.hexValue) << c.text;
        int value = untouched;
        EXPECT_EQ(ParseInt(c.text, value, fallback), c.intRead) << c.text;
        EXPECT_EQ(value, c.intValue) << c.text;
    }
    int value = untouched;
    // A null text is allowed and counts as a failed read.
    EXPECT_FALSE(ParseInt(nullptr, value, fallback));
    EXPECT_EQ(value, fallback);
}

TEST(ParseValues, Bool) {
    struct Case {
        const char* text;
        bool defaultValue;
        bool read;
        bool value;
    };
    // Case is ignored, but the whole text must match, so "1 " and "10" are refused. A refused text
    // stores the default, which is why yes ends as true in one row and false in the next.
    const Case cases[] = {
        {"TRUE", false, true, true}, {"True", false, true, true}, {"1", false, true, true},
        {"false", true, true, false}, {"FaLsE", true, true, false}, {"0", true, true, false},
        {"yes", true, false, true},  {"yes", false, false, false}, {"1 ", false, false, false},
        {"", true, false, true},     {"10", false, false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value exposes a parser that writes nothing.
        bool value = !c.value;
        EXPECT_EQ(ParseBool(c.text, value, c.defaultValue), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseValues, FloatAlwaysReads) {
    struct Case {
        const char* text;
        float value;
    };
    // Reading stops where the decimal number ends: 0x10 gives the 0 before the x, and 3px gives 3.
    // Text without a number gives 0, not the default of 8.
    const Case cases[] = {{"0.75", 0.75f}, {" -2.5e1", -25.0f}, {"abc", 0.0f}, {"0x10", 0.0f}, {"3px", 3.0f}};
    for (const Case& c : cases) {
        float value = -1.0f;
        EXPECT_TRUE(ParseFloat(c.text, value, 8.0f)) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    float huge = 0.0f;
    // A number too large for a float becomes infinity with its sign and still counts as read.
    EXPECT_TRUE(ParseFloat("1e300", huge, 8.0f));
    EXPECT_TRUE(std::isinf(huge) && huge > 0);
    EXPECT_TRUE(ParseFloat("-1e300", huge, 8.0f));
    EXPECT_TRUE(std::isinf(huge) && huge < 0);
}

TEST(NextToken, StopsAtSeparatorWithoutConsumingIt) {
    const char* text = "  ab c,d";
    const char* cursor = text;
    std::string token = "old";
    ASSERT_TRUE(NextToken(token, cursor, ','));
    // Leading blanks are skipped, but the one inside the token is kept.
    EXPECT_EQ(token, "ab c");
    EXPECT_EQ(*cursor, ',');
    // Callers step over the separator themselves.
    ASSERT_TRUE(NextToken(token, cursor, ','));
    // With the cursor still on the comma the call succeeds with an empty token and does not move.
    // A loop that forgets to step over the separator would therefore never end.
    EXPECT_EQ(token, "");
    EXPECT_EQ(*cursor, ',');
    ++cursor;
    ASSERT_TRUE(NextToken(token, cursor, ','));
    EXPECT_EQ(token, "d");
    EXPECT_EQ(*cursor, '\0');
    // At the end of the text the call fails and leaves the previous token in place, so callers
    // must test the result and not the token.
    EXPECT_FALSE(NextToken(token, cursor, ','));
    EXPECT_EQ(token, "d");
}

TEST(NextToken, BlanksControlAndHighBytes) {
    std::string token = "kept";
    const char* blanks = " \t \r\n";
    EXPECT_FALSE(NextToken(token, blanks, ','));
    EXPECT_EQ(token, "kept");
    const char* none = nullptr;
    EXPECT_FALSE(NextToken(token, none, ','));

    // A high byte is skipped before a token and ends one inside it.
    char text[] = "\xE9x1\xE9y";
    char* cursor = text;
    ASSERT_TRUE(NextToken(token, cursor, ','));
    EXPECT_EQ(token, "x1");
    // The first high byte, x and 1 take indexes 0 to 2, so the cursor rests on the second high
    // byte. The next call skips that one and reads y.
    EXPECT_EQ(cursor, text + 3);
    ASSERT_TRUE(NextToken(token, cursor, ','));
    EXPECT_EQ(token, "y");
}

TEST(SplitString, AppendsNonEmptyRunsOnly) {
    std::vector<std::string> tokens = {"pre"};
    // New tokens go after those already in the vector, which is why the later cases clear it
    // first.
    SplitString("/a//b/", tokens, "/");
    EXPECT_EQ(tokens, (std::vector<std::string>{"pre", "a", "b"}));
    tokens.clear();
    // Each character of the last argument is a separator by itself, so a comma followed by a space
    // is one gap and not a token.
    SplitString("x, y;;z", tokens, ",; ");
    EXPECT_EQ(tokens, (std::vector<std::string>{"x", "y", "z"}));
    tokens.clear();
    SplitString("///", tokens, "/");
    SplitString("", tokens, "/");
    EXPECT_TRUE(tokens.empty());
}

TEST(ConvertNewlineEscapes, TurnsEscapesIntoLineFeedsAndHalvesSpaceRuns) {
    struct Case {
        std::wstring in;
        std::wstring out;
    };
    // Spaces are taken in pairs, each pair giving one: three become two (a pair and a single), and
    // four also become two. A backslash with no n after it stays.
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},  {L"a  b", L"a b"},   {L"a   b", L"a  b"}, {L"a    b", L"a  b"},
        {L"\\n\\n", L"\n\n"}, {L"end\\", L"end\\"}, {L"", L""},         {L"\\", L"\\"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        ConvertNewlineEscapes(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(Conversion, NarrowAndWide) {
    EXPECT_EQ(StringToUpper("abz_AZ09\xE9"), "ABZ_AZ09\xE9");
    const std::string bytes("a\x80\xE9\xFF", 4);
    // Each byte becomes the unit of the same value. Widening a signed char directly would extend
    // the sign and turn 0xE9 into a different unit.
    const std::wstring units = {L'a', 0x80, 0xE9, 0xFF};
    EXPECT_EQ(StringToWString(bytes), units);
    EXPECT_EQ(ToWString(bytes), units);
    EXPECT_EQ(WStringToString(units), bytes);
    EXPECT_EQ(ToString(units), bytes);
    // 0x20AC does not fit in one byte, and a single such unit empties the whole result, the
    // leading a included.
    EXPECT_EQ(WStringToString(std::wstring{L'a', 0x20AC}), "");
    const std::string letters(20000, 'q');
    EXPECT_EQ(WStringToString(std::wstring(20000, L'q')), letters);
}

TEST(CStrLess, OrdersCaseInsensitiveByDefault) {
    // With false the bytes are compared as they are: B is 0x42 and a is 0x61, so B comes first.
    // The default ignores case and puts a first.
    EXPECT_TRUE(CStrLess(false)("B", "a"));
    EXPECT_FALSE(CStrLess(false)("a", "B"));
    EXPECT_TRUE(CStrLess()("a", "B"));
    EXPECT_TRUE(CStrLess(false)("ab", "abc"));
    EXPECT_TRUE(CStrLess(false)("z", "\xE9"));  // bytes compare unsigned
    // The keys are bare pointers ordered by the text they point to, so another pointer with other
    // case finds the entry. The map does not own that text; literals last long enough.
    std::map<const char*, int, CStrLess> byName;
    byName["Image_Arrow"] = 1;
    EXPECT_EQ(byName.count("IMAGE_ARROW"), 1u);
    EXPECT_EQ(StrNICmp("abcX", "ABCy", 3), 0);
    EXPECT_EQ(WcsICmp(L"Scene", L"SCENE"), 0);
}
