/*
 * Checks a clip tree from outside: defaults, colour and fade, layer masks, matrices, paths, and
 * what happens when the tree changes during an update. A test builds clips with MakeClip (in a
 * scene) or MakeClipNoScene, hangs children on them through Child, and gives them Probe contents.
 * It then runs Draw or UpdateTree on the top clip and reads the Log the probes wrote, or the state
 * the clips kept. Draw gets a null Graphics throughout, since a Probe only records the call.
 * Parents own their children and are held weakly by them, so several tests drop a pointer on
 * purpose to end a lifetime.
 */
#include "scenegraph/Clip.h"

#include <cmath>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/TFader.h"
#include "scene/Scene.h"
#include "scenegraph/ClipTestSupport.h"
#include "support/SceneSupport.h"

using namespace Tesmi;
using ClipTest::FixedModifier;
using ClipTest::Log;
using ClipTest::Probe;

namespace {

// Takes the content last, so that a call can leave it out and pass an empty pointer; AddNewChild
// wants it before the name.
boost::shared_ptr<Clip> Child(const boost::shared_ptr<Clip>& parent, const std::string& name,
                              const boost::shared_ptr<TClipContent>& content = {})
{
    return parent->AddNewChild(content, name);
}

}  // namespace

TEST(Clip, MadeClipHasDefaults)
{
    const auto scene = CreateScene();
    const auto clip = MakeClip("A", scene);
    EXPECT_TRUE(clip->IsVisible());
    EXPECT_EQ(clip->GetClipColor(), Color::White);
    EXPECT_EQ(clip->GetInheritedColor(), Color::White);
    EXPECT_EQ(clip->GetLayerMask(), -1);
    EXPECT_EQ(clip->GetChildCount(), 0);
    // The transform a clip answers is the clip object itself, so the two addresses must agree.
    EXPECT_EQ(clip->GetTransform().get(), clip.get());
    EXPECT_EQ(clip->GetScene(), scene);
}

TEST(Clip, Flag253AndColorStoreTheDrawCentreOnly)
{
    const auto clip = MakeClip("A", CreateScene());
    // The packed colour has alpha in the top byte, then red, green and blue: (0x12, 0x34, 0x56,
    // 0x78) becomes 0x78123456. The second call shows that the colour is stored even when the flag
    // is false.
    clip->SetFlag253AndColor(true, Color(0x12, 0x34, 0x56, 0x78));
    EXPECT_TRUE(clip->GetDrawCenter());
    EXPECT_EQ(static_cast<std::uint32_t>(clip->GetCenterColor()), 0x78123456u);
    EXPECT_EQ(clip->GetClipColor(), Color::White) << "the clip's own colour is not touched";
    clip->SetFlag253AndColor(false, Color(0, 0, 0, 255));
    EXPECT_FALSE(clip->GetDrawCenter());
    EXPECT_EQ(static_cast<std::uint32_t>(clip->GetCenterColor()), 0xFF000000u);
}

TEST(Clip, ColourPushesThroughThreeLevels)
{
    const auto top = MakeClipNoScene("top");
    const auto topProbe = boost::make_shared<Probe>();
    top->SetContent(topProbe);
    const auto mid = Child(top, "mid");
    const auto leafProbe = boost::make_shared<Probe>();
    const auto leaf = Child(mid, "leaf", leafProbe);

    // The child is coloured before its parent, so the parent's push has to multiply by a colour
    // already there. The leaf gets (128, 255, 255, 255) times (255, 128, 255, 128) over 255, which
    // is (128, 128, 255, 128). The inherited colour of mid leaves out its own clip colour, while a
    // content receives the product of both.
    mid->SetClipColor(Color(255, 128, 255, 128));
    top->SetClipColor(Color(128, 255, 255, 255));
    EXPECT_EQ(topProbe->color, Color(128, 255, 255, 255));
    EXPECT_EQ(mid->GetInheritedColor(), Color(128, 255, 255, 255));
    EXPECT_EQ(leaf->GetInheritedColor(), Color(128, 128, 255, 128));
    EXPECT_EQ(leafProbe->color, Color(128, 128, 255, 128));

    // A child added later keeps white until the parent's colour is set again.
    const auto late = Child(top, "late");
    EXPECT_EQ(late->GetInheritedColor(), Color::White);
    // The packed value is alpha 0x80, red 0xFF, no green or blue, so every child, the late one
    // included, now inherits (255, 0, 0, 128).
    top->SetClipColorARGB(0x80FF0000u);
    EXPECT_EQ(late->GetInheritedColor(), Color(255, 0, 0, 128));
}

