#pragma once
// Pictures and a font of fixed sizes, and the recording drawing context, for
// checking what renderables draw and which drawing state they leave behind.
#include <string>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/System.h"
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "scenegraph/TClipContent.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

namespace RenderTest {

// An image of a given size that draws nowhere.
class SizedImage : public TestSupport::FakeImage {
public:
    SizedImage(int width, int height, bool canRepeat = false) : mCanRepeat(canRepeat)
    {
        mWidth = width;
        mHeight = height;
    }
    bool CanRepeat() const override { return mCanRepeat; }

private:
    bool mCanRepeat;
};

// Ascent 12, padding 2, height 16, line spacing 20; every character 10 wide.
class FixedFont : public Tesmi::Font {
public:
    FixedFont()
    {
        mAscent = 12;
        mAscentPadding = 2;
        mHeight = 16;
        mLineSpacingOffset = 4;
    }
    bool Load(const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) const override { return 10.0f * static_cast<float>(text.size()); }
};

// A recording context whose state differs from every default, so that a
// renderable that leaves something changed is caught.
inline void MarkState(Tesmi::GuiGraphics& g, Tesmi::Font* font = nullptr)
{
    g.SetColor(Tesmi::Color(1, 2, 3, 4));
    g.SetBlendFunc(2, 3);
    g.SetTintImages(false);
    g.SetLinearFilter(false);
    g.SetExtraFlag(7);
    g.SetAlphaBlend(false);
    g.SetAddressMode(3);
    g.SetFont(font);
}

// True when the state is still the one MarkState set.
inline ::testing::AssertionResult StateIsMarked(const Tesmi::GuiGraphics& g, Tesmi::Font* font = nullptr)
{
    int src = 0, dst = 0;
    g.GetBlendFunc(src, dst);
    const Tesmi::Color& c = g.GetColor();
    if (c.mRed != 1 || c.mGreen != 2 || c.mBlue != 3 || c.mAlpha != 4)
        return ::testing::AssertionFailure() << "colour changed";
    if (src != 2 || dst != 3)
        return ::testing::AssertionFailure() << "blend factors changed";
    if (g.GetTintImages() || g.GetLinearFilter() || g.GetExtraFlag() != 7 || g.GetAlphaBlend() ||
        g.GetAddressMode() != 3 || g.GetFont() != font)
        return ::testing::AssertionFailure() << "a switch changed";
    return ::testing::AssertionSuccess();
}

// Draws the content at the matrix into a context marked by MarkState, checks
// that the drawing left the marked state behind, and returns what it recorded.
inline std::vector<Tesmi::GuiCommand> DrawMarked(Tesmi::TClipContent& content,
                                                 const Tesmi::TesmiTransform2D& m = Tesmi::TesmiTransform2D::Identity())
{
    Tesmi::GuiGraphics g;
    MarkState(g);
    content.Draw(&g, &m);
    EXPECT_TRUE(StateIsMarked(g));
    return g.GetCommands();
}

// The translation a recorded command was drawn at.
inline Tesmi::TesmiVector2 Origin(const Tesmi::GuiCommand& c)
{
    return {c.mMatrix.m[2][0], c.mMatrix.m[2][1]};
}

// A registry of the test's own whose resource manager loads pictures
// without a device, in place of the program's for the scope.
class ResourceScope {
public:
    ResourceScope() : mRegistry(std::make_shared<Registry>()), mScope(mRegistry)
    {
        Resources().SetImageFactory([] { return std::make_shared<TestSupport::FakeImage>(); });
    }

    Tesmi::ResourceManager& Resources() { return *mRegistry->Resources(); }
    // A picture file of that size in the scope's folder; its path.
    std::string WriteImage(const std::string& name, int width, int height)
    {
        const std::string path = mFolder.File(name + ".tga");
        TestSupport::WriteFile(path, TestSupport::SolidTga(width, height));
        return path;
    }
    // A bitmap font file of two glyphs (with its glyph picture) in the
    // scope's folder; its file name.
    std::string WriteFont(const std::string& name)
    {
        WriteImage("_glyphs", 16, 16);
        TestSupport::WriteFile(mFolder.File(name),
                               "Define CharList\n('A', 'B')\n\nDefine WidthList\n(10, 12)\n"
                               "Define RectList\n((2,1,8,20), (8,0,9,4))\nDefine OffsetList\n((1,2), (0,0))\n"
                               "CreateLayer               Main;\nLayerSetImage Main 'glyphs.png';\n"
                               "LayerSetAscent Main 15;\nLayerSetAscentPadding Main 2;\nLineSpacingOffset Main 3;\n"
                               "LayerSetPointSize Main 12;\n");
        return name;
    }
    const TestSupport::TempDir& Folder() const { return mFolder; }

private:
    class Registry : public Tesmi::System {
    public:
        Registry() { mResourceManager = std::make_shared<Tesmi::ResourceManager>(); }
        void CreatePlatformObjects() override {}
        const std::shared_ptr<Tesmi::ResourceManager>& Resources() const { return mResourceManager; }
    };

    TestSupport::TempDir mFolder;
    std::shared_ptr<Registry> mRegistry;
    TestSupport::SystemScope mScope;
};

}  // namespace RenderTest
