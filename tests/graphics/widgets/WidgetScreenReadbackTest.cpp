#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/RendererFixture.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/WidgetTestDoubles.h"
#include "resources/ResourceManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

namespace Tesmi {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kClear = 0xFF0000FFu;

// The demo content's 20-point font, found from the tests' data folder.
std::string DemoFontPath() { return TestSupport::DemoDataFolder() + "/fonts/DemoSans20.txt"; }

// A small widget screen drawn by the real renderer and read back: a bevelled
// button labelled in white with the demo font, and an image button.
class WidgetScreenReadbackTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        ASSERT_TRUE(font.Load(DemoFontPath()));
        manager.SetMouseRects(TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, kSize, kSize));
        bevel.ResizeWithHitRect(4, 4, 56, 28);
        bevel.SetFont(&font);
        bevel.mLabel = L"OK";
        bevel.SetColor(ButtonWidget::COLOR_LABEL, Color(255, 255, 255));
        manager.AddWidget(&bevel);
        red = MakeImage(16, 8, std::vector<std::uint32_t>(16 * 8, 0xFFFF0000u));
        picture.mUpImage = red.get();
        picture.ResizeWithHitRect(8, 44, 16, 8);
        manager.AddWidget(&picture);
    }

    std::vector<std::uint32_t> Render() {
        BeginTargetFrame(kClear);
        manager.RenderScreen();
        return EndAndRead();
    }

    ResourceManager resources;
    TestSupport::ResourceManagerScope global{&resources};
    SimpleFont font;
    RecordingListener listener;
    WidgetManager manager{nullptr};
    ButtonWidget bevel{1, &listener};
    ButtonWidget picture{2, &listener};
    std::shared_ptr<Image> red;
};

TEST_F(WidgetScreenReadbackTest, ButtonsAndLabelShowWhereTheyStand) {
    std::vector<std::uint32_t> pixels = Render();
    EXPECT_TRUE(ColourNear(At(pixels, 8, 28), 0xFFD4D4D4u, 2));  // face
    EXPECT_TRUE(ColourNear(At(pixels, 4, 4), kWhite, 2));        // light top-left edge
    EXPECT_TRUE(ColourNear(At(pixels, 59, 31), kBlack, 2));      // dark bottom-right edge
    EXPECT_TRUE(ColourNear(At(pixels, 16, 48), 0xFFFF0000u, 2)); // image button
    EXPECT_TRUE(ColourNear(At(pixels, 30, 48), kClear, 2));      // beside it: cleared

    // The label's white pixels lie inside the face, centred on the button.
    int minX = kSize, maxX = -1, count = 0;
    for (int y = 6; y < 30; ++y)
        for (int x = 6; x < 58; ++x)
            if (ColourNear(At(pixels, x, y), kWhite, 40)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                ++count;
            }
    EXPECT_GT(count, 20);
    EXPECT_NEAR((minX + maxX) / 2.0, 4 + 28, 3);

    // Pressing turns the bevel: the top-left edge goes dark.
    manager.MouseMove(8, 28);
    manager.MouseDown(8, 28, 1);
    pixels = Render();
    EXPECT_TRUE(ColourNear(At(pixels, 4, 4), kBlack, 2));
    EXPECT_TRUE(ColourNear(At(pixels, 59, 31), kWhite, 2));
}

}  // namespace
}  // namespace Tesmi
