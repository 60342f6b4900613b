/*
 * Tests Color's conversions between separate components, packed 0xAARRGGBB integers and byte
 * arrays, then its multiplication and indexed access. The constructor takes red, green, blue,
 * alpha, while the packed form has alpha on top, so many cases use distinct components to expose a
 * swapped order.
 */
#include "core/Color.h"

#include <gtest/gtest.h>

using Tesmi::Color;

TEST(Color, PackingAndBytes) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color::White.ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(Color::Rose.ToInt(), 0xFFFF007Fu);
    const Color c = Color::FromARGB(0x80FF0000u);
    EXPECT_EQ(c, Color(255, 0, 0, 128));
    EXPECT_EQ(c.ToInt(), 0x80FF0000u);
    EXPECT_EQ(Color::FromARGB(0xFFFFFFFFu), Color(255, 255, 255, 255));
    // The top byte 0xAA is dropped, since alpha comes from the second argument.
    EXPECT_EQ(Color::FromRGBAlpha(0xAA123456u, 7), Color(0x12, 0x34, 0x56, 7));

    const std::uint8_t bgra[4] = {1, 2, 3, 4};
    EXPECT_EQ(Color::FromBGRABytes(bgra), Color(3, 2, 1, 4));
    EXPECT_EQ(Color::FromRGBBytes(bgra), Color(1, 2, 3, 255));
    std::uint8_t out[4] = {};
    Color(10, 20, 30, 40).ToBGRABytes(out);
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 10);
    EXPECT_EQ(out[3], 40);

    // Out-of-range components bleed into their neighbours unless masked.
    const Color wide(0x1FF, 0, 0, 0);
    // Red is shifted up by 16, so bit 8 of 0x1FF lands in the lowest alpha bit.
    EXPECT_EQ(wide.ToInt(), 0x01FF0000u);
    EXPECT_EQ(wide.ToIntMasked(), 0x00FF0000u);
}

TEST(Color, MultiplyTruncates) {
    struct Case {
        Color a, b, product;
    };
    // Each component is a * b / 255, rounded down: 128 * 128 / 255 is 64.25, giving 64, and 100 *
    // 200 / 255 is 78.4, giving 78.
    const Case cases[] = {
        {{255, 128, 0, 255}, {128, 128, 128, 255}, {128, 64, 0, 255}},
        {{100, 255, 255, 0}, {200, 255, 1, 255}, {78, 255, 1, 0}},
        // Clips hand white on white down as white without multiplying.
        {Color::White, Color::White, Color::White},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::MultiplyColors(c.a, c.b), c.product);
    }
}

TEST(Color, ComponentsByIndex) {
    Color c(1, 2, 3, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Component(i), i + 1);
    EXPECT_EQ(c.Component(4), 0);
    c.ComponentRef(2) = 9;
    EXPECT_EQ(c.GetBlue(), 9);
    c.ComponentRef(-1) = 77;  // lands in the spare, not in the colour
    EXPECT_EQ(c, Color(1, 2, 9, 4));
    // Reads 0 although 77 was just written through another invalid index.
    EXPECT_EQ(c.ComponentRef(5), 0);
    Color copy;
    copy.CopyRGBOpaque(Color(5, 6, 7, 8));
    EXPECT_EQ(copy, Color(5, 6, 7, 255));
}
