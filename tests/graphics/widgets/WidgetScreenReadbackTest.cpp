#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/RendererFixture.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/WidgetTestDoubles.h"

namespace Tesmi {
namespace {

// A small widget screen drawn by the real renderer and read back: a bevelled
// button and an image button on the root.
class WidgetScreenReadbackTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        manager.SetMouseRects(TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, kSize, kSize));
        bevel.ResizeWithHitRect(8, 8, 40, 20);
        manager.AddWidget(&bevel);
        red = MakeImage(16, 8, std::vector<std::uint32_t>(16 * 8, 0xFFFF0000u));
        picture.mUpImage = red.get();
        picture.ResizeWithHitRect(8, 40, 16, 8);
        manager.AddWidget(&picture);
    }

    std::vector<std::uint32_t> Render() {
        BeginTargetFrame(kClear);
        manager.RenderScreen();
        return EndAndRead();
    }

    static constexpr std::uint32_t kClear = 0xFF0000FFu;

    RecordingListener listener;
    WidgetManager manager{nullptr};
    ButtonWidget bevel{1, &listener};
    ButtonWidget picture{2, &listener};
    std::shared_ptr<Image> red;
};

TEST_F(WidgetScreenReadbackTest, ButtonsShowWhereTheyStand) {
    std::vector<std::uint32_t> pixels = Render();
    EXPECT_TRUE(ColourNear(At(pixels, 28, 18), 0xFFD4D4D4u, 2));  // face
    EXPECT_TRUE(ColourNear(At(pixels, 8, 8), 0xFFFFFFFFu, 2));    // light top-left edge
    EXPECT_TRUE(ColourNear(At(pixels, 47, 27), 0xFF000000u, 2));  // dark bottom-right edge
    EXPECT_TRUE(ColourNear(At(pixels, 16, 44), 0xFFFF0000u, 2));  // image button
    EXPECT_TRUE(ColourNear(At(pixels, 30, 44), kClear, 2));       // beside it: cleared

    // Pressing turns the bevel: the top-left edge goes dark.
    manager.MouseMove(28, 18);
    manager.MouseDown(28, 18, 1);
    pixels = Render();
    EXPECT_TRUE(ColourNear(At(pixels, 8, 8), 0xFF000000u, 2));
    EXPECT_TRUE(ColourNear(At(pixels, 47, 27), 0xFFFFFFFFu, 2));
}

}  // namespace
}  // namespace Tesmi