TEST(Clip, FaderReplacesInheritedAlphaOnlyWhileDrawn)
{
    const auto parent = MakeClipNoScene("p");
    const auto probe = boost::make_shared<Probe>();
    const auto clip = Child(parent, "c", probe);
    parent->SetClipColor(Color(255, 255, 255, 200));
    const auto fader = boost::make_shared<TFader>();
    fader->SetFade(0.5f);
    clip->SetFader(fader);
    EXPECT_EQ(clip->GetInheritedColor().mAlpha, 200);  // not drawn yet

    // The fader step is part of the draw. A fade of 0.5 gives 127 (127.5 cut down), and it
    // replaces the inherited 200; multiplying the two would give 99.
    parent->Draw(nullptr);
    EXPECT_EQ(clip->GetInheritedColor().mAlpha, 127);
    EXPECT_EQ(probe->color.mAlpha, 127);
    fader->SetFade(1.0f);
    parent->Draw(nullptr);
    EXPECT_EQ(probe->color.mAlpha, 255);

    // A hidden clip skips the fader step too.
    fader->SetFade(0.0f);
    clip->SetVisible(false);
    parent->Draw(nullptr);
    // The fade of 0 never reached the content, which still has the 255 of the last draw made while
    // the clip was visible.
    EXPECT_EQ(probe->color.mAlpha, 255);
}

TEST(Clip, LayerMaskAgainstSceneMask)
{
    Log log;
    auto scene = CreateScene();
    const auto clip = MakeClip("c", scene);
    clip->SetContent(boost::make_shared<Probe>(&log));
    // Masks 2 and 1 have no bit in common, so the clip is left out. Unlike SetVisible(false), this
    // stops the updates as well as the drawing.
    clip->SetLayerMask(2);
    scene->SetLayerMask(1);
    clip->Draw(nullptr);
    clip->UpdateTree(0.1f);
    EXPECT_TRUE(log.drawn.empty());
    EXPECT_EQ(log.updates, 0);

    scene.reset();  // a clip whose scene is gone always passes
    clip->Draw(nullptr);
    clip->UpdateTree(0.1f);
    EXPECT_EQ(log.drawn.size(), 1u);
    EXPECT_EQ(log.updates, 1);
}

// In a tree of clips from several scenes, each clip is hidden by the layer
// mask of its own scene (a clip of a scene that is gone, or of none, never),
// and a hidden clip hides its children.
TEST(Clip, EachClipIsHiddenByTheLayerMaskOfItsOwnScene)
{
    Log log;
    auto shows = CreateScene(), hides = CreateScene(), gone = CreateScene();
    shows->SetLayerMask(2);
    hides->SetLayerMask(1);
    // Each added clip has layer mask 2, so it passes in shows (2) and fails in hides (1). The mark
    // tells in the result which clip was drawn.
    const auto add = [&log](const boost::shared_ptr<Clip>& parent, const char* name,
                            const boost::shared_ptr<Scene>& scene, int mark) {
        const auto clip = MakeClip(name, scene);
        clip->SetLayerMask(2);
        clip->SetContent(boost::make_shared<Probe>(&log, mark));
        EXPECT_TRUE(parent->AdoptChild(clip)) << name;
        return clip;
    };
    const auto root = MakeClip("root", shows);
    const auto hidden = add(root, "hidden", hides, 1);
    add(hidden, "belowHidden", shows, 2);
    const auto shown = add(root, "shown", shows, 3);
    add(shown, "otherScene", hides, 4);
    const auto orphan = add(shown, "sceneGone", gone, 5);
    add(orphan, "backInTheScene", shows, 6);
    add(root, "noScene", nullptr, 7);
    // Released only after the tree stands, so that sceneGone had a scene when it was made and lost
    // it later, unlike noScene.
    gone.reset();

    root->Draw(nullptr);
    std::vector<int> marks;
    // The log keeps untyped addresses that a Probe wrote from its own this pointer, so the cast
    // back to Probe is exact. The clips still own the probes here.
    for (const void* drawn : log.drawn)
        marks.push_back(static_cast<const Probe*>(drawn)->mark);
    // 1 and 4 fail against their own scene. 2 would pass in its scene but lies below the hidden 1.
    // 5 and 7 have no scene to fail against, and 6 is reached through 5.
    EXPECT_EQ(marks, (std::vector<int>{3, 5, 6, 7}));
}

