/*
 * Checks how a scene resolves dotted clip paths, first for plain lookup, then for edits that take
 * a path, then for typed access to a clip's content. The tests that need a tree construct their
 * own LookupScene, so removing or replacing clips in one cannot affect another. The last test uses
 * a bare CreateScene instead, to pin down what a scene answers before anything is loaded.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scenegraph/TRectRenderable.h"
#include "support/SceneSupport.h"

using namespace Tesmi;

namespace {

// _root: A(B), A(C) (two children named A), deep chain x.x.x...; _library: X.
struct LookupScene {
    // Members initialise in declaration order and build on earlier ones, so moving one above the
    // member it uses would read an unset pointer.
    boost::shared_ptr<Scene> scene = TestSupport::MakeEmptyScene();
    boost::shared_ptr<Clip> root = scene->GetRoot();
    boost::shared_ptr<Clip> a = root->AddNewChild(nullptr, "A");
    boost::shared_ptr<Clip> b = a->AddNewChild(nullptr, "B");
    boost::shared_ptr<Clip> secondA = root->AddNewChild(nullptr, "");
    boost::shared_ptr<Clip> c = secondA->AddNewChild(nullptr, "C");
    boost::shared_ptr<Clip> x = scene->GetLibrary()->AddNewChild(nullptr, "X");

    // The rename runs once the whole tree stands. From then on "_root.A" leads to the first A,
    // which leaves C reachable through the secondA pointer but not by path.
    LookupScene() { secondA->SetName("A"); }
};

// "_root" followed by `parts` - 1 parts named x, built below the root.
std::string DeepPath(const boost::shared_ptr<Clip>& root, int parts, boost::shared_ptr<Clip>& deepest)
{
    std::string path = "_root";
    deepest = root;
    // Counting starts at 1 because "_root" is itself a part: parts = 3 gives "_root.x.x".
    for (int i = 1; i < parts; ++i) {
        // An existing x is walked into rather than added again, so calls with different lengths
        // share one chain and a shorter path ends at an ancestor of the longer one's clip.
        deepest = deepest->FindChildIndex("x") >= 0
                      ? boost::dynamic_pointer_cast<Clip>(deepest->GetChild(deepest->FindChildIndex("x")))
                      : deepest->AddNewChild(nullptr, "x");
        path += ".x";
    }
    return path;
}

TEST(SceneLookup, PathsFindTheirClips)
{
    LookupScene s;
    boost::shared_ptr<Clip> deepest101;
    // This call builds 100 nested x clips, and the next one stops one level higher on the same
    // chain. Both clips exist, so the null expected for path101 comes from the limit of 100 parts,
    // not from a missing clip.
    const std::string path101 = DeepPath(s.root, 101, deepest101);
    boost::shared_ptr<Clip> deepest100;
    const std::string path100 = DeepPath(s.root, 100, deepest100);

    struct Case {
        std::string path;
        Clip* expected;
    };
    // A path must start with exactly "_root" or "_library". One trailing dot is tolerated, but an
    // empty part in the middle finds nothing.
    const Case cases[] = {
        {"_root", s.root.get()},
        {"_library", s.scene->GetLibrary().get()},
        {"_library.X", s.x.get()},
        {"root.A", nullptr},
        {"_Root.A", nullptr},
        {".A", nullptr},
        {"", nullptr},
        {"_root.A.B", s.b.get()},
        {"_root.A.C", nullptr},  // the first A is followed
        {"_root.A.", s.a.get()},
        {"_root..A", nullptr},
        {"_root.A..B", nullptr},
        {path100, deepest100.get()},
        {path101, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.scene->FindClip(c.path).get(), c.expected) << c.path.substr(0, 40);
    // The 1 leaves off the last part, so "_root.A.B" gives A, while "_root" has nothing left to
    // give.
    EXPECT_EQ(s.scene->FindByPath("_root.A.B", 1), s.a);
    EXPECT_FALSE(s.scene->FindByPath("_root", 1));
}

TEST(SceneLookup, EditsByPath)
{
    LookupScene s;
    EXPECT_FALSE(s.scene->RemoveClip("_root"));
    EXPECT_FALSE(s.scene->RemoveClip("_root.Missing"));
    // The fixture's b pointer still holds the clip, so the null lookup that follows shows it has
    // left the tree, not that it was destroyed.
    EXPECT_TRUE(s.scene->RemoveClip("_root.A.B"));
    EXPECT_FALSE(s.scene->FindClip("_root.A.B"));

    // A missing path gives a transform of its own that moves nothing.
    const boost::shared_ptr<TTransform> loose = s.scene->GetTransform("_root.Nope");
    ASSERT_TRUE(loose);
    loose->SetTranslation(5, 5);
    // For an existing path the transform is the clip itself, so changing it moves the clip.
    EXPECT_EQ(s.scene->GetTransform("_root.A").get(), s.a.get());
    EXPECT_EQ(s.a->GetTranslation().x, 0.0f);

    const boost::shared_ptr<Clip> templ = MakeClipNoScene("T");
    templ->AddNewChild(nullptr, "inside");
    const boost::shared_ptr<Clip> added = s.scene->AddChildClip("_root.A", templ);
    ASSERT_TRUE(added);
    // The scene adds a copy, children included, so the template stays free for the calls below.
    EXPECT_NE(added, templ);
    EXPECT_EQ(s.scene->FindClip("_root.A.T.inside")->GetParent(), added);
    EXPECT_FALSE(s.scene->AddChildClip("_root.A", templ));  // the name is taken
    EXPECT_FALSE(s.scene->AddChildClip("_root.Nope", templ));

    const boost::shared_ptr<Clip> copy = s.scene->ReplaceClipWithCopy("_root.A.T", templ, "T", false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(s.scene->FindClip("_root.A.T"), copy);
    EXPECT_FALSE(s.scene->ReplaceClipWithCopy("_root.Nope.T", templ, "T", false));

    const auto rect = boost::make_shared<TRectRenderable>(2.0f, 2.0f);
    const boost::shared_ptr<Clip> replaced = s.scene->ReplaceClipWithContent("_root.A.T", rect, "T", false);
    ASSERT_TRUE(replaced);
    // This compares pointers: the clip holds the very object passed in.
    EXPECT_EQ(s.scene->FindClip("_root.A.T")->GetContent(), rect);
    EXPECT_FALSE(s.scene->ReplaceClipWithContent("_root.A.Missing", rect, "Missing", false));

    EXPECT_TRUE(s.scene->SetClipContent("_root.A", boost::make_shared<TClipVar>(7)));
    EXPECT_FALSE(s.scene->SetClipContent("_root.Nope", boost::make_shared<TClipVar>(7)));
}

TEST(SceneLookup, FindSceneObjectIsTyped)
{
    LookupScene s;
    s.a->SetContent(boost::make_shared<TClipVar>(3));
    ASSERT_TRUE(FindSceneObject<TClipVar>(s.scene, "_root.A"));
    EXPECT_EQ(FindSceneObject<TClipVar>(s.scene, "_root.A")->GetInt(), 3);
    EXPECT_FALSE(FindSceneObject<TRectRenderable>(s.scene, "_root.A"));  // another kind
    EXPECT_FALSE(FindSceneObject<TClipVar>(s.scene, "_root.A.B"));      // no content
    EXPECT_FALSE(FindSceneObject<TClipVar>(s.scene, "_root.Nope"));
    // A null scene is a valid argument and gives null.
    EXPECT_FALSE(FindSceneObject<TClipVar>(boost::shared_ptr<Scene>(), "_root.A"));
}

TEST(SceneLookup, FreshSceneFindsNothing)
{
    const boost::shared_ptr<Scene> scene = CreateScene();
    EXPECT_FALSE(scene->FindClip("_root"));
    EXPECT_FALSE(scene->IsLoaded());
    EXPECT_EQ(scene->GetSharedPtr(), scene);
    // Nothing is asserted here; both calls just have to return on a scene without a root.
    scene->Update(0.1f);
    scene->Draw(nullptr);
}

}  // namespace
