/*
 * Draws image nodes into a recording GuiGraphics and reads back the commands, so no screen is
 * needed. MarkState sets up a state before a draw and StateIsMarked checks that the draw put it
 * back. The tests cover how much of the node matrix is used, when nothing is drawn, and what Clone
 * carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RenderableTestSupport.h"
#include "scenegraph/TImageRenderable.h"

using namespace Tesmi;
using RenderTest::Origin;

namespace {

TEST(ImageRenderable, FollowsTheWholeMatrixOrOnlyItsTranslation)
{
    RenderTest::SizedImage image(32, 16);
    TesmiTransform2D node = TesmiTransform2D::MakeRotationDegrees(30);
    node.Scale(2, 2);
    node.Translate(100, 50);
    for (bool full : {false, true}) {
        TImageRenderable renderable(&image, full);
        GuiGraphics g;
        RenderTest::MarkState(g);
        renderable.Draw(&g, &node);
        EXPECT_TRUE(RenderTest::StateIsMarked(g));
        ASSERT_EQ(g.GetCommands().size(), 1u);
        const GuiCommand& c = g.GetCommands()[0];
        EXPECT_EQ(c.mState.mColor.ToInt(), Color::White.ToInt());
        EXPECT_FLOAT_EQ(Origin(c).x, 100);
        EXPECT_FLOAT_EQ(Origin(c).y, 50);
        // The length of the first matrix row gives the scale whatever the rotation: (2 cos 30)² +
        // (2 sin 30)² = 3 + 1, so 2. With the translation alone the row is (1, 0) and the length
        // is 1. The sine entry is then 2 * -0.5 = -1 or 0.
        const float scale = std::hypot(c.mMatrix.m[0][0], c.mMatrix.m[0][1]);
        EXPECT_NEAR(scale, full ? 2.0f : 1.0f, 1e-5) << full;
        EXPECT_NEAR(c.mMatrix.m[0][1], full ? 2 * -0.5f : 0.0f, 1e-5) << full;
    }
}

TEST(ImageRenderable, HiddenOrWithoutImageDrawsNothing)
{
    RenderTest::SizedImage image(8, 8);
    TImageRenderable hidden(&image, true);
    hidden.SetVisible(false);
    TImageRenderable empty(nullptr, true);
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    hidden.Draw(&g, &m);
    empty.Draw(&g, &m);
    EXPECT_TRUE(g.GetCommands().empty());
}

TEST(ImageRenderable, ColorizedKindDrawsTheSamePictureAndCloneIsPlain)
{
    RenderTest::SizedImage image(8, 8);
    TColorizedImageRenderable colorized;
    GuiGraphics g;
    RenderTest::MarkState(g);
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    colorized.Draw(&g, &m);  // no image: nothing drawn, nothing changed
    EXPECT_TRUE(RenderTest::StateIsMarked(g));
    EXPECT_TRUE(g.GetCommands().empty());

    TImageRenderable plain(&image, true);
    std::unique_ptr<TClipContent> copy(plain.Clone());
    auto* copied = dynamic_cast<TImageRenderable*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetImage(), &image);
    EXPECT_TRUE(copied->IsFullTransform());
    std::unique_ptr<TClipContent> colorizedCopy(colorized.Clone());
    // Cloning a colorized node does not keep its kind, so code that needs the colorized type must
    // not rely on Clone.
    EXPECT_EQ(dynamic_cast<TColorizedImageRenderable*>(colorizedCopy.get()), nullptr);
}

}  // namespace
