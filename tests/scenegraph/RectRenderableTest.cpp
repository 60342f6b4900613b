/*
 * Draws filled rectangles and image frames into a recording GuiGraphics and checks the commands'
 * order, place and colour. A frame draws its fill first, then four edges cut from the border
 * image, then four corners. The fill's alpha combines clip colour, fill colour and an optional
 * fader that clones share. The last test checks which context a clip tree records into.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "RenderableTestSupport.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TRectRenderable.h"

using namespace Tesmi;
using RenderTest::Origin;

namespace {

// Gives a fader already at the wanted value, so no updates are needed to reach it.
boost::shared_ptr<TFader> FaderAt(float fade)
{
    boost::shared_ptr<TFader> fader(new TFader());
    fader->SetFade(fade);
    return fader;
}

TEST(RectRenderable, FillColourIsClipColourTimesFillFadedByTheFader)
{
    struct Case {
        float fade;  // below 0: no fader
        int commands;
        // Alpha without a fader is 85. A fade of 0.5 gives about 42.5, cut down to 42. At 0.04 a
        // little over 3 would remain, yet no fill is recorded.
        int alpha;
    } const cases[] = {{-1, 1, 85}, {0.5f, 1, 42}, {0.04f, 0, 0}};
    for (const Case& c : cases) {
        TRectRenderable rect;
        // A negative fade leaves the default rectangle, which has no fader; that must count as
        // fully shown, not as faded out.
        if (c.fade >= 0)
            rect = TRectRenderable(1, 1, FaderAt(c.fade));
        rect.SetColor(Color(255, 255, 255, 128));
        GuiGraphics g;
        RenderTest::MarkState(g);
        const TesmiTransform2D m = TesmiTransform2D::MakeTranslation(30, 40);
        rect.Draw(&g, &m);
        // Checked before the empty case is skipped, because the state must also be intact when
        // nothing was drawn.
        EXPECT_TRUE(RenderTest::StateIsMarked(g)) << c.fade;
        ASSERT_EQ(static_cast<int>(g.GetCommands().size()), c.commands) << c.fade;
        if (c.commands == 0)
            continue;
        const GuiCommand& fill = g.GetCommands()[0];
        EXPECT_EQ(fill.mKind, GuiCommand::kFill);
        EXPECT_EQ(fill.mColor, Color(0, 0, 0, c.alpha).ToInt()) << c.fade;
        EXPECT_EQ(fill.mState.mBlendSrc, 4);
        EXPECT_EQ(fill.mState.mBlendDst, 5);
    }
}

TEST(RectRenderable, FillsItsSizeCentredOnTheNodeUnlessHidden)
{
    TRectRenderable rect(60, 20);
    rect.SetFillColor(Color(10, 20, 30, 255));
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::MakeTranslation(100, 50);
    rect.Draw(&g, &m);
    ASSERT_EQ(g.GetCommands().size(), 1u);
    // The rectangle keeps its size in the command and its place in the matrix: 60 by 20, with the
    // origin at the node's 100, 50.
    EXPECT_FLOAT_EQ(g.GetCommands()[0].mX2, 60);
    EXPECT_FLOAT_EQ(g.GetCommands()[0].mY2, 20);
    EXPECT_FLOAT_EQ(Origin(g.GetCommands()[0]).x, 100);
    EXPECT_FLOAT_EQ(Origin(g.GetCommands()[0]).y, 50);

    rect.SetVisible(false);
    // Commands pile up over draws, so the first fill has to go before an empty list can prove
    // anything.
    g.ClearCommands();
    rect.Draw(&g, &m);
    EXPECT_TRUE(g.GetCommands().empty());
}

TEST(RectRenderable, CloneSharesTheFaderAndGetFaderMakesOneOnce)
{
    TRectRenderable rect(5, 6);
    // The rectangle was made without a fader; the first call creates one and later calls return
    // the same. Since clones hold that pointer too, fading one of them fades the others.
    const boost::shared_ptr<TFader> fader = rect.GetFader();
    ASSERT_TRUE(fader);
    EXPECT_EQ(rect.GetFader(), fader);
    std::unique_ptr<TClipContent> copy(rect.Clone());
    auto* copied = dynamic_cast<TRectRenderable*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetFader(), fader);
    EXPECT_FLOAT_EQ(copied->GetWidth(), 5);

    // The shared copy is the same copy; a derived kind stays its own kind.
    const auto shared = boost::dynamic_pointer_cast<TRectRenderable>(rect.CloneShared());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetFader(), fader);
    EXPECT_FLOAT_EQ(shared->GetHeight(), 6);
    // A frame is also a rectangle, so a copy made by the base class would lose its images. The
    // cast fails if CloneShared stops producing the derived kind.
    const TFrameRenderable frame;
    EXPECT_TRUE(boost::dynamic_pointer_cast<TFrameRenderable>(frame.CloneShared()));
}

class FrameRenderableTest : public ::testing::Test {
protected:
    // Must stay the first member: the two image names below are initialised by calling it, and
    // members are initialised in order of declaration.
    RenderTest::ResourceScope mScope;
    std::string mBorder = mScope.WriteImage("border", 32, 8);
    std::string mCorner = mScope.WriteImage("corner", 4, 4);
};

TEST_F(FrameRenderableTest, EdgesStretchTheMiddleOfTheBorderAndCornersSitOnTheCorners)
{
    TFrameRenderable frame(200, 100, mBorder, mCorner);
    ASSERT_NE(frame.GetBorderImage(), nullptr);
    ASSERT_NE(frame.GetCornerImage(), nullptr);
    GuiGraphics g;
    RenderTest::MarkState(g);
    const TesmiTransform2D m = TesmiTransform2D::MakeTranslation(300, 200);
    frame.Draw(&g, &m);
    EXPECT_TRUE(RenderTest::StateIsMarked(g));

    const auto& commands = g.GetCommands();
    ASSERT_EQ(commands.size(), 9u);  // fill, four edges, four corners
    EXPECT_EQ(commands[0].mKind, GuiCommand::kFill);
    // Left, right, top, bottom: the strip (8, 0, 16, 8) stretched along the edge.
    const struct {
        // The frame is 200 by 100 around (300, 200), so its sides lie at x 200 and 400 and at y
        // 150 and 250. The strip is 16 long: 100 / 16 = 6.25 for the upright edges and 200 / 16 =
        // 12.5 for the level ones.
        float x, y, length;
    } edges[] = {{200, 200, 6.25f}, {400, 200, 6.25f}, {300, 150, 12.5f}, {300, 250, 12.5f}};
    for (int i = 0; i < 4; ++i) {
        // Command 0 is the fill, so the edges are 1 to 4 and the corners 5 to 8. Corners come last
        // and so cover the ends of the edges.
        const GuiCommand& edge = commands[1 + i];
        EXPECT_EQ(edge.mImage, frame.GetBorderImage());
        EXPECT_FLOAT_EQ(edge.mParams.mSource.mX, 8);
        EXPECT_FLOAT_EQ(edge.mParams.mSource.mWidth, 16);
        EXPECT_FLOAT_EQ(edge.mParams.mSource.mHeight, 8);
        EXPECT_NEAR(Origin(edge).x, edges[i].x, 1e-3) << i;
        EXPECT_NEAR(Origin(edge).y, edges[i].y, 1e-3) << i;
        // The row's length is the stretch along the strip even where the edge is turned, which a
        // single matrix entry would not show.
        const float stretch = std::hypot(edge.mMatrix.m[0][0], edge.mMatrix.m[0][1]);
        EXPECT_NEAR(stretch, edges[i].length, 1e-4) << i;
        EXPECT_TRUE(edge.mState.mLinearFilter);
        EXPECT_FALSE(edge.mState.mTintImages);
    }
    // Top right, bottom right, bottom left, top left.
    const float corners[4][2] = {{400, 150}, {400, 250}, {200, 250}, {200, 150}};
    for (int i = 0; i < 4; ++i) {
        const GuiCommand& corner = commands[5 + i];
        EXPECT_EQ(corner.mImage, frame.GetCornerImage());
        EXPECT_NEAR(Origin(corner).x, corners[i][0], 1e-3) << i;
        EXPECT_NEAR(Origin(corner).y, corners[i][1], 1e-3) << i;
    }
}

TEST_F(FrameRenderableTest, FadeReachesOnlyTheFill)
{
    TFrameRenderable frame(200, 100, mBorder, mCorner);
    frame.SetFillColor(Color(0, 0, 0, 200));
    frame.SetColor(Color(255, 255, 255, 255));
    // Halves the fill's alpha from 200 to 100, as the clip colour is fully opaque. The eight image
    // commands must keep alpha 255, so fading a frame leaves its border visible.
    frame.GetFader()->SetFade(0.5f);
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    frame.Draw(&g, &m);
    ASSERT_EQ(g.GetCommands().size(), 9u);
    EXPECT_EQ(g.GetCommands()[0].mColor, Color(0, 0, 0, 100).ToInt());
    for (std::size_t i = 1; i < 9; ++i)
        EXPECT_EQ(g.GetCommands()[i].mState.mColor.mAlpha, 255) << i;
}

TEST(FrameRenderable, WithoutImagesOnlyTheFillIsDrawn)
{
    TFrameRenderable frame;
    frame.SetColor(Color(255, 255, 255, 255));
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    frame.Draw(&g, &m);
    ASSERT_EQ(g.GetCommands().size(), 1u);
    EXPECT_EQ(g.GetCommands()[0].mKind, GuiCommand::kFill);
}

}  // namespace

namespace {

// With GuiDraw off, both fills go to the context passed to Draw. With it on for the parent, the
// child's fill moves to the shared context as well, although the flag was not set on the child.
TEST(ClipGuiDraw, GuiDrawnClipsRecordIntoTheSharedRecordingContext)
{
    const boost::shared_ptr<Clip> clip = MakeClipNoScene("overlay");
    clip->SetContent(boost::shared_ptr<TClipContent>(new TRectRenderable(10, 10)));
    const boost::shared_ptr<Clip> child = clip->AddNewChild(boost::shared_ptr<TClipContent>(new TRectRenderable(4, 4)), "c");
    GuiGraphics g;
    GuiGraphics* shared = GetGuiGraphics(&g);
    // The shared context can hold commands from earlier drawing, so it is emptied before counting
    // and again at the end to leave nothing for other tests.
    shared->ClearCommands();
    clip->Draw(&g);
    EXPECT_EQ(g.GetCommands().size(), 2u);
    EXPECT_TRUE(shared->GetCommands().empty());

    g.ClearCommands();
    clip->SetGuiDraw(true);
    clip->Draw(&g);
    EXPECT_TRUE(g.GetCommands().empty());
    EXPECT_EQ(shared->GetCommands().size(), 2u);
    shared->ClearCommands();
}

}  // namespace
