/*
 * These tests tie a widget to the scene graph through two kinds of clip content. A transform given
 * to the content, directly or through its clip, places the widget with its centre on that point,
 * and the controller also draws the widget. The tests then follow the nodes through cloning and
 * through a save and load, which does not bring the widget back.
 */
#include <gtest/gtest.h>

#include <memory>

#include <boost/shared_ptr.hpp>

#include "SaveTestSupport.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/Widget.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TWidgetUpdatable.h"

using namespace Tesmi;

namespace {

// The size of 100 by 40 gives the half sizes 50 and 20 behind the expected positions.
class CountingWidget : public Widget {
public:
    CountingWidget()
    {
        mWidth = 100;
        mHeight = 40;
    }
    void Draw(Graphics&) override { ++draws; }
    int draws = 0;
};

TEST(WidgetNode, WidgetIsCentredOnItsClipAndFollowsIt)
{
    const boost::shared_ptr<CountingWidget> widget(new CountingWidget());
    const boost::shared_ptr<Clip> clip = MakeClipNoScene("button");
    clip->SetTranslation(300, 200);
    clip->SetContent(boost::shared_ptr<TClipContent>(new TWidgetControler(widget)));
    // The clip's point less half the size: 300 - 50 = 250 and 200 - 20 = 180.
    EXPECT_FLOAT_EQ(widget->mX, 250);
    EXPECT_FLOAT_EQ(widget->mY, 180);
    clip->SetTranslation(400, 100);
    EXPECT_FLOAT_EQ(widget->mX, 350);
    EXPECT_FLOAT_EQ(widget->mY, 80);
    // The transform holds the clip's own x of 400, not the left edge of 350.
    EXPECT_FLOAT_EQ(widget->mTransform.m20, 400);

    TWidgetUpdatable follower(widget);
    // No clip is needed: the direct call gives 60 - 50 = 10 and 30 - 20 = 10.
    follower.SetTransform(TesmiTransform2D::MakeTranslation(60, 30));
    EXPECT_FLOAT_EQ(widget->mX, 10);
    EXPECT_FLOAT_EQ(widget->mY, 10);
    EXPECT_EQ(follower.GetWidget(), widget);
}

TEST(WidgetNode, ControllerDrawsTheWidgetOnlyWhileItDrawsWidgets)
{
    const boost::shared_ptr<CountingWidget> widget(new CountingWidget());
    TWidgetControler node(widget);
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    node.Draw(&g, &m);
    EXPECT_EQ(widget->draws, 1);
    node.mDrawsWidget = false;
    node.Draw(&g, &m);
    node.SetTransform(TesmiTransform2D::MakeTranslation(50, 20));
    EXPECT_EQ(widget->draws, 1);
    EXPECT_FLOAT_EQ(widget->mX, 0);
}

TEST(WidgetNode, ClonesShareTheWidgetOrCannotBeMade)
{
    const boost::shared_ptr<CountingWidget> widget(new CountingWidget());
    const boost::shared_ptr<Clip> clip = MakeClipNoScene("holder");
    clip->SetContent(boost::shared_ptr<TClipContent>(new TWidgetUpdatable(widget)));
    // Cloning the clip clones its content as well, and the new follower points at the same widget.
    const boost::shared_ptr<Clip> copy = clip->Clone();
    const auto follower = boost::dynamic_pointer_cast<TWidgetUpdatable>(copy->GetContent());
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->GetWidget(), widget);
    EXPECT_EQ(TWidgetControler(widget).Clone(), nullptr);
}

TEST(WidgetNode, LoadedNodesHoldNoWidgetAndDoNothing)
{
    const boost::shared_ptr<CountingWidget> widget(new CountingWidget());
    boost::shared_ptr<TClipContent> nodes[2] = {boost::shared_ptr<TClipContent>(new TWidgetUpdatable(widget)),
                                               boost::shared_ptr<TClipContent>(new TWidgetControler(widget))};
    // Saving through base pointers makes the archive record the real class of each node, which the
    // casts after loading check.
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << nodes[0] << nodes[1]; });
    boost::shared_ptr<TClipContent> loaded[2];
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> loaded[0] >> loaded[1]; });
    const auto follower = boost::dynamic_pointer_cast<TWidgetUpdatable>(loaded[0]);
    const auto controller = boost::dynamic_pointer_cast<TWidgetControler>(loaded[1]);
    ASSERT_TRUE(follower);
    ASSERT_TRUE(controller);
    EXPECT_FALSE(follower->GetWidget());
    EXPECT_FALSE(controller->GetWidget());
    EXPECT_TRUE(controller->mDrawsWidget);
    // With no widget to act on, these calls have nothing to assert; the test passes if they
    // return.
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::MakeTranslation(5, 5);
    controller->SetTransform(m);
    controller->Draw(&g, &m);
    follower->SetTransform(m);
}

}  // namespace
