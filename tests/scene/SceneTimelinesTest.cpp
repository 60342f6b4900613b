/*
 * Loads small XML scenes and checks what their Timelines sections turn into: key frames per
 * timeline, named frames, and the errors that stop a load. Most tests write the XML through
 * LoadRoot, fetch the animation from the clip's content with AnimationAt, and compare the parsed
 * data. The last one goes further and plays the loaded animation, so that parsing, frame stepping
 * and named frame commands are checked together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/TTimeAnimation.h"
#include "scene/SceneTestSupport.h"

namespace {

using SceneTest::LoadRoot;

using Tesmi::sNamedFrame;
using Tesmi::sTimeline;
using Tesmi::sTimelineKey;
using Tesmi::TTimeAnimation;

// Gives null when the path leads nowhere or the clip's content is of another kind, so callers
// assert on the result before using it.
boost::shared_ptr<TTimeAnimation> AnimationAt(const boost::shared_ptr<Tesmi::Scene>& scene, const char* path)
{
    return Tesmi::FindSceneObject<TTimeAnimation>(scene, path);
}

TEST(SceneTimelines, KeyFramesCarryWhatTheirChildrenGive)
{
    SceneTest::SceneFiles files;
    bool loaded = false;
    // The key frames go from empty to full, so each shows which fields stay unset when their
    // element is absent. The Unknown and Other elements, and the child clip after Timelines, show
    // that the reader skips what it does not know and carries on at the right place.
    const auto scene = LoadRoot(files,
        "<Animation name='anim'><Timelines>"
        "<Timeline Id='arm'>"
        "<KeyFrame/>"
        "<KeyFrame><Time/></KeyFrame>"
        "<KeyFrame><Opacity/></KeyFrame>"
        "<KeyFrame><Time value='5'/><Position x='1' y='2'/><Scale x='2'/><Rotation value='3'/>"
        "<Show value='0'/><Pivot y='4'/><Unknown/><Time value='7'></Time></KeyFrame>"
        "</Timeline>"
        "<Timeline Id='leg'/>"
        "<Other/>"
        "</Timelines>"
        "<clip name='child'/>"
        "</Animation>",
        &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(scene->FindClip("_root.anim.child"));
    const auto animation = AnimationAt(scene, "_root.anim");
    ASSERT_TRUE(animation);
    const std::vector<sTimeline>& timelines = animation->GetTimelines();
    ASSERT_EQ(timelines.size(), 2u);
    EXPECT_EQ(timelines[1].Id, "leg");
    EXPECT_TRUE(timelines[1].Keys.empty());
    const sTimeline& arm = timelines[0];
    EXPECT_EQ(arm.Id, "arm");
    ASSERT_EQ(arm.Keys.size(), 4u);

    // An empty KeyFrame is still a key: time 0, shown, with its optional fields unset. Unset
    // differs from zero here, which is why the fields are tested for presence before their values
    // are read.
    const sTimelineKey& bare = arm.Keys[0];
    EXPECT_EQ(bare.Time, 0);
    EXPECT_TRUE(bare.Show);
    EXPECT_FALSE(bare.Scale || bare.Position || bare.Pivot || bare.Rotation || bare.Opacity);
    EXPECT_EQ(arm.Keys[1].Time, -1);  // a "Time" without "value"
    // An Opacity element without a value still counts as given and yields 1.
    const sTimelineKey& faded = arm.Keys[2];
    ASSERT_TRUE(faded.Opacity);
    EXPECT_FLOAT_EQ(*faded.Opacity, 1);
    EXPECT_FALSE(faded.Scale || faded.Position || faded.Pivot || faded.Rotation);
    EXPECT_TRUE(faded.Show);

    const sTimelineKey& full = arm.Keys[3];
    EXPECT_EQ(full.Time, 7);  // the later "Time" replaces the earlier
    ASSERT_TRUE(full.Position && full.Scale && full.Pivot && full.Rotation);
    EXPECT_FLOAT_EQ(full.Position->x, 1);
    EXPECT_FLOAT_EQ(full.Position->y, 2);
    EXPECT_FLOAT_EQ(full.Scale->x, 2);
    // An axis left out of a given element reads as 0, for Scale as well: x='2' alone gives (2, 0),
    // not (2, 1).
    EXPECT_FLOAT_EQ(full.Scale->y, 0);
    EXPECT_FLOAT_EQ(full.Pivot->x, 0);
    EXPECT_FLOAT_EQ(full.Pivot->y, 4);
    EXPECT_FLOAT_EQ(*full.Rotation, 3);
    EXPECT_FALSE(full.Show);
    EXPECT_FALSE(full.Opacity);
}

TEST(SceneTimelines, NamedFramesShareOneRecordPerElement)
{
    SceneTest::SceneFiles files;
    bool loaded = false;
    // Attributes left out are carried over from the element before, in document order, within one
    // NamedFrames element. So d, which has no Time, takes 7 from the second b just before it, not
    // 5 from the first b or 9 from c.
    const auto scene = LoadRoot(files,
        "<Animation name='anim'><Timelines>"
        "<NamedFrames>"
        "<NamedFrame Name='first'/>"
        "<NamedFrame Name='b' Time='5' Command='stop' CommandParams='x'/>"
        "<NamedFrame Name='c' Time='9'/>"
        "<NamedFrame Name='b' Time='7' Command='Stop'/>"
        "<NamedFrame Name='d' Command='gotoandplay' CommandParams='first'/>"
        "</NamedFrames>"
        "<NamedFrames><NamedFrame Name='e' Command='goto'/></NamedFrames>"
        "</Timelines></Animation>",
        &loaded);
    ASSERT_TRUE(loaded);
    const auto animation = AnimationAt(scene, "_root.anim");
    ASSERT_TRUE(animation);
    struct Expected {
        const char* name;
        int time;
        Tesmi::eFrameCommand command;
        const char* params;
    };
    const std::vector<Expected> expected = {
        {"first", 0, Tesmi::kFramePlay, ""},      // the first record starts at 0 with "play"
        {"b", 7, Tesmi::kFrameStop, "x"},         // the second "b" wins; "Stop" is no command
        {"c", 9, Tesmi::kFrameStop, "x"},         // left out: the previous frame's values
        {"d", 7, Tesmi::kFrameGotoAndPlay, "first"},
        {"e", 0, Tesmi::kFrameGoto, ""},          // a new element starts a new record
    };
    const auto& frames = animation->GetNamedFrames();
    // Six NamedFrame elements give five entries, because the two named b share one key.
    ASSERT_EQ(frames.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = frames.find(e.name);
        // This must stop the test on a missing name, since the lines below dereference the
        // iterator.
        ASSERT_NE(found, frames.end());
        EXPECT_EQ(found->second.Time, e.time);
        EXPECT_EQ(found->second.Command, e.command);
        EXPECT_EQ(found->second.CommandParams, e.params);
    }
}

TEST(SceneTimelines, OnlyAnAnimationTakesTimelinesAndATimelineNeedsAnId)
{
    SceneTest::SceneFiles files;
    bool loaded = false;
    // On a plain clip the Timelines section is passed over without failing the load: the clip gets
    // no content, and the sibling element after the section is still read.
    auto scene = LoadRoot(files,
        "<clip name='plain'><Timelines><Timeline Id='arm'><KeyFrame/></Timeline>"
        "<NamedFrames><NamedFrame Name='a'/></NamedFrames></Timelines><clip name='after'/></clip>",
        &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(scene->FindClip("_root.plain.after"));
    EXPECT_FALSE(Tesmi::FindClipContent(scene, "_root.plain"));

    // A missing Id and an empty one are treated alike, and both fail the whole load with the same
    // message.
    for (const char* timeline : {"<Timeline/>", "<Timeline Id=''/>"}) {
        SCOPED_TRACE(timeline);
        scene = LoadRoot(files, std::string("<Animation name='anim'><Timelines>") + timeline +
                                   "</Timelines></Animation>",
                               &loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(scene->GetLastError(), "The section 'Timeline' has no 'Id' attribute");
    }
}

// Each loop of the timelines ends at the end of the file, which, cut short
// there, fails the load with its line.
TEST(SceneTimelines, FileEndingInsideTimelinesFailsTheLoad)
{
    SceneTest::SceneFiles files;
    // Each tail stops inside a different nested element, so a reading loop that missed the end of
    // the file would show up under its own trace.
    for (const char* tail : {"<Timelines>", "<Timelines><Timeline Id='a'>", "<Timelines><Timeline Id='a'><KeyFrame>",
                             "<Timelines><Timeline Id='a'><KeyFrame><Time value='3'/>",
                             "<Timelines><NamedFrames><NamedFrame Name='a'/>"}) {
        SCOPED_TRACE(tail);
        // Starts as true so that the check below passes only if Load itself answered false.
        bool loaded = true;
        // Load is called directly because LoadRoot would append the closing tags of root and
        // scene.
        const auto scene = files.Load(std::string("<scene><root><Animation name='anim'>") + tail, &loaded);
        EXPECT_FALSE(loaded);
        // Finding the text at position 0 makes this a prefix test; the file's path, which follows
        // it, depends on the temporary folder.
        EXPECT_EQ(scene->GetLastError().rfind("XML syntax error: the file ends before its elements are closed on Line 1 "
                                              "in File '", 0),
                  0u)
            << scene->GetLastError();
    }
}

// Frames 0..9 of a timeline; "loop" at 6 goes back to "start", "halt" at 8 stops.
TEST(SceneTimelines, LoadedAnimationPlaysStopsAndJumpsByItsNamedFrames)
{
    SceneTest::SceneFiles files;
    // The timeline with Id "arm" drives the clip named PIVOT_arm, the parent of arm, so that is
    // the clip whose position is checked. Its keys at 0 and 10 give frames 0 to 9, and the three
    // named frames all lie inside that range.
    const auto scene = LoadRoot(files,
        "<Animation name='anim'>"
        "<clip name='PIVOT_arm'><clip name='arm'/></clip>"
        "<Timelines>"
        "<Timeline Id='arm'><KeyFrame><Time value='0'/><Position x='0' y='0'/></KeyFrame>"
        "<KeyFrame><Time value='10'/><Position x='100' y='0'/></KeyFrame></Timeline>"
        "<NamedFrames>"
        "<NamedFrame Name='start' Time='2' Command='play'/>"
        "<NamedFrame Name='loop' Time='6' Command='goto' CommandParams='start'/>"
        "<NamedFrame Name='halt' Time='8' Command='stop'/>"
        "</NamedFrames>"
        "</Timelines></Animation>");
    const auto animation = AnimationAt(scene, "_root.anim");
    ASSERT_TRUE(animation);
    const auto pivot = scene->FindClip("_root.anim.PIVOT_arm");
    ASSERT_TRUE(pivot);
    animation->Play();
    std::vector<int> frames;
    // One Update of 0.016 advances one frame. Frame 6 does not appear in the list because the jump
    // to 2 happens within the same Update that reaches it.
    for (int i = 0; i < 8; ++i) {
        scene->Update(0.016f);
        frames.push_back(animation->GetFrame());
    }
    // 1, then frame 2 runs "start"; at 6 "loop" goes back to 2.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 2, 3, 4}));
    // Playback rests at frame 4, between the keys at x = 0 and x = 100, so a positive x shows that
    // the timeline moves the clip.
    EXPECT_GT(pivot->GetTranslation().x, 0);
    EXPECT_TRUE(animation->IsPlaying());

    // Running a named frame by hand moves to its time and carries out its command at once, with no
    // Update needed: "halt" goes to 8 and stops.
    animation->RunNamedFrame("halt");
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(animation->GetFrame(), 8);
    // A stopped animation keeps its frame when the scene updates.
    scene->Update(0.016f);
    EXPECT_EQ(animation->GetFrame(), 8);
    // "start" has the command play, so it both jumps back to 2 and sets the stopped animation
    // going again.
    animation->RunNamedFrame("start");
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animation->GetFrame(), 2);
}

}  // namespace
