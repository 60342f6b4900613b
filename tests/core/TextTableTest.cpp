/*
 * Pins what a text table answers for known, missing and empty identifiers; a later Set replaces
 * the earlier text.
 */
#include "core/TextTable.h"

#include <gtest/gtest.h>

using Tesmi::TextTable;

TEST(TextTable, LooksUpWithTheRightFallbacks) {
    TextTable table;
    table.Set("Hello", L"Hallo");
    table.Set("Hello", L"Hej");

    std::wstring text = L"untouched";
    // False does not mean the text is unchanged: an empty identifier leaves it alone, a missing
    // one overwrites it.
    EXPECT_FALSE(table.TryGet("", text));
    EXPECT_EQ(text, L"untouched");
    EXPECT_TRUE(table.TryGet("Hello", text));
    EXPECT_EQ(text, L"Hej");
    EXPECT_FALSE(table.TryGet("hello", text));  // identifiers are case-sensitive
    EXPECT_EQ(text, L"hello");

    EXPECT_EQ(table.Get("Missing_Id"), L"Missing_Id");
    EXPECT_EQ(table.Get(""), L"");
    EXPECT_EQ(table.GetOr("Missing_Id", "fallback"), L"fallback");
    EXPECT_EQ(table.GetOr("Hello", "fallback"), L"Hej");
}
