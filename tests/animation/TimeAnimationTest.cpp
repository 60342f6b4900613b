/*
 * Plays keyframed timelines and named frames on a small clip tree and checks the clips after a
 * given number of updates. Animated builds the tree, installs the animation as the content of the
 * outer clip and drives it through UpdateTree, where each update advances a playing animation by
 * one frame. Timelines refer to a part by its id, and their motion lands on the pivot clip above
 * that part, while visibility lands on the part itself. Named frames add commands such as stop or
 * go-to, and their callbacks write to a log that shows the order.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/TTimeAnimation.h"
#include "scene/Scene.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/TImageExRenderable.h"
#include "support/SceneSupport.h"

namespace {

using Tesmi::Clip;
using Tesmi::sNamedFrame;
using Tesmi::sTimeline;
using Tesmi::sTimelineKey;
using Tesmi::TesmiVector2;
using Tesmi::TTimeAnimation;

// Sets only the time. A field a test leaves alone counts as missing in the key, which several
// tests below rely on.
sTimelineKey Key(int time)
{
    sTimelineKey key;
    key.Time = time;
    return key;
}

sNamedFrame Frame(const std::string& name, int time, Tesmi::eFrameCommand command, const std::string& params = "")
{
    sNamedFrame frame;
    frame.Name = name;
    frame.Time = time;
    frame.Command = command;
    frame.CommandParams = params;
    return frame;
}

// An animated clip with one part "arm" under its pivot clip "PIVOT_arm".
struct Animated {
    boost::shared_ptr<Tesmi::Scene> scene = TestSupport::MakeEmptyScene();
    boost::shared_ptr<Clip> clip = scene->GetRoot()->AddNewChild(nullptr, "anim");
    boost::shared_ptr<Clip> pivot = clip->AddNewChild(nullptr, "PIVOT_arm");
    boost::shared_ptr<Clip> target = pivot->AddNewChild(nullptr, "arm");
    boost::shared_ptr<TTimeAnimation> animation = boost::make_shared<TTimeAnimation>();
    std::string log;

    Animated()
    {
        // The animation needs its clip to find the parts, and being the clip's content is what
        // lets UpdateTree reach it.
        animation->SetClip(clip);
        clip->SetContent(animation);
    }

    void AddTimeline(std::vector<sTimelineKey> keys)
    {
        sTimeline timeline;
        timeline.Id = "arm";
        timeline.Keys = std::move(keys);
        animation->AddTimeline(timeline);
    }

    void AddLoggedFrame(const sNamedFrame& frame)
    {
        // The frame goes in first, because a callback set for an unknown name is dropped.
        animation->AddNamedFrame(frame);
        // The lambda holds this, so an Animated must stay where it is while its animation can
        // still run. The name is copied because the frame may be a temporary.
        animation->SetFrameCallback(frame.Name, [this, name = frame.Name] { log += name + " "; });
    }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            clip->UpdateTree(0.016f);
    }
};

TEST(TTimeAnimation, KeysMoveTurnScaleAndShowThroughThePivotClip)
{
    Animated a;
    sTimelineKey first = Key(0), last = Key(10);
    first.Position = TesmiVector2(0, 0);
    last.Position = TesmiVector2(100, 0);
    first.Scale = TesmiVector2(1, 1);
    last.Scale = TesmiVector2(2, 3);
    first.Rotation = 0;
    last.Rotation = 1;
    first.Show = false;
    a.AddTimeline({first, last});
    a.animation->Restart();

    // Frame 1 of 10 is a tenth of the way: x = 10, scale 1 + 0.1 and 1 + 0.2, rotation 0.1.
    // Visibility is not blended and still follows the first key.
    a.Updates(1);
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(10, 0));
    EXPECT_FLOAT_EQ(a.pivot->GetScale().x, 1.1f);
    EXPECT_FLOAT_EQ(a.pivot->GetScale().y, 1.2f);
    EXPECT_FLOAT_EQ(a.pivot->GetRotation(), 0.1f);
    EXPECT_FALSE(a.target->IsVisible());
    a.Updates(9);
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(100, 0));
    EXPECT_EQ(a.target->GetTranslation(), TesmiVector2(0, 0));
    EXPECT_EQ(a.animation->GetFrame(), 10);

    // Past the last key nothing is applied.
    a.pivot->SetTranslation(7, 7);
    a.Updates(3);
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(7, 7));
}

TEST(TTimeAnimation, OpacityFadesThePivotClip)
{
    Animated a;
    sTimelineKey first = Key(0), last = Key(4);
    first.Opacity = 0;
    last.Opacity = 1;
    a.AddTimeline({first, last});
    a.animation->Restart();
    std::vector<int> alphas;
    for (int i = 0; i < 4; ++i) {
        a.Updates(1);
        alphas.push_back(a.pivot->GetClipColor().mAlpha);
    }
    // A quarter of 255 is 63.75 and a half is 127.5; the alpha is cut down to a whole number, not
    // rounded.
    EXPECT_EQ(alphas, (std::vector<int>{63, 127, 191, 255}));
}

TEST(TTimeAnimation, KeysFarApartInterpolateWithoutOverflow)
{
    Animated a;
    using Limits = std::numeric_limits<std::int32_t>;
    // The distance between these times is 2^32 - 1, which does not fit in 32 signed bits. Frame 1
    // lies almost exactly in the middle, so the alpha is 127.5 cut to 127.
    sTimelineKey first = Key(Limits::min()), last = Key(Limits::max());
    first.Opacity = 0;
    last.Opacity = 1;
    a.AddTimeline({first, last});
    a.animation->Restart();
    a.Updates(1);
    EXPECT_EQ(a.pivot->GetClipColor().mAlpha, 127);
}

// A key without a pivot keeps the pivot the target already stands for, so the
// target stays put however many frames apply.
TEST(TTimeAnimation, MissingPivotKeepsTheCurrentPivot)
{
    Animated a;
    a.target->SetTranslation(5, 0);
    sTimelineKey first = Key(0), last = Key(4);
    first.Position = TesmiVector2(0, 0);
    last.Position = TesmiVector2(40, 0);
    a.AddTimeline({first, last});
    a.animation->Restart();
    for (int i = 0; i < 4; ++i) {
        a.Updates(1);
        EXPECT_EQ(a.target->GetTranslation(), TesmiVector2(5, 0));
        // The key position describes the sum of both clips. With the target fixed at 5, the pivot
        // clip takes the rest: 5, 15, 25, then 35.
        EXPECT_FLOAT_EQ(a.pivot->GetTranslation().x + a.target->GetTranslation().x, 10.0f * (i + 1));
    }
}

TEST(TTimeAnimation, ExtendedImagesArePlacedByTheMiddleOfTheirCell)
{
    Animated a;
    RenderTest::SizedImage image(31, 20);
    a.target->SetContent(boost::make_shared<Tesmi::TImageExRenderable>(&image));
    sTimelineKey first = Key(0), last = Key(2);
    first.Pivot = TesmiVector2(0, 0);
    last.Pivot = TesmiVector2(10, 4);
    first.Position = TesmiVector2(100, 100);
    last.Position = TesmiVector2(100, 100);
    a.AddTimeline({first, last});
    a.animation->Restart();
    // Halfway, the pivot is (5, 2). The middle of a 31 by 20 image counts as (15, 10), so the
    // target sits at (15 - 5, 10 - 2) = (10, 8) and the pivot clip at (100 + 5, 100 + 2).
    a.Updates(1);
    EXPECT_EQ(a.target->GetTranslation(), TesmiVector2(10, 8));
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(105, 102));

    // Keys without a pivot or position keep the ones the clips stand for.
    sTimelineKey still = Key(2), moved = Key(4);
    moved.Position = TesmiVector2(120, 100);
    a.AddTimeline({still, moved});
    // Two updates lead to frame 3, halfway from key 2 to key 4. The pivot reached at frame 2 was
    // (10, 4), so the target is at (15 - 10, 10 - 4) = (5, 6). The position is halfway from (100,
    // 100) to (120, 100), and adding the pivot gives (120, 104).
    a.Updates(2);
    EXPECT_EQ(a.target->GetTranslation(), TesmiVector2(5, 6));
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(120, 104));
}

TEST(TTimeAnimation, GotoFrameLoopsTheTimeline)
{
    Animated a;
    sTimelineKey from = Key(5), to = Key(7);
    from.Position = TesmiVector2(50, 0);
    to.Position = TesmiVector2(70, 0);
    a.AddTimeline({from, to});
    a.AddLoggedFrame(Frame("E", 20, Tesmi::kFrameGoto, "S"));
    a.AddLoggedFrame(Frame("S", 5, Tesmi::kFramePlay));
    a.animation->Restart();
    // Frame 5 is passed once on the way, which logs the first S. Frame 20 then jumps back to 5,
    // which logs S again and then E.
    a.Updates(20);
    EXPECT_EQ(a.animation->GetFrame(), 5);
    EXPECT_TRUE(a.animation->IsPlaying());
    EXPECT_EQ(a.log, "S S E ");  // the reached frame's callback before the go-to's
    a.pivot->SetTranslation(0, 0);
    // The next update reaches frame 6, halfway between the keys, so the timeline applies again
    // after the jump.
    a.Updates(1);
    EXPECT_EQ(a.pivot->GetTranslation(), TesmiVector2(60, 0));
}

TEST(TTimeAnimation, NamedFrameRules)
{
    // Only the first name in order runs when two share a frame.
    Animated same;
    // Added in reverse, to show that the order of the names decides and not the order of adding.
    same.AddLoggedFrame(Frame("b", 3, Tesmi::kFramePlay));
    same.AddLoggedFrame(Frame("a", 3, Tesmi::kFrameStop));
    same.animation->Play();
    same.Updates(5);
    EXPECT_EQ(same.log, "a ");
    EXPECT_FALSE(same.animation->IsPlaying());
    EXPECT_EQ(same.animation->GetFrame(), 3);

    // A stopped animation changes nothing.
    same.Updates(50);
    EXPECT_EQ(same.animation->GetFrame(), 3);

    // A callback for a name without a frame is not kept.
    Animated early;
    bool called = false;
    early.animation->SetFrameCallback("x", [&] { called = true; });
    early.animation->AddNamedFrame(Frame("x", 2, Tesmi::kFramePlay));
    // Running a frame by name moves the animation to its time, while the unknown name below leaves
    // it there.
    early.animation->RunNamedFrame("x");
    early.animation->RunNamedFrame("missing");
    EXPECT_FALSE(called);
    EXPECT_EQ(early.animation->GetFrame(), 2);
}

TEST(TTimeAnimation, GotoCyclesEnd)
{
    Animated a;
    a.AddLoggedFrame(Frame("A", 4, Tesmi::kFrameGotoAndStop, "B"));
    a.AddLoggedFrame(Frame("B", 9, Tesmi::kFrameGotoAndPlay, "A"));
    a.AddLoggedFrame(Frame("self", 12, Tesmi::kFrameGoto, "self"));
    // A jumps to B, and B's jump back to A is not followed again, so the frame stays at 9. The log
    // lists B first because a frame's callback runs after the frame it jumps to. A frame that
    // targets itself ends in the same way.
    a.animation->RunNamedFrame("A");
    EXPECT_EQ(a.log, "B A ");
    EXPECT_EQ(a.animation->GetFrame(), 9);
    EXPECT_FALSE(a.animation->IsPlaying());
    a.animation->RunNamedFrame("self");
    EXPECT_EQ(a.animation->GetFrame(), 12);
}

TEST(TTimeAnimation, PlayStartsNestedAnimationsAndClonesShareTheClip)
{
    Animated outer;
    const auto nested = boost::make_shared<TTimeAnimation>();
    nested->SetClip(outer.target);
    outer.target->SetContent(nested);
    outer.animation->Play();
    EXPECT_TRUE(nested->IsPlaying());

    sTimelineKey first = Key(0), last = Key(2);
    first.Position = TesmiVector2(0, 0);
    last.Position = TesmiVector2(8, 0);
    outer.AddTimeline({first, last});
    // The copy is made while the animation is playing and has not left frame 0. One update, even
    // with a time step of 0, takes it to frame 1 of 2, and it moves the original's pivot clip to 8
    // / 2 = 4.
    const std::unique_ptr<Tesmi::TClipContent> copy(outer.animation->Clone());
    copy->Update(0);
    EXPECT_EQ(outer.pivot->GetTranslation(), TesmiVector2(4, 0));
}

}  // namespace
