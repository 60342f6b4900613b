// Saved records of scene objects and of the objects container: round trips
// through the project archive, handlers by name, sentinels and table entries.
#include <cstdint>
#include <cstring>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectTestSupport.h"
#include "scene/ObjectsContainer.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "support/ResourceManagerScope.h"

// The owner of the handlers in these records.
class RecordTestDoor {
public:
    void Open(Tesmi::ActiveObject& object) { opened = object.GetName(); }
    // Takes its text by value, so a bound argument such as "twice" has to be stored in the record
    // along with the handler.
    void Knock(std::string how) { knocked = how; }
    void Unregistered(Tesmi::ActiveObject&) {}
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // Only opened is saved. A loaded door can therefore have a value in knocked only if its
        // handler was called after loading.
        ar& opened;
    }
    std::string opened;
    std::string knocked;
};

// The export key lets a handler's owner be found by class name when a record is read.
BOOST_CLASS_EXPORT(RecordTestDoor)
TESMI_REGISTER_CALLBACK(RecordTestDoor, Open);
// A member function can be saved only if it is registered like this. Unregistered has no such
// line, and the test of a handler written as absent relies on that.
TESMI_REGISTER_CALLBACK(RecordTestDoor, Knock);

namespace {

using nsFunctionInfo::Bind;
using Tesmi::ActiveObject;
using Tesmi::BaseObject;
using Tesmi::GetBaseObject;

// Records name images and refer to the running game, so a manifest with one real image is loaded
// and the screen made current before a test starts. Save and Load go through a base class pointer,
// so the record must carry the actual class. An object has to be destroyed before its record is
// loaded, because its table entry must be free.
class ObjectRecords : public ObjectTest::ObjectFixture {
protected:
    ObjectRecords()
    {
        // The image and the manifest must be on disk before the manifest is read, and the manifest
        // must be read before its group can be loaded.
        mResources.WriteImage("hit", 40, 20);
        TestSupport::WriteFile(mResources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Test\"><SetDefaults path=\"" +
                                   mResources.Folder().Path() +
                                   "\"/><Image id=\"HIT\" path=\"hit\"/></Resources></ResourceManifest>");
        EXPECT_TRUE(mResources.Resources().LoadResourceManifest(mResources.Folder().File("list.xml")));
        EXPECT_TRUE(mResources.Resources().LoadGroup("Test"));
        // Loaded objects are expected to have this screen as their mGame.
        Tesmi::GamesBase::SetCurrentGame(screen.get());
    }
    // Stored pointers outlive a single load, so they are dropped here and do not reach the next
    // test.
    ~ObjectRecords() override { Tesmi::ClearStoredPointers(); }

    boost::shared_ptr<ActiveObject> MakeActive(const char* name)
    {
        const auto object = ActiveObject::Create(name, nullptr, scene);
        object->mGame = screen.get();
        object->SetPosition(120, 80);
        object->SetSize(20, 10, false);
        return object;
    }
    static std::string Save(const boost::shared_ptr<BaseObject>& object)
    {
        return SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << object; });
    }
    // Loads the object; the scene read with it is kept in `loadedScene`.
    boost::shared_ptr<BaseObject> Load(const std::string& bytes)
    {
        boost::shared_ptr<BaseObject> object;
        SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
            ar >> object;
            // The object refers to its scene only weakly. Without this strong pointer the scene
            // could be gone before the test looks at its clips.
            loadedScene = object->GetScene().lock();
        });
        return object;
    }

    RenderTest::ResourceScope mResources;
    // Must stay below mResources: members are set up in the order of their declaration, and this
    // one takes the address of the other's manager.
    TestSupport::ResourceManagerScope mGlobal{&mResources.Resources()};
    boost::shared_ptr<Tesmi::Scene> loadedScene;
};

