#include "core/Utf8Decode.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tesmi;

TEST(Utf8Decode, DecodesOneSequence) {
    const struct { std::string bytes; int used; wchar_t character; } cases[] = {
        {"A", 1, L'A'},
        {"\x7F", 1, 0x7F},
        {"\xC2\xA9", 2, 0xA9},
        {"\xE2\x82\xAC", 3, 0x20AC},
        {"\xEF\xBF\xBD", 3, 0xFFFD},
        {"\xE2\x82\xAC" "rest", 3, 0x20AC},            // only the first sequence is read
        {"\xF0\x9F\x98\x80", 4, 0xFFFD},               // above FFFF: no room in 16 bits
        {"\xF8\x88\x80\x80\x80", 5, 0xFFFD},
    };
    for (const auto& c : cases) {
        const auto* start = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const unsigned char* cursor = start;
        wchar_t character = 0;
        EXPECT_EQ(Utf8Decode(cursor, c.bytes.size(), character), c.used) << c.bytes;
        EXPECT_EQ(character, c.character) << c.bytes;
        EXPECT_EQ(cursor, start + c.used) << c.bytes;
    }
}

TEST(Utf8Decode, RejectsMalformedSequencesAndLeavesTheCursor) {
    const struct { std::string bytes; size_t available; } cases[] = {
        {"\x80", 1},                   // lone continuation byte
        {"\xC0\x80", 2},               // overlong zero
        {"\xC1\xBF", 2},               // overlong 7F
        {"\xE0\x9F\xBF", 3},           // overlong 7FF
        {"\xF0\x8F\xBF\xBF", 4},       // overlong FFFF
        {"\xF8\x87\xBF\xBF\xBF", 5},   // overlong 1FFFFF
        {"\xED\xA0\x80", 3},           // surrogate D800
        {"\xED\xBF\xBF", 3},           // surrogate DFFF
        {"\xEF\xBF\xBE", 3},           // FFFE
        {"\xEF\xBF\xBF", 3},           // FFFF
        {"\xE2\x82\xAC", 2},           // cut short by the bytes available
        {"\xE2\x41\xAC", 3},           // second byte not a continuation
        {"\xFC\x80\x80\x80\x80\x80", 6},  // six-byte lead
        {"\xFE", 1},
        {"\xFF", 1},
        {"A", 0},
    };
    for (const auto& c : cases) {
        const auto* start = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const unsigned char* cursor = start;
        wchar_t character = L'?';
        EXPECT_EQ(Utf8Decode(cursor, c.available, character), 0) << testing::PrintToString(c.bytes);
        EXPECT_EQ(cursor, start);
    }
}
