// The hint visuals: the darkening with its spots (timing, clamping, the mask
// drawn by a real device and read back) and the tutorial pointer's arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/OsData.h"
#include "core/System.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/GlTestWindow.h"
#include "support/TestSupport.h"
#include "support/SystemScope.h"

namespace {

using Tesmi::Highlighting;
using Tesmi::PointerHint;

// Highlighting keeps the spot picture as a static raw pointer, so it has to be set before a test
// and cleared after it. The constructor body runs once the member `spot` exists and the destructor
// body runs before it goes, so the static never points at a dead image.
class SpotImage : public ::testing::Test {
protected:
    SpotImage() { Highlighting::SetSpotImage(&spot); }
    ~SpotImage() override { Highlighting::SetSpotImage(nullptr); }
    RenderTest::SizedImage spot{64, 64};
};

using HighlightingTest = SpotImage;

// Counts the primitives drawn.
class CountingGraphics : public Tesmi::Graphics {
public:
    void DrawImageMatrix(Tesmi::Image*, const Tesmi::TesmiMatrix3*, const Tesmi::ImageDrawParams*) override
    {
        ++draws;
    }
    void DrawImageParams(Tesmi::Image*, float, float, const Tesmi::ImageDrawParams*) override { ++draws; }
    void FillRectMatrix(const Tesmi::TesmiMatrix3*, float, float, std::uint32_t) override { ++draws; }
    int draws = 0;
};

TEST_F(HighlightingTest, SpotsAreClampedAndTheFadeHasALeastTime)
{
    Highlighting highlight;
    highlight.Start(1, 200, 0);
    EXPECT_FLOAT_EQ(highlight.GetFadeTime(), 0.01f);
    struct Case {
        int radius, stored;
    };
    // Radii are held to 32 to 1024: 10 is raised to 32, 5000 is cut to 1024, and 32 and 300 pass
    // unchanged.
    for (const Case& c : {Case{10, 32}, Case{32, 32}, Case{300, 300}, Case{5000, 1024}}) {
        const int index = highlight.AddSpot(7, 9, c.radius);
        // A refused spot gives -1, which as a size_t would index far outside the list, so the loop
        // must stop here first.
        ASSERT_GE(index, 0);
        EXPECT_EQ(highlight.GetSpots()[size_t(index)].radius, c.stored) << c.radius;
    }
    // A second Start drops the spots of the first, so the four added above must be gone.
    highlight.Start(1, 200, 0.5f);
    EXPECT_TRUE(highlight.GetSpots().empty());
    EXPECT_FLOAT_EQ(highlight.GetFadeTime(), 0.5f);
}

TEST_F(HighlightingTest, HoldsThenFadesOutWithinTheFadeTime)
{
    Highlighting highlight;
    highlight.Start(2, 180, 1);
    // 40 steps of 0.05 s make exactly the 2 s hold. The next step is the first of the fade, and
    // with the 19 after it the fade gets 20 steps, its full 1 s.
    for (int i = 0; i < 40; ++i)
        highlight.Update(0.05f);
    EXPECT_EQ(highlight.GetAlpha(), 180) << "full strength through the hold";
    EXPECT_FALSE(highlight.IsFinished());
    highlight.Update(0.05f);
    EXPECT_LT(highlight.GetAlpha(), 180);
    EXPECT_EQ(highlight.GetAlpha(), highlight.GetDrawAlpha());
    for (int i = 0; i < 19; ++i)
        highlight.Update(0.05f);
    EXPECT_TRUE(highlight.IsFinished()) << "at most the fade time after the hold";
    EXPECT_EQ(highlight.GetAlpha(), 0);

    // Hide during the hold starts the fade; on a finished highlight it changes nothing.
    highlight.Start(100, 180, 1);
    // Only 1 s of a 100 s hold has passed, so the darkening can fade below only because of Hide.
    // The two updates after it add up to 1.1 s, just past the fade time of 1 s.
    highlight.Update(1);
    highlight.Hide();
    highlight.Update(0.5f);
    EXPECT_LT(highlight.GetAlpha(), 180);
    highlight.Update(0.6f);
    EXPECT_TRUE(highlight.IsFinished());
    highlight.Hide();
    highlight.Update(1);
    EXPECT_TRUE(highlight.IsFinished());
    EXPECT_EQ(highlight.GetAlpha(), 0);
}

TEST(HighlightingWithoutSpotImage, DoesNothing)
{
    // The width -1 stands for no picture at all and 0 for a picture without width; both must
    // switch the highlight off in the same way.
    for (int width : {-1, 0}) {
        RenderTest::SizedImage empty{0, 64};
        Highlighting::SetSpotImage(width < 0 ? nullptr : &empty);
        Highlighting highlight;
        highlight.Start(0, 200, 1);
        EXPECT_EQ(highlight.AddSpot(10, 10, 40), -1);
        EXPECT_TRUE(highlight.GetSpots().empty());
        // 5 s is well past the hold of 0 and the fade of 1 s, yet the alpha stays at 200: without
        // a usable picture the time does not run.
        highlight.Update(5);
        EXPECT_EQ(highlight.GetAlpha(), 200);
        EXPECT_FALSE(highlight.IsActive());
        CountingGraphics g;
        highlight.Draw(&g, nullptr);
        EXPECT_EQ(g.draws, 0);
    }
    // The last pass left the static pointer on an image local to the loop, so it is cleared before
    // another test can use it.
    Highlighting::SetSpotImage(nullptr);
}

class DrawRegistry : public Tesmi::System {
public:
    void CreatePlatformObjects() override {}
    // A public reference to the base's renderer slot, through which the test puts in its own
    // device; CreatePlatformObjects is empty so that it makes none.
    std::shared_ptr<Tesmi::Renderer>& renderer = mRenderer;
};

TEST(HighlightingDraw, TheMaskIsDarkAwayFromASpotAndClearAtItsCentre)
{
    constexpr int kWidth = 1024, kHeight = 768;
    GlTestWindow window(64, 64);
    ASSERT_TRUE(window.IsOpen());
    auto registry = std::make_shared<DrawRegistry>();
    auto renderer = std::make_shared<Tesmi::D3D9Renderer>();
    registry->renderer = renderer;
    TestSupport::SystemScope scope(registry);
    Tesmi::OsWinData data(window.Handle());
    ASSERT_TRUE(renderer->Init(&data, 64, 64));

    // A spot picture black in a disc of radius 24 around its centre, white elsewhere.
    std::vector<std::uint32_t> pixels(64 * 64);
    // The middle of pixels 0 to 63 is 31.5, which keeps the disc symmetric. In row 31, x = 8 is
    // about 23.5 away and black, while x = 7 is about 24.5 away and white.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[size_t(y * 64 + x)] = std::hypot(x - 31.5, y - 31.5) < 24 ? 0xFF000000u : 0xFFFFFFFFu;
    const std::shared_ptr<Tesmi::Image> spot = renderer->CreateImage();
    ASSERT_TRUE(spot->CreateFromPixels(64, 64, pixels.data()));
    Highlighting::SetSpotImage(spot.get());

    Highlighting highlight;
    // No Update follows, so the highlight is drawn within its hold at the full alpha of 255.
    highlight.Start(10, 255, 1);
    ASSERT_EQ(highlight.AddSpot(400, 300, 256), 0);
    ASSERT_TRUE(highlight.GetMask());

    const std::shared_ptr<Tesmi::Image> target = renderer->CreateImage();
    ASSERT_TRUE(target->CreateRenderTarget(kWidth, kHeight, 0));
    renderer->SetRenderTarget(target.get());
    // The device was set up for a 64 by 64 window, so the viewport has to be widened to the whole
    // render target.
    renderer->SetViewport(0, 0, kWidth, kHeight);
    renderer->ClearClipRect();
    // On a white background, dark pixels can come only from the darkening, and bright ones show
    // where it lets the background through.
    renderer->SetClearColor(0xFFFFFFFFu);
    ASSERT_TRUE(renderer->BeginFrame());
    {
        Tesmi::Graphics g;
        highlight.Draw(&g, nullptr);
        // Flushed inside the frame, while the target is still set, so that primitives still held
        // back reach the picture that is read below.
        Tesmi::GetGuiGraphics(&g)->Flush();
    }
    EXPECT_TRUE(renderer->EndFrame());
    renderer->SetRenderTarget(nullptr);
    std::vector<std::uint32_t> read(size_t(kWidth) * kHeight);
    ASSERT_TRUE(target->ReadPixels(0, 0, kWidth, kHeight, read.data()));
    // Rows are stored one after another, so (400, 300) is entry 300 * 1024 + 400 = 307600. Red is
    // bits 16 to 23, and one channel is enough because the colours used are greys.
    const auto red = [&read](int x, int y) { return int((read[size_t(y) * kWidth + size_t(x)] >> 16) & 0xFF); };
    EXPECT_LT(red(900, 700), 20) << "dark away from the spot";
    EXPECT_LT(red(50, 50), 20);
    EXPECT_GT(red(400, 300), 235) << "clear at the spot's centre";
    EXPECT_GT(red(400 + 40, 300), 200);

    Highlighting::SetSpotImage(nullptr);
    renderer->ReleaseDevice();
}

TEST(PointerHintTest, TheArrowStandsBeforeTheTargetAndBobs)
{
    PointerHint pointer;
    struct Case {
        float x, y, tx, ty, time;
        float ax, ay;
    };
    // The arrow stands 48 px short of the target on the line from the position: for (0, 0) to
    // (300, 0) that is x = 252. The bob moves it to 268 at 0.5 s, 236 at 1.5 s and 268 again at
    // 2.5 s.
    const Case cases[] = {
        // A target on the position points along x.
        {100, 100, 100, 100, 0, 100 - 48, 100},
        {0, 0, 300, 0, 0, 300 - 48, 0},
        {0, 0, 0, 400, 0, 0, 400 - 48},
        // Half a second into the bob the arrow is 16 px nearer the target.
        {0, 0, 300, 0, 0.5f, 300 - 48 + 16, 0},
        {0, 0, 300, 0, 1.5f, 300 - 48 - 16, 0},
        {0, 0, 300, 0, 2.5f, 300 - 48 + 16, 0},
    };
    for (const Case& c : cases) {
        pointer.Show(c.x, c.y, c.tx, c.ty, 5, false);
        // The time is set directly instead of through Update, so that the arrow is checked at an
        // exact point of the bob.
        pointer.mTime = c.time;
        const Tesmi::TesmiTransform2D t = pointer.GetArrowTransform();
        const Tesmi::TesmiVector2 at = t.TransformPoint(Tesmi::TesmiVector2(0, 0));
        EXPECT_NEAR(at.x, c.ax, 0.1) << c.tx << "," << c.ty << " at " << c.time;
        EXPECT_NEAR(at.y, c.ay, 0.1) << c.tx << "," << c.ty << " at " << c.time;
    }
}

TEST(PointerHintTest, ShownForFiveSecondsItIsVisibleForSixPointSix)
{
    PointerHint pointer;
    pointer.Show(0, 0, 10, 10, 5, true);
    float visible = 0;
    // The limit of 20 s ends the loop if the pointer never hides. The tolerance below allows three
    // steps of 0.01 s.
    while (pointer.IsShowing() && visible < 20) {
        pointer.Update(0.01f);
        visible += 0.01f;
    }
    EXPECT_NEAR(visible, 6.6f, 0.03f);
}

// The frame and the mouse picture are drawn only for the three picture
// indexes; the arrow always.
TEST(PointerHintTest, AMousePictureIndexOutsideTheThreeDrawsNoPicture)
{
    RenderTest::ResourceScope resources;
    resources.WriteImage("pic", 8, 8);
    TestSupport::WriteFile(resources.Folder().File("list.xml"),
                           "<ResourceManifest><Resources id=\"Pointer\"><SetDefaults path=\"" +
                               resources.Folder().Path() +
                               "\"/><Image id=\"ARROW\" path=\"pic\"/><Image id=\"FRAME\" path=\"pic\"/>"
                               "<Image id=\"MOUSE\" path=\"pic\"/></Resources></ResourceManifest>");
    ASSERT_TRUE(resources.Resources().LoadResourceManifest(resources.Folder().File("list.xml")));
    ASSERT_TRUE(resources.Resources().LoadGroup("Pointer"));
    PointerHint::sArrowImageId = "ARROW";
    PointerHint::sFrameImageId = "FRAME";
    for (std::string& id : PointerHint::sMouseImageIds)
        id = "MOUSE";
    PointerHint pointer;
    PointerHint::ResetImageIds();
    pointer.Show(100, 100, 300, 100, 5, true);
    pointer.Update(1);
    for (int index : {-1, 0, 1, 2, 3, 7, -5}) {
        pointer.mMouseImage = index;
        CountingGraphics g;
        pointer.Draw(&g);
        // Three draws are the arrow, the frame and the mouse picture; one is the arrow alone. The
        // indexes -1 and 3 test both edges of the range.
        EXPECT_EQ(g.draws, index >= 0 && index <= 2 ? 3 : 1) << index;
    }
}

}  // namespace