TEST_F(ObjectRecords, AnActiveObjectComesBackWithItsStateButtonHandlersAndClip)
{
    AddClip("Vase");
    const auto door = boost::make_shared<RecordTestDoor>();
    auto vase = MakeActive("Vase");
    vase->SetHint("VaseHint");
    vase->SetContext("VaseCtx");
    vase->mHintTime = 12;
    vase->mClickSound = "SND_VASE";
    vase->mShowHintOnClick = false;
    vase->mGlimmering = true;
    vase->mDrawnByContainer = false;
    vase->SetHitImage(Tesmi::FindResourceImage("HIT"), false);
    vase->SetPosition(120, 80);
    vase->SetDisabled(true);
    vase->GetButton()->SetHoverCursor(3);
    vase->SetFollowClip(true);
    vase->SetHoverClip("_root.glow");
    vase->mClickHandler = Bind(&RecordTestDoor::Open, door, nsFunctionInfo::_1);
    vase->mEnterHandler = Bind(&RecordTestDoor::Knock, door, std::string("twice"));
    const int index = vase->mIndex;
    const std::string bytes = Save(vase);
    // Frees the table entry. The record asks for the same index again, and loading into a taken
    // entry throws.
    vase.reset();
    ASSERT_EQ(GetBaseObject(index), nullptr);

    const auto loaded = boost::dynamic_pointer_cast<ActiveObject>(Load(bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mIndex, index);
    EXPECT_EQ(GetBaseObject(index), loaded.get());
    EXPECT_EQ(loaded->GetSelf(), loaded);
    EXPECT_EQ(loaded->GetHint(), "VaseHint");
    EXPECT_EQ(loaded->mContext, "VaseCtx");
    EXPECT_EQ(loaded->mHintTime, 12);
    EXPECT_EQ(loaded->mClickSound, "SND_VASE");
    EXPECT_FALSE(loaded->mShowHintOnClick);
    EXPECT_TRUE(loaded->mGlimmering);
    EXPECT_FALSE(loaded->mDrawnByContainer);
    EXPECT_FALSE(loaded->mEnabled);
    // The path set before the save does not come back: a loaded object starts without a hover
    // clip.
    EXPECT_EQ(loaded->mHoverClip, "");
    EXPECT_EQ(loaded->mGame, screen.get());
    EXPECT_FLOAT_EQ(loaded->GetTranslationAbsolute().x, 120);

    const auto button = loaded->GetButton();
    ASSERT_TRUE(button);
    // The id follows from the restored index, so the screen sees the same button id as before the
    // save.
    EXPECT_EQ(button->mId, 1000 + index);
    EXPECT_TRUE(button->mDisabled);
    EXPECT_EQ(button->mHoverCursor, 3);
    EXPECT_EQ(button->mUpImage, Tesmi::FindResourceImage("HIT"));
    // The width comes from the hit image, which is 40 pixels wide, and not from the 20 set when
    // the object was made.
    EXPECT_EQ(loaded->mWidth, 40);
    EXPECT_TRUE(button->mUseHitMap) << "the hit image's alpha test comes back";

    ASSERT_TRUE(loadedScene);
    EXPECT_EQ(loadedScene->FindClip("_root.Vase")->GetContent(), loaded->mDelegate);
    EXPECT_TRUE(loaded->mDelegate->mFollow);

    // Checked with ASSERT because calling an empty boost::function throws.
    ASSERT_FALSE(loaded->mClickHandler.empty());
    ASSERT_FALSE(loaded->mEnterHandler.empty());
    EXPECT_TRUE(loaded->mUseHandler.empty());
    loaded->mClickHandler(*loaded);
    loaded->mEnterHandler();
    // target gives a pointer only if the stored type matches exactly, so the type is taken from
    // the same Bind expression, which decltype does not run. The owner reached this way is the one
    // made by the load, not the local door.
    const auto* binder = loaded->mClickHandler.target<decltype(Bind(&RecordTestDoor::Open, door, nsFunctionInfo::_1))>();
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->mOwner->opened, "Vase");
    EXPECT_EQ(loaded->mEnterHandler
                  .target<decltype(Bind(&RecordTestDoor::Knock, door, std::string()))>()
                  ->mOwner->knocked,
              "twice");
}

// The alpha test is as it was before the save: on with a hit image, off when
// switched off afterwards.
TEST_F(ObjectRecords, TheAlphaTestOfAHitImageComesBackAsItWas)
{
    for (const bool use : {true, false}) {
        SCOPED_TRACE(use);
        auto jar = MakeActive("Jar");
        jar->SetHitImage(Tesmi::FindResourceImage("HIT"), false);
        // SetHitImage switches the test on, so switching it off has to come after it.
        if (!use)
            jar->SetUseHitMap(false);
        ASSERT_EQ(jar->GetButton()->mUseHitMap, use);
        const std::string bytes = Save(jar);
        jar.reset();
        const auto loaded = Load(bytes);
        ASSERT_TRUE(loaded && loaded->GetButton());
        EXPECT_EQ(loaded->GetButton()->mUseHitMap, use);
        EXPECT_EQ(loaded->mUseHitMap, use);
        // Two loads run in one test, so the stored pointers of the first round are cleared before
        // the second.
        Tesmi::ClearStoredPointers();
    }
}

TEST_F(ObjectRecords, AnUnregisteredHandlerIsWrittenAsAbsentWithAMessage)
{
    const auto door = boost::make_shared<RecordTestDoor>();
    auto box = MakeActive("Box");
    box->mClickHandler = Bind(&RecordTestDoor::Unregistered, door, nsFunctionInfo::_1);
    // The capture encloses the save alone, so the comparison covers everything the save prints and
    // nothing else.
    testing::internal::CaptureStdout();
    const std::string bytes = Save(box);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saving boost::function failed - There is no function info\n");
    box.reset();
    const auto loaded = boost::dynamic_pointer_cast<ActiveObject>(Load(bytes));
    // The missing handler must not upset the rest of the record: the object itself still loads.
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->mClickHandler.empty());
}

