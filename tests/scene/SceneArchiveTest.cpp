// Scenes written into a saved game and read back whole.
#include <cstring>
#include <string>
#include <vector>

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "animation/TTimeAnimation.h"
#include "scene/Scene.h"
#include "scene/SceneTestSupport.h"
#include "scene/TClipVar.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "support/TestGameScreen.h"

using namespace Tesmi;

namespace {

// Writes the scene through its pointer and reads it into an empty one, so the archive itself has
// to create the new scene. Stored pointers are cleared after the read so that none are left for
// the next round trip.
boost::shared_ptr<Scene> RoundTrip(const boost::shared_ptr<Scene>& scene)
{
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << scene; });
    boost::shared_ptr<Scene> read;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> read; });
    ClearStoredPointers();
    return read;
}

TEST(SceneArchive, SceneComesBackWholeWithoutWalkGraphsAndOwnedByTheScreenBeingRead)
{
    SceneTest::SceneFiles files;
    bool loaded = false;
    const auto scene = files.Load(
        "<scene><root>"
        "<clip name='door' transx='5'><float name='weight' value='2.5'/><clip name='knob'/></clip>"
        "<Animation name='anim'><clip name='part'/></Animation>"
        "<graph name='walk'><node name='A'/></graph>"
        "</root><library><clip name='tmpl'/></library>"
        "<variables><var name='plain' value='L#TEXT'/><struct name='point' x='1' y='2'/>"
        "<struct name='bare'/></variables></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    // The graph and the animation must be there before saving; otherwise their absence after
    // reading would prove nothing.
    ASSERT_FALSE(scene->GetGraphs().empty());
    ASSERT_TRUE(FindSceneObject<TTimeAnimation>(scene, "_root.anim"));

    TestSupport::TestGameScreen screen;
    // The scene being read takes the current game as its owner, so the screen has to be current
    // during the round trip. It is declared before the read scene and therefore outlives it.
    GamesBase::SetCurrentGame(&screen);
    const boost::shared_ptr<Scene> read = RoundTrip(scene);
    GamesBase::SetCurrentGame(nullptr);

    ASSERT_TRUE(read);
    EXPECT_EQ(SceneTest::Tree(read->GetRoot()), SceneTest::Tree(scene->GetRoot()));
    EXPECT_EQ(SceneTest::Tree(read->GetLibrary()), "tmpl");
    // Variables are listed by name, not in file order. A struct keeps its own name as its first
    // sub-value, which is why "bare" is not empty, and a raw variable keeps its "L#" prefix.
    EXPECT_EQ(SceneTest::Variables(*read), "bare{name=bare,};plain=L#TEXT;point{name=point,x=1,y=2,};");
    EXPECT_FALSE(read->FindVariable("plain")->IsStruct());
    EXPECT_TRUE(read->GetGraphs().empty());
    EXPECT_TRUE(read->IsLoaded());
    EXPECT_EQ(read->GetSection(), Scene::kSectionNone);
    EXPECT_EQ(read->GetOwner(), &screen);
    EXPECT_EQ(read->GetSharedPtr(), read) << "the scene's reference to itself is back";
    // Clips must point back to the new scene, not to the one that was saved.
    EXPECT_EQ(read->FindClip("_root.door")->GetScene(), read);

    const auto weight = FindSceneObject<TClipVar>(read, "_root.door.weight");
    ASSERT_TRUE(weight);
    // The text has six decimals although the file says 2.5, and the whole-number form drops the
    // fraction.
    EXPECT_EQ(weight->GetText(), "2.500000");
    EXPECT_EQ(weight->GetInt(), 2);
    EXPECT_EQ(weight->GetFloat(), 2.5f);

    // The frame animation has no saved form: it is written as absent and its
    // clip and children are kept.
    const boost::shared_ptr<Clip> anim = read->FindClip("_root.anim");
    ASSERT_TRUE(anim);
    EXPECT_FALSE(anim->GetContent());
    EXPECT_TRUE(read->FindClip("_root.anim.part"));
}

TEST(SceneArchive, SceneWithoutVariablesEndsWithEmptyMapSectionAndFlag)
{
    const boost::shared_ptr<Scene> scene = CreateScene();
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << scene; }, true);
    // Count 0, item version 0, section 3, loaded flag 0.
    const char tail[] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0};
    // The tail is 13 bytes: three 4-byte numbers, lowest byte first, and a one-byte flag. Checking
    // the size first keeps the comparison from starting before the buffer.
    ASSERT_GE(bytes.size(), sizeof tail);
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - sizeof tail, tail, sizeof tail));

    const boost::shared_ptr<Scene> read = RoundTrip(scene);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetVariables().empty());
    // This scene was created but never loaded from a file, so the flag comes back false.
    EXPECT_FALSE(read->IsLoaded());
}

TEST(SceneArchive, VariablesSharingSubValuesAreWrittenOnceAndReadBackShared)
{
    sVar structVar;
    structVar.mSubVars = boost::make_shared<std::vector<sNamedSubVar>>();
    structVar.mSubVars->push_back({"name", "s"});
    structVar.mSubVars->push_back({"long", std::string(40, 'q')});
    // Copying a variable copies its shared pointer, so the first two elements refer to one vector
    // of sub-values.
    const std::vector<sVar> vars = {structVar, structVar, sVar("plain")};

    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << vars; });
    // If the vector were written once per variable, the forty letters would appear twice and the
    // first and last positions would differ. The read below shows that they were written at all.
    EXPECT_EQ(bytes.find(std::string(40, 'q')), bytes.rfind(std::string(40, 'q'))) << "one vector record";

    std::vector<sVar> read;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> read; });
    ASSERT_EQ(read.size(), 3u);
    ASSERT_TRUE(read[0].IsStruct());
    // This compares pointers, not contents: after reading, a change made through one variable must
    // still be seen through the other.
    EXPECT_EQ(read[0].mSubVars, read[1].mSubVars);
    EXPECT_EQ(read[0].mSubVars->size(), 2u);
    EXPECT_EQ((*read[0].mSubVars)[1].mValue, std::string(40, 'q'));
    EXPECT_FALSE(read[2].IsStruct());
    EXPECT_EQ(read[2].mValue, "plain");
}

}  // namespace
