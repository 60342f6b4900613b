/*
 * Runs generated font descriptions through the loader and parser, then checks the metrics, the
 * rejected input and the batches that drawing produces. FontText builds the description,
 * Fonts::Load writes it to a temporary directory, and SimpleFont reads it from there, with
 * pictures supplied by a resource manager that creates FakeImage objects. The drawing tests reuse
 * that set-up, register a renderer and pass a recording Graphics, so they compare positions and
 * sizes instead of pixels. The expected numbers derive from the lists in FontText, so a change
 * there affects several tests.
 */
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include "RegistryScope.h"
#include "graphics/FontFileParser.h"
#include "graphics/Graphics.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// A font file with two glyphs of "A" (the first stays), lists longer than
// the character list, a rectangle tuple missing its height and kerning blocks.
std::string FontText(const std::string& eol, bool kerning = true) {
    // The lists are matched by position: the single quote is third and gets width 0x5, the double
    // quote is fourth and gets 3. The second "A" would get 99, and 77 belongs to no character.
    std::string s = "Define CharList" + eol + "('A', 'B', ''', '\"'," + eol + " 'A')" + eol + eol +
                    "Define WidthList" + eol + "(10, 12, 0x5, 3, 99, 77)" + eol +
                    "Define RectList" + eol + "((2,1,8,20), (8,0,9), (20,0,4,4), (30,0,4,4), (1,1,1,1), (2,2,2,2))" +
                    eol + "Define OffsetList" + eol + "((1,2), (0,0), (0,1), (0,0), (0,0))" + eol;
    // Kerning is optional because a file with CRLF line ends and kerning pairs is expected to
    // fail; a caller that wants a loadable CRLF file passes false.
    if (kerning)
        s += "Define KerningPairs" + eol + "(\"AB\");" + eol + "Define KerningValues" + eol + "(-1);" + eol;
    s += "CreateLayer               Main;" + eol + "LayerSetImage Main 'glyphs.png';" + eol +
         "LayerSetAscent Main 15;" + eol + "LayerSetAscentPadding Main 2;" + eol + "LineSpacingOffset Main 3;" + eol +
         "LayerSetPointSize Main 12;" + eol + "anything after the layer is ignored" + eol;
    return s;
}

class Fonts : public ::testing::Test {
protected:
    Fonts() {
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
    }
    // Each call overwrites the same file, so a loop can try many texts. The glyph picture is
    // looked for beside it, in fonts/.
    bool Load(SimpleFont& font, const std::string& text) {
        WriteFile(dir.File("fonts/f.txt"), text);
        return font.Load(dir.File("fonts/f.txt"));
    }
    TempDir dir;
    ResourceManager manager;
    // Declared after manager, so it is destroyed first and its pointer does not outlive the
    // manager.
    TestSupport::ResourceManagerScope global{&manager};
};

}  // namespace

TEST_F(Fonts, LoadsGlyphsMetricsAndGlyphImage) {
    // The font text names glyphs.png, but the picture is supplied as _glyphs.tga: the leading
    // underscore marks the picture whose own data provides the alpha.
    WriteFile(dir.File("fonts/_glyphs.tga"), TestSupport::SolidTga(64, 32));
    for (const char* eol : {"\n", "\r\n"}) {
        SimpleFont font;
        // The scale is set before loading and still applies to the metrics: ascent 15 x 0.5 = 7.5,
        // padding 2 x 0.5 = 1. The point size stays at 12.
        font.SetScale(2.0f, 0.5f);
        ASSERT_TRUE(Load(font, FontText(eol, std::string(eol) == "\n"))) << "line end " << int(eol[0]);
        EXPECT_EQ(font.GetImageName(), "glyphs.png");
        EXPECT_EQ(font.GetPointSize(), 12);
        EXPECT_EQ(font.GetAscent(), 7.5f);
        EXPECT_EQ(font.GetAscentPadding(), 1.0f);
        EXPECT_EQ(font.GetLineSpacingOffset(), 1.5f);
        EXPECT_EQ(font.GetHeight(), 11.0f);  // offset 2 + height 20, times 0.5
        // Height 11 plus the scaled line spacing offset 1.5.
        EXPECT_EQ(font.GetLineSpacing(), 12.5f);

        const FontGlyph* a = font.FindGlyph(L'A');  // the first tuple of each list
        ASSERT_TRUE(a);
        EXPECT_EQ((std::vector<int>{a->mX, a->mY, a->mWidth, a->mHeight, a->mOffsetX, a->mOffsetY}),
                  (std::vector<int>{2, 1, 8, 20, 1, 2}));
        const FontGlyph* b = font.FindGlyph(L'B');
        ASSERT_TRUE(b);
        // B's tuple (8,0,9) stops after three numbers, and its height 20 is the one left from A's
        // tuple before it.
        EXPECT_EQ((std::vector<int>{b->mX, b->mY, b->mWidth, b->mHeight}), (std::vector<int>{8, 0, 9, 20}));
        EXPECT_EQ(font.FindGlyph(L'\'')->mAdvance, 5);
        EXPECT_EQ(font.GetOffsetY(L'\''), 0.5f);
        EXPECT_EQ(font.FindGlyph(L'"')->mAdvance, 3);

        // The pass with "\n" has a kerning value of -1 for "AB" and still measures 44, so kerning
        // does not enter the width.
        EXPECT_EQ(font.StringWidth(L"AB"), 44.0f);  // (10 + 12) x 2; the second "A" is ignored
        EXPECT_EQ(font.StringWidth(L"AzB"), 44.0f);
        EXPECT_EQ(font.CharWidth(L'a'), 0.0f);
        font.SetUpperCase(true);
        // Lower case "a" has no glyph of its own; with upper-casing on it is measured as "A", 10 x
        // 2.
        EXPECT_EQ(font.CharWidth(L'a'), 20.0f);

        ASSERT_TRUE(font.GetGlyphImage());
        EXPECT_EQ(font.GetGlyphImage()->GetWidth(), 64);
    }
    EXPECT_TRUE(manager.GetImageRes(dir.File("fonts/_glyphs")));
}