// The offset of the n-th sentinel from the end.
std::size_t SentinelFromEnd(const std::string& bytes, int n)
{
    // A local copy gives the constant an address, so that its four bytes can be searched for in
    // the order in which they lie in memory.
    const std::int32_t sentinel = BaseObject::kRecordSentinel;
    const std::string pattern(reinterpret_cast<const char*>(&sentinel), 4);
    // Starting at npos makes rfind search from the very end. Later rounds start one position below
    // the last hit, so that the same place is not found twice.
    std::size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
        at = bytes.rfind(pattern, at == std::string::npos ? at : at - 1);
    return at;
}

TEST_F(ObjectRecords, AWrongSentinelOrATakenEntryThrowsZeroAndAnUnregisteredObjectStaysUnregistered)
{
    auto jar = MakeActive("Jar");
    const int index = jar->mIndex;
    const std::string bytes = Save(jar);

    // The entry is still taken by the original.
    try {
        // The jar is still alive here, so the index in the record is in use.
        Load(bytes);
        ADD_FAILURE() << "no throw";
    } catch (int thrown) {
        EXPECT_EQ(thrown, 0);
    }
    // The failed load must clean up only after itself: the original keeps both its table entry and
    // its button.
    EXPECT_EQ(GetBaseObject(index), jar.get());
    EXPECT_EQ(jar->GetButton()->GetParent(), &Manager());
    jar.reset();

    for (int n : {1, 2, 3}) {  // the active object's last, the base record's last, the active object's middle one
        std::string damaged = bytes;
        const std::size_t at = SentinelFromEnd(damaged, n);
        ASSERT_NE(at, std::string::npos);
        // Flipping one bit makes the sentinel differ while the record keeps its length, so the
        // load fails at this check and not for lack of data.
        damaged[at] ^= 1;
        try {
            Load(damaged);
            ADD_FAILURE() << "no throw for sentinel " << n;
        } catch (int thrown) {
            EXPECT_EQ(thrown, 0);
        }
        // The partly loaded object must give its entry back. Otherwise the next round would fail
        // on the taken entry and no longer test its own sentinel.
        EXPECT_EQ(GetBaseObject(index), nullptr) << n;
    }

    // An object saved while unregistered (here made for loading) loads unregistered.
    const auto loose = boost::make_shared<ActiveObject>();
    // Default construction gives no table entry, so the index saved is -1. After the load there is
    // still no entry and no button, and a search by name finds nothing.
    loose->mName = "Loose";
    const auto loaded = Load(Save(loose));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mIndex, -1);
    EXPECT_EQ(loaded->GetButton(), nullptr);
    EXPECT_EQ(Tesmi::FindBaseObject("Loose").Get(), nullptr);
    EXPECT_FALSE(ActiveObject::sSharedFlag);
    // The flag is static and keeps its value beyond this test, so it is set here by hand.
    ActiveObject::sSharedFlag = true;

    // A damaged index far outside the table is no crash either.
    const auto stray = boost::make_shared<ActiveObject>();
    // Indexes run from 0 to 255. One outside that range is treated on loading like -1, and the
    // object stays unregistered.
    stray->mIndex = 300;
    const auto strayLoaded = Load(Save(stray));
    ASSERT_TRUE(strayLoaded);
    EXPECT_EQ(strayLoaded->mIndex, -1);
}

TEST_F(ObjectRecords, TheContainerComesBackWithItsObjectsShared)
{
    auto container = boost::make_shared<Tesmi::ObjectsContainer>();
    auto a = MakeActive("A");
    auto b = MakeActive("B");
    container->AddObject(a);
    container->AddObject(b);
    // The same object is added a second time on purpose: the container keeps duplicates, and after
    // loading both places must point to one object and not to two equal ones.
    container->AddObject(a);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << container; });
    // The container shares ownership of its objects, so it has to go along with a and b before
    // their table entries are free for the load.
    container.reset();
    a.reset();
    b.reset();

    boost::shared_ptr<Tesmi::ObjectsContainer> loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    ASSERT_TRUE(loaded);
    const auto& objects = loaded->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], objects[2]);
    EXPECT_EQ(objects[0]->GetName(), "A");
    EXPECT_EQ(objects[1]->GetName(), "B");
    // The table must lead to the very object held by the container.
    EXPECT_EQ(Tesmi::FindBaseObject("B").Get(), objects[1].get());
}

TEST(ObjectKeys, ExportKeysAndCallbackNamesOfSceneObjectsAreRegistered)
{
    // These keys are written into saved records, so a renamed or unregistered class would make
    // existing records unreadable. They are registered before any test runs, which is why no
    // fixture is needed.
    for (const char* key : {"BaseObject", "BaseObject::BaseRenderDelegate", "ActiveObject", "ObjectsContainer"})
        EXPECT_TRUE(boost::serialization::extended_type_info::find(key)) << key;
    // Handlers are looked up by these names on loading, so they have to stay the same as well.
    for (const char* name : {"BaseObject::mSetActive", "TakeUseGamesBase::mEnableArrow"})
        EXPECT_TRUE(nsFunctionInfo::FindFunctionInfoByName(name)) << name;
}

}  // namespace
