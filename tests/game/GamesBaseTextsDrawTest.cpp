// The message panel and the description bubble drawn by a real device into a
// render target of the game's size and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/OsData.h"
#include "core/System.h"
#include "core/WinZoomManager.h"
#include "game/GameScreenFixture.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/GlTestWindow.h"
#include "support/SystemScope.h"

namespace {

// Builds a window, renderer and zoom manager by hand, registers them for the length of the test,
// then has one screen show a description and a message before it draws its overlays. The frame
// goes into an image, and single pixels of that image are compared with the expected grey, red or
// dark values. The order matters: the registry must be in scope before the renderer starts, and
// the frame must end before the pixels are read.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// Gives the test writable access to the renderer and zoom manager slots of the base class. The
// empty override leaves both slots to be filled by the test.
class DrawRegistry : public Tesmi::System {
public:
    void CreatePlatformObjects() override {}
    std::shared_ptr<Tesmi::Renderer>& renderer = mRenderer;
    std::shared_ptr<Tesmi::IZoomManager>& zoom = mZoomManager;
};

// Each channel of the opaque pixel within 6 of the grey level.
::testing::AssertionResult GreyNear(std::uint32_t pixel, int level)
{
    // Shifts 0, 8 and 16 cover blue, green and red; alpha is not compared. For level 90 a channel
    // passes from 84 to 96.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((pixel >> shift) & 0xFF) - level) > 6)
            return ::testing::AssertionFailure() << std::hex << "0x" << pixel << std::dec << " is not grey " << level;
    }
    return ::testing::AssertionSuccess();
}

using Tesmi::GamesBase;

class TextsDrawTest : public GameTest::GameScreenTest {};

TEST_F(TextsDrawTest, TheMessagePanelDimsAndShowsItsPortraitOverTheDescriptionBubble)
{
    GlTestWindow window(64, 64);
    ASSERT_TRUE(window.IsOpen());
    auto registry = std::make_shared<DrawRegistry>();
    auto renderer = std::make_shared<Tesmi::D3D9Renderer>();
    auto zoom = std::make_shared<Tesmi::WinZoomManager>();
    registry->renderer = renderer;
    registry->zoom = zoom;
    TestSupport::SystemScope scope(registry);
    Tesmi::OsWinData data(window.Handle());
    ASSERT_TRUE(renderer->Init(&data, 64, 64));
    // Equal source and target sizes let game coordinates serve directly as pixel positions in the
    // checks below.
    zoom->SetSourceSize(kWidth, kHeight);
    zoom->SetTargetSize(kWidth, kHeight, false);
    zoom->Init();

    RenderTest::FixedFont font;
    // This static points to a local font, so it is cleared again at the end of the test.
    Tesmi::Hint::sFont = &font;
    const std::shared_ptr<Tesmi::Image> portrait = renderer->CreateImage();
    ASSERT_TRUE(portrait->CreateFromPixels(200, 300, std::vector<std::uint32_t>(200 * 300, kRed).data()));
    GamesBase::SetMessagePortrait(portrait.get());
    GamesBase::SetHintBubbleAnchor(0, 50);
    GamesBase::SetDescriptionWrapWidth(600);

    GameTest::RecordingApp app;
    app.SetText("DESC", L"A short description");
    app.SetText("MSG", L"A message for the player");
    auto screen = MakeScreen(&app);
    // No update runs between showing and drawing, so both texts must be fully visible at once with
    // a 0 here.
    screen->ShowDescriptionText("DESC", 0);
    screen->ShowMessage("MSG", 0);
    const auto& rect = screen->GetDescriptionRect();

    const std::shared_ptr<Tesmi::Image> target = renderer->CreateImage();
    ASSERT_TRUE(target->CreateRenderTarget(kWidth, kHeight, 0));
    renderer->SetRenderTarget(target.get());
    renderer->SetViewport(0, 0, kWidth, kHeight);
    renderer->ClearClipRect();
    // A white background makes the dimming measurable, since untouched pixels would stay at 255.
    renderer->SetClearColor(kWhite);
    ASSERT_TRUE(renderer->BeginFrame());
    Tesmi::Graphics g;
    screen->DrawOverlays(&g);
    // Whatever the GUI graphics still holds must be drawn while the frame is open and the image is
    // the target.
    Tesmi::GetGuiGraphics(&g)->Flush();
    EXPECT_TRUE(renderer->EndFrame());
    renderer->SetRenderTarget(nullptr);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    ASSERT_TRUE(target->ReadPixels(0, 0, kWidth, kHeight, pixels.data()));
    // Coordinates are truncated to whole pixels and rows are kWidth long. Alpha is forced to full
    // so that a pixel can be compared with kRed directly.
    const auto at = [&pixels](float x, float y) {
        return pixels[std::size_t(y) * kWidth + std::size_t(x)] | 0xFF000000u;
    };

    // White dimmed by black at 0.65 of full alpha: 255 - 165 = 90.
    EXPECT_TRUE(GreyNear(at(20, 740), 90)) << "dimming";
    EXPECT_TRUE(GreyNear(at(1000, 300), 90)) << "dimming";
    // The portrait, left and bottom, above the dimming.
    EXPECT_EQ(at(105, 418), kRed);
    // Together with (105, 418) this samples just inside two opposite corners of the 200 by 300
    // portrait: the points are 190 by 290 apart.
    EXPECT_EQ(at(295, 708), kRed);
    EXPECT_TRUE(GreyNear(at(95, 418), 90)) << "left of the portrait";
    EXPECT_TRUE(GreyNear(at(105, 716), 90)) << "below the portrait";
    // The description bubble's dark fill across the middle of its rectangle, dimmed too.
    const float middleY = rect.y + rect.height * 0.5f;
    // Only the lowest byte, blue, is tested; below 60 is clearly darker than the dimmed background
    // at 90.
    EXPECT_LT(at(512, middleY) & 0xFF, 60u) << "the bubble at " << middleY;
    EXPECT_TRUE(GreyNear(at(512, rect.y - 30), 90)) << "above the bubble";
    EXPECT_TRUE(GreyNear(at(512, rect.y + rect.height + 40), 90)) << "below the bubble";

    renderer->ReleaseDevice();
    Tesmi::Hint::sFont = nullptr;
}

}  // namespace
