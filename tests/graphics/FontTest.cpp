#include "graphics/Font.h"

#include <gtest/gtest.h>

#include "graphics/FontFileParser.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// A font file with two glyphs of "A" (the first stays), lists longer than
// the character list, a rectangle tuple missing its height and kerning blocks.
std::string FontText(const std::string& eol, bool kerning = true) {
    std::string s = "Define CharList" + eol + "('A', 'B', ''', '\"'," + eol + " 'A')" + eol + eol +
                    "Define WidthList" + eol + "(10, 12,0x5, 3, 99, 77)" + eol +
                    "Define RectList" + eol + "((0,0,8,20), (8,0,9), (20,0,4,4), (30,0,4,4), (1,1,1,1), (2,2,2,2))" +
                    eol + "Define OffsetList" + eol + "((1,2), (0,0), (0,1), (0,0), (0,0))" + eol;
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
        gResourceManager = &manager;
    }
    ~Fonts() override { gResourceManager = nullptr; }
    bool Load(SimpleFont& font, const std::string& text) {
        WriteFile(dir.File("fonts/f.txt"), text);
        return font.Load(dir.File("fonts/f.txt"));
    }
    TempDir dir;
    ResourceManager manager;
};

}  // namespace

TEST_F(Fonts, LoadsGlyphsMetricsAndGlyphImage) {
    WriteFile(dir.File("fonts/_glyphs.tga"), TestSupport::SolidTga(64, 32));
    for (const char* eol : {"\n", "\r\n"}) {
        SimpleFont font;
        font.SetScale(2.0f, 0.5f);
        ASSERT_TRUE(Load(font, FontText(eol, std::string(eol) == "\n"))) << "line end " << int(eol[0]);
        EXPECT_EQ(font.GetImageName(), "glyphs.png");
        EXPECT_EQ(font.GetPointSize(), 12);
        EXPECT_EQ(font.GetAscent(), 7.5f);
        EXPECT_EQ(font.GetAscentPadding(), 1.0f);
        EXPECT_EQ(font.GetLineSpacingOffset(), 1.5f);
        EXPECT_EQ(font.GetHeight(), 11.0f);  // offset 2 + height 20, times 0.5
        EXPECT_EQ(font.GetLineSpacing(), 12.5f);

        const FontGlyph* b = font.FindGlyph(L'B');
        ASSERT_TRUE(b);
        EXPECT_EQ((std::vector<int>{b->mX, b->mY, b->mWidth, b->mHeight}), (std::vector<int>{8, 0, 9, 20}));
        EXPECT_EQ(font.FindGlyph(L'\'')->mAdvance, 5);
        EXPECT_EQ(font.GetOffsetY(L'\''), 0.5f);
        EXPECT_EQ(font.FindGlyph(L'"')->mAdvance, 3);

        EXPECT_EQ(font.StringWidth(L"AB"), 44.0f);  // (10 + 12) x 2; the second "A" is ignored
        EXPECT_EQ(font.StringWidth(L"AzB"), 44.0f);
        EXPECT_EQ(font.CharWidth(L'a'), 0.0f);
        font.SetUpperCase(true);
        EXPECT_EQ(font.CharWidth(L'a'), 20.0f);

        ASSERT_TRUE(font.GetGlyphImage());
        EXPECT_EQ(font.GetGlyphImage()->GetWidth(), 64);
    }
    EXPECT_TRUE(manager.GetImageRes(dir.File("fonts/_glyphs")));
}

TEST_F(Fonts, MalformedFilesFail) {
    const std::string good = FontText("\n");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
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
        FontFileContents contents;
        ParseFontFile(text, contents);
    }
}
