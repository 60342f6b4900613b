// Text drawn with a bitmap font on the stand-in device and read back: glyph
// pixels land where the pen, the offsets and the transform put them.
#include "RendererFixture.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"
#include "graphics/OpaqueColors.h"

using namespace Tesmi;

namespace {

using namespace OpaqueColors;

// Two 4 x 4 glyphs side by side in an 8 x 4 picture: "A" white, "B" blue one
// pixel lower and to the right of its pen; ascent 4. A glyph picture has no
// separate alpha file: its blue byte is its alpha, so both are opaque.
const char* const kFontText =
    "Define CharList\n('A', 'B')\n"
    "Define WidthList\n(5, 6)\n"
    "Define RectList\n((0,0,4,4), (4,0,4,4))\n"
    "Define OffsetList\n((0,0), (1,1))\n"
    "CreateLayer               Main;\nLayerSetImage Main 'g.png';\nLayerSetAscent Main 4;\n"
    "LayerSetAscentPadding Main 0;\nLineSpacingOffset Main 0;\nLayerSetPointSize Main 4;\n";

class FontPixels : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? kWhite : kBlue);
        TestSupport::WriteFile(mDir.File("_g.tga"), TestSupport::Tga(8, 4, pixels));
        TestSupport::WriteFile(mDir.File("f.txt"), kFontText);
        ASSERT_TRUE(mFont.Load(mDir.File("f.txt")));
        mGraphics.SetFont(&mFont);
        mGraphics.SetColor(Color::FromRGBA(255, 255, 255, 255));
    }
    // Every pixel of the w x h box at (x, y) has the colour.
    static ::testing::AssertionResult Box(const std::vector<std::uint32_t>& pixels, int x, int y,
                                          int w, int h, std::uint32_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (At(pixels, i, j) != colour)
                    return ::testing::AssertionFailure()
                           << "pixel " << i << "," << j << " is 0x" << std::hex << At(pixels, i, j);
        return ::testing::AssertionSuccess();
    }

    TestSupport::TempDir mDir;
    ResourceManager mManager;
    TestSupport::ResourceManagerScope mGlobal{&mManager};
    SimpleFont mFont;
    Graphics mGraphics;
};

}  // namespace

TEST_F(FontPixels, PixelExactTextFollowsPenOffsetsAndTranslation) {
    BeginTargetFrame();
    mGraphics.SetTranslation(2, 3);
    mGraphics.DrawString(L"AzB", 8, 10, -1, nullptr);  // "z" has no glyph and no advance
    const auto pixels = EndAndRead();
    EXPECT_TRUE(Box(pixels, 10, 9, 4, 4, kWhite));  // pen 8 + 2, baseline 10 - ascent 4 + 3
    EXPECT_TRUE(Box(pixels, 16, 10, 4, 4, kBlue));   // pen 13 + offset 1 + 2
    EXPECT_TRUE(Box(pixels, 14, 9, 2, 1, kBlack));   // the gap between them
    EXPECT_TRUE(Box(pixels, 10, 13, 4, 1, kBlack));  // nothing below "A"
}

TEST_F(FontPixels, TransformedTextIsPlacedThroughTheMatrix) {
    BeginTargetFrame();
    const TesmiTransform2D doubled = TesmiTransform2D::MakeScale(2, 2);
    mGraphics.DrawString(L"A", 5, 10, -1, &doubled);
    const auto pixels = EndAndRead();
    // The glyph's centre (7, 8) doubled, at twice the size.
    EXPECT_TRUE(Box(pixels, 10, 12, 8, 8, kWhite));
    EXPECT_TRUE(Box(pixels, 9, 12, 1, 8, kBlack));
    EXPECT_TRUE(Box(pixels, 18, 12, 1, 8, kBlack));
    EXPECT_TRUE(Box(pixels, 10, 20, 8, 1, kBlack));
}
