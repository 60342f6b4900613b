// Scene-graph renderables drawn through a clip into a real target.
#include "RendererFixture.h"

#include <boost/shared_ptr.hpp>

#include "graphics/Graphics.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRectRenderable.h"
#include "graphics/OpaqueColors.h"

using namespace Tesmi;

namespace {

using namespace OpaqueColors;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SceneRenderablePixels : public RendererFixture {};

TEST_F(SceneRenderablePixels, RectangleFillsItsSizeCentredOnTheClip)
{
    const boost::shared_ptr<Clip> clip = MakeClipNoScene("rect");
    boost::shared_ptr<TRectRenderable> rect(new TRectRenderable(20, 10));
    rect->SetFillColor(Color(255, 0, 0, 255));
    clip->SetContent(rect);
    clip->SetTranslation(32, 32);
    BeginTargetFrame();
    Graphics g;
    clip->Draw(&g);
    const auto px = EndAndRead();
    // Centred on (32, 32), 20 x 10 covers x 22 to 41 and y 27 to 36. The red probes are its first
    // and last pixels, the black ones lie just past the left and bottom edges.
    EXPECT_EQ(At(px, 22, 27), kRed);
    EXPECT_EQ(At(px, 41, 36), kRed);
    EXPECT_EQ(At(px, 21, 32), kBlack);
    EXPECT_EQ(At(px, 32, 37), kBlack);
}

TEST_F(SceneRenderablePixels, ImageFollowsTheClipAndFadesThroughItsFader)
{
    // The renderable is given a bare pointer, so this local keeps the image alive through both
    // draws.
    auto picture = MakeImage(4, 1, {kRed, kGreen, kBlue, kWhite});
    const boost::shared_ptr<Clip> clip = MakeClipNoScene("image");
    boost::shared_ptr<TImageExRenderable> image(new TImageExRenderable(picture.get()));
    // Without filtering each texel becomes a solid block, which the exact colour checks below rely
    // on.
    image->SetFiltering(false);
    clip->SetContent(image);
    clip->SetScale(8, 8);
    clip->SetTranslation(32, 16);

    BeginTargetFrame();
    Graphics g;
    clip->Draw(&g);
    // Set between the two draws of one frame, so the first copy stays at full strength and only
    // the lower one is faded.
    image->GetFader()->SetFade(0.5f);
    clip->DrawAt(&g, 0, 32);
    const auto px = EndAndRead();
    // A 32 x 8 quad centred on (32, 16): one 8 x 8 block per texel.
    EXPECT_EQ(At(px, 20, 16), kRed);
    // The blocks start at x = 16, 24, 32 and 40, so each probe is well inside its block and x = 15
    // is just outside the quad.
    EXPECT_EQ(At(px, 28, 16), kGreen);
    EXPECT_EQ(At(px, 36, 16), kBlue);
    EXPECT_EQ(At(px, 44, 16), kWhite);
    EXPECT_EQ(At(px, 15, 16), kBlack);
    // Half faded over black, 32 pixels lower (the target's own alpha aside).
    EXPECT_TRUE(ColourNear(At(px, 20, 48) | 0xFF000000u, 0xFF7F0000u, 2));
    // Half of 255 is 127.5, which may round to 0x7F or 0x80, hence the tolerance.
    EXPECT_TRUE(ColourNear(At(px, 44, 48) | 0xFF000000u, 0xFF7F7F7Fu, 2));
}

}  // namespace