TEST(Clip, InvisibleClipKeepsUpdating)
{
    Log log;
    const auto clip = MakeClipNoScene("c");
    Child(clip, "child", boost::make_shared<Probe>(&log));
    const auto modifier = boost::make_shared<FixedModifier>();
    clip->SetTransModifier(modifier);
    clip->SetContent(boost::make_shared<Probe>(&log));
    clip->SetVisible(false);
    clip->UpdateTree(0.1f);
    clip->Draw(nullptr);
    // One update for the clip's own content and one for the child's: visibility stops the drawing
    // alone, so animation goes on while a clip is hidden.
    EXPECT_EQ(log.updates, 2);
    EXPECT_EQ(modifier->updates, 1);
    EXPECT_TRUE(log.drawn.empty());
}

TEST(Clip, ModifierShiftsContentAtDrawTimeOnly)
{
    Log log;
    const auto clip = MakeClipNoScene("c");
    const auto probe = boost::make_shared<Probe>(&log);
    clip->SetContent(probe);
    const auto child = Child(clip, "child");
    clip->SetTranslation(5, 5);
    clip->SetTransModifier(boost::make_shared<FixedModifier>(TesmiTransform2D::MakeTranslation(10, 0)));
    clip->Draw(nullptr);

    ASSERT_EQ(log.drawMatrices.size(), 1u);
    // The modifier's 10 and the clip's own 5 add up to 15 in the matrix the content receives,
    // while the stored translation and local matrix stay at 5. The children see the modified
    // matrix as their parent's.
    EXPECT_FLOAT_EQ(log.drawMatrices[0].m20, 15);
    EXPECT_FLOAT_EQ(log.drawMatrices[0].m21, 5);
    EXPECT_FLOAT_EQ(clip->GetTranslation().x, 5);
    EXPECT_FLOAT_EQ(clip->GetLocalMatrix().m20, 5);
    EXPECT_FLOAT_EQ(child->GetParentMatrix().m20, 15);  // kept after the draw
}

TEST(Clip, DrawAtAppliesOuterTranslationAfterRotation)
{
    Log log;
    const auto clip = MakeClipNoScene("c");
    clip->SetContent(boost::make_shared<Probe>(&log));
    const auto child = Child(clip, "child", boost::make_shared<Probe>(&log));
    child->SetTranslation(10, 0);
    clip->SetRotationDegrees(90);
    // The outer shift comes last: the clip's origin lands on (100, 0). Were it applied before the
    // rotation, the quarter turn would carry the shift itself round to the y axis.
    clip->DrawAt(nullptr, 100, 0);
    ASSERT_EQ(log.drawMatrices.size(), 2u);
    EXPECT_NEAR(log.drawMatrices[0].m20, 100, 1e-4);
    EXPECT_NEAR(log.drawMatrices[0].m21, 0, 1e-4);
    // The child's offset turns with the clip, then the outer shift applies.
    const TesmiTransform2D& m = log.drawMatrices[1];
    // After a turn of 90 degrees the offset (10, 0) lies along y, so x stays 100 and the distance
    // from the clip's origin is 10. The distance is tested, not the sign of y, so the direction of
    // the turn is left open.
    EXPECT_NEAR(std::hypot(m.m20 - 100, m.m21), 10, 1e-4);
    EXPECT_NEAR(m.m20, 100, 1e-4);
}

TEST(Clip, ContentAndChildrenDrawInListOrder)
{
    Log log;
    const auto clip = MakeClipNoScene("c");
    const auto own = boost::make_shared<Probe>(&log);
    clip->SetContent(own);
    const auto a = boost::make_shared<Probe>(&log);
    const auto b = boost::make_shared<Probe>(&log);
    Child(clip, "a", a);
    Child(clip, "b", b);
    clip->Draw(nullptr);
    // A clip's own content comes first and so lies beneath its children, which follow in the order
    // they were added.
    EXPECT_EQ(log.drawn, (std::vector<const void*>{own.get(), a.get(), b.get()}));
}