TEST_F(Fonts, MalformedFilesFail) {
    const std::string good = FontText("\n");
    // Changes the first occurrence only. The searched text has to exist in the good file, since
    // std::string::replace throws when find returns npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The format is strict: even a space after a list header is refused. 99999999999 exceeds the
    // 2147483647 of a 32-bit int, and cutting at ", 3, 99" leaves the width list with three
    // entries and no closing parenthesis.
    const std::pair<const char*, std::string> cases[] = {
        {"trailing space", replaced("Define CharList\n", "Define CharList \n")},
        {"comment line", "// glyphs\n" + good},
        {"kerning pairs in a CRLF file", FontText("\r\n")},
        {"text ends in the character list", "Define CharList\n('A"},
        {"entry closed by parenthesis", replaced("'B',", "'B)")},
        {"number out of range", replaced("0x5", "99999999999")},
        {"list ends early", good.substr(0, good.find(", 3, 99"))},
        {"tuple missing at the end", "Define CharList\n('A')\nDefine OffsetList\n((1,2), "},
        {"missing layer setting", replaced("LineSpacingOffset Main 3;", "")},
        {"image name unclosed", replaced("'glyphs.png';", "'glyphs.png;")},
    };
    for (const auto& [name, text] : cases) {
        SimpleFont font;
        EXPECT_FALSE(Load(font, text)) << name;
    }
    SimpleFont font;
    EXPECT_FALSE(font.Load(dir.File("none.txt")));
}

TEST(FontFileParser, ToleratesArbitraryText) {
    const std::wstring texts[] = {L"Define CharList\n('", L"Define CharList\n(')\n", L"Define RectList\n(", L"\n\r\n",
                                  L"CreateLayer               Main;\n'x' LayerSetAscent Main"};
    for (const std::wstring& text : texts) {
        // Nothing is asserted about the contents; the test passes when the parser returns from
        // texts that stop inside a quote, a list or a setting.
        FontFileContents contents;
        ParseFontFile(text, contents);
    }
}

namespace {

// Keeps the batches a font hands to the drawing context.
class BatchRecorder : public Graphics {
public:
    void DrawImageBatchRaw(Image*, const ImageBatchItem* items, int count) override {
        // The items are copied, so they can be examined after the draw call has returned. assign
        // replaces the earlier batch, which leaves just the latest one.
        plain.assign(items, items + count);
        // Sampled during the call because DrawString puts the caller's filter setting back before
        // it returns.
        linearWhileDrawing = GetLinearFilter();
    }
    void DrawImageBatchMatrix(Image*, const ImageMatrixBatchItem* items, int count) override {
        transformed.assign(items, items + count);
        linearWhileDrawing = GetLinearFilter();
    }
    std::vector<ImageBatchItem> plain;
    std::vector<ImageMatrixBatchItem> transformed;
    bool linearWhileDrawing = false;
};

std::vector<float> Fields(const TRect<float>& r) { return {r.mX, r.mY, r.mWidth, r.mHeight}; }

class FontDrawing : public Fonts {
protected:
    FontDrawing() {
        registry.SetRenderer(renderer);
        WriteFile(dir.File("fonts/_glyphs.tga"), TestSupport::SolidTga(64, 32));
        // EXPECT is used because gtest's ASSERT macros return from the function and cannot be used
        // in a constructor. The picture has to be written before this load.
        EXPECT_TRUE(Load(font, FontText("\n")));
    }
    RegistryScope registry;
    std::shared_ptr<D3D9Renderer> renderer = std::make_shared<D3D9Renderer>();
    SimpleFont font;
    BatchRecorder g;
};

}  // namespace