TEST(Clip, PathLookup)
{
    const auto scene = TestSupport::MakeEmptyScene();
    const auto root = scene->GetRoot();
    const auto a = Child(root, "A");
    const auto b = Child(a, "B");
    const auto unnamedParent = Child(root, "");
    const auto firstDup = Child(a, "");
    a->SetName("A");
    const auto dup1 = MakeClipNoScene("D");
    const auto dup2 = MakeClipNoScene("D");
    // AdoptChildAnyName lets two siblings share a name, which the lookup of A.B.D below needs: it
    // must answer the first of them.
    ASSERT_TRUE(b->AdoptChildAnyName(dup1));
    ASSERT_TRUE(b->AdoptChildAnyName(dup2));  // as a scene file adds a second sibling of one name

    struct Case {
        std::string path;
        ClipBase* expected;
    };
    // One trailing dot is ignored, but an empty path or an empty part in the middle finds nothing,
    // even though unnamed children exist at both places. The first part must name a direct child,
    // so B alone is not found.
    const Case cases[] = {
        {"A.B", b.get()},          {"A.C", nullptr},          {"", nullptr},
        {"A.", a.get()},           {"A.B.D", dup1.get()},     {"A..B", nullptr},
        {"A", a.get()},            {"B", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->FindByPath(c.path).get(), c.expected) << c.path;

    // GetPath begins with the name of the topmost clip, while FindByPath starts below the clip it
    // is called on, so this string is not a path to give back to root.
    EXPECT_EQ(b->GetPath(), "_root.A.B");
}

TEST(Clip, SplitPathStopsAtOneHundredParts)
{
    const auto clip = MakeClipNoScene("c");
    auto deepest = clip;
    std::string path;
    // Builds a chain of 101 clips below clip and the path to the last, one part more than the
    // limit.
    for (int i = 0; i < 101; ++i) {
        deepest = Child(deepest, "x");
        path += i ? ".x" : "x";
    }
    // The split works on a copy, so path stays whole for the lookups that follow.
    std::string copy = path;
    const char* parts[Scene::kMaxPathParts];
    int count = -1;
    Scene::SplitPath(copy, parts, count);
    // A path with too many parts yields a count of 0, not the first hundred, so the lookup fails
    // instead of answering a clip higher up.
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(clip->FindByPath(path));

    // Cutting the last two characters removes one ".x" and leaves 100 parts. The dot added next
    // must not count as another part.
    const std::string hundred = path.substr(0, path.size() - 2);
    copy = hundred + ".";
    Scene::SplitPath(copy, parts, count);
    EXPECT_EQ(count, 100);
    // deepest is clip number 101 of the chain, so its parent is the one that 100 parts lead to.
    EXPECT_EQ(clip->FindByPath(hundred), deepest->GetParent());
}

TEST(Clip, PathOfClipWithDestroyedParentIsBareName)
{
    auto parent = MakeClipNoScene("p");
    const auto child = Child(parent, "c");
    EXPECT_EQ(child->GetPath(), "p.c");
    // This was the only owner of the parent. The child lives on through its own pointer here, and
    // its weak link to the parent is now empty.
    parent.reset();
    EXPECT_EQ(child->GetPath(), "c");
    EXPECT_FALSE(child->GetParent());
}

TEST(Clip, SetParentRefusesItselfAndDescendants)
{
    const auto top = MakeClipNoScene("top");
    const auto child = Child(top, "c");
    const auto other = MakeClipNoScene("o");
    // Both calls would close a ring of parents, in which a walk up the tree would never end. They
    // are ignored, and top stays without a parent.
    top->SetParent(top);
    top->SetParent(child);
    EXPECT_FALSE(top->GetParent());
    top->SetParent(other);
    EXPECT_EQ(top->GetParent(), other);
    EXPECT_TRUE(child->IsDescendantOf(other.get()));
}

TEST(Clip, UpdateHoldsTheChildWhileItRuns)
{
    const auto parent = MakeClipNoScene("p");
    auto probe = boost::make_shared<Probe>();
    auto child = Child(parent, "c", probe);
    bool ran = false;
    // The callback removes the clip whose content is running it. The function object lives in that
    // content, so it too would be destroyed in mid call if nothing held the clip.
    probe->onUpdate = [&] {
        parent->RemoveChildByName("c");
        ran = true;
    };
    const boost::weak_ptr<Clip> watch = child;
    // Dropping these two pointers leaves the tree as the only owner; otherwise the test would
    // itself keep the clip alive and prove nothing.
    child.reset();
    probe.reset();
    parent->UpdateTree(0.1f);  // would use a freed clip without the hold
    EXPECT_TRUE(ran);
    // The hold ends with the update: once removed, the clip is freed and not kept until a later
    // frame.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST(Clip, ChildrenAppendedDuringUpdateAreUpdatedThatFrame)
{
    Log log;
    const auto parent = MakeClipNoScene("p");
    const auto probe = boost::make_shared<Probe>(&log);
    Child(parent, "a", probe);
    probe->onUpdate = [&] {
        // The guard limits the callback to one new child, however often it runs. The count of 2
        // then comes from a and from b, which was appended while the list was being walked.
        if (parent->GetChildCount() < 2)
            Child(parent, "b", boost::make_shared<Probe>(&log));
    };
    parent->UpdateTree(0.1f);
    EXPECT_EQ(log.updates, 2);
}

TEST(Clip, GetTransformOfAClipWithoutOwnerIsFree)
{
    const auto clip = MakeClipNoScene("c");
    const auto copy = clip->Clone();
    // The clone must answer itself; a self link copied along with the fields would still lead to
    // the original.
    EXPECT_EQ(copy->GetTransform().get(), copy.get());
}