TEST_F(FontDrawing, AlphaBelowThreeDrawsNothing) {
    font.DrawString(&g, 0, 20, TesmiTransform2D::Identity(), L"AB", Color::FromRGBA(255, 255, 255, 2));
    EXPECT_TRUE(g.plain.empty());
    // Alpha 3 is the first value that draws, and both glyphs arrive in a single batch.
    font.DrawString(&g, 0, 20, TesmiTransform2D::Identity(), L"AB", Color::FromRGBA(255, 255, 255, 3));
    EXPECT_EQ(g.plain.size(), 2u);
}

TEST_F(FontDrawing, PixelExactPathRoundsTheScaledPenAndKeepsNativeSizes) {
    // The scale turns the pen (10, 20) into (15, 30) and the translation (4, 6) into (6, 9), which
    // are the figures used below.
    renderer->SetCoordScale(1.5f, 1.5f);
    renderer->SetClipRect(10, 20, 100, 200);
    g.SetTranslation(4, 6);
    g.SetLinearFilter(true);
    font.SetScale(2.0f, 2.0f);  // not applied on this path
    font.SetUpperCase(true);
    font.DrawString(&g, 10, 20, TesmiTransform2D::Identity(), L"ab", Color::FromARGB(0xFF102030u));

    ASSERT_EQ(g.plain.size(), 2u);
    const ImageBatchItem& a = g.plain[0];
    // Pen int(15.5) + offset 1 + translation 6; baseline int(30.5) - ascent 15 + offset 2 + 9.
    EXPECT_EQ((std::vector<float>{a.mX, a.mY, a.mWidth, a.mHeight}), (std::vector<float>{22, 26, 8, 20}));
    // The source rectangle is a fraction of the 64 x 32 picture: 2/64, 1/32, 8/64 and 20/32.
    EXPECT_EQ(Fields(a.mSource), (std::vector<float>{0.03125f, 0.03125f, 0.125f, 0.625f}));
    EXPECT_EQ(a.mColor, 0xFF102030u);
    // The -1 kerning for "AB" would have given 30, so this path does not apply it.
    EXPECT_EQ(g.plain[1].mX, 31.0f);  // advance 10 at native size, B's offset 0, translation 6
    EXPECT_FALSE(g.linearWhileDrawing);

    // Everything borrowed is given back.
    EXPECT_EQ(renderer->GetCoordScale().x, 1.5f);
    EXPECT_EQ(Fields(renderer->GetClipRect()), (std::vector<float>{10, 20, 100, 200}));
    EXPECT_EQ(g.GetTranslationX(), 4.0f);
    EXPECT_TRUE(g.GetLinearFilter());
    EXPECT_FALSE(g.GetTintImages());
}

TEST_F(FontDrawing, FilteredTextTakesTheTransformedPathWithTheFontScale) {
    font.SetScale(2.0f, 0.5f);
    // Filtering alone selects the matrix batch here, although the transform is the identity.
    font.SetFiltering(true);
    g.SetLinearFilter(false);
    font.DrawString(&g, 10, 20, TesmiTransform2D::Identity(), L"A", Color::FromRGBA(255, 255, 255, 255));

    ASSERT_EQ(g.transformed.size(), 1u);
    const ImageMatrixBatchItem& a = g.transformed[0];
    // The glyph's 8 x 20 pixels times the font scale (2, 0.5).
    EXPECT_EQ(a.mWidth, 16.0f);
    EXPECT_EQ(a.mHeight, 10.0f);
    // Offset 1 x 2 + pen 10 + half width 8; offset 2 x 0.5 + (20 - ascent 7.5) + half height 5.
    const TesmiVector2 centre = a.mMatrix.TransformPoint(TesmiVector2(0, 0));
    // The matrix places a glyph centred on the origin, so mapping (0, 0) yields its centre on the
    // target.
    EXPECT_EQ(centre.x, 20.0f);
    EXPECT_EQ(centre.y, 18.5f);
    EXPECT_TRUE(g.linearWhileDrawing);
    EXPECT_FALSE(g.GetLinearFilter());
}
