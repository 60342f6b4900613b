// Object descriptions read from a scene's struct variables, and the objects
// container.
#include <vector>

#include "scene/ObjectTestSupport.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"

namespace {

using Tesmi::ObjectsContainer;

// Each test writes its struct variables into a scene file with an empty root, loads it through the
// real reader and then asks the scene for a description by variable name.
class ObjectDescs : public ::testing::Test {
protected:
    boost::shared_ptr<Tesmi::Scene> Load(const std::string& variables)
    {
        const auto scene = Tesmi::CreateScene();
        // A failed load is reported with the scene's own error text but does not stop the test,
        // since a gtest ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(scene->Load(mFiles.Write("scene.xml", "<scene><root/><variables>" + variables +
                                                            "</variables></scene>")))
            << scene->GetLastError();
        return scene;
    }
    SceneTest::SceneFiles mFiles;
};

TEST_F(ObjectDescs, ObjectDescriptionsTakeTheirDefaultsForWhatTheStructOmits)
{
    const auto scene = Load(
        "<struct name='Door' Width='0x40' Hint='L#DoorHint' Context='Ctx' OverImage='OVER' Glimmering='TRUE'/>"
        "<struct name='Empty' Unrelated='1'/>"
        "<var name='Plain' value='1'/>"
        "<struct name='Slot' Glimmering='1' ItemShiftX='2.5' ClickSound='X'/>"
        "<struct name='Gem' Icon='ICON' Lay='LAY'/>"
        "<struct name='Btn' Image='IMG' UseMask='true' ID='7' Text='T'/>");
    Tesmi::sActiveObjectDesc object;
    // The third argument gives the value of every field the struct omits. An empty one means the
    // type's own initial values, which is where Height 32 and HintTime -1 come from. Width '0x40'
    // is read as hexadecimal, 4 * 16 = 64, and the "L#" in front of the hint is dropped.
    ASSERT_TRUE(scene->GetObjectDesc("Door", object, {}));
    EXPECT_EQ(object.Width, 64);
    EXPECT_EQ(object.Height, 32);
    EXPECT_EQ(object.HintTime, -1);
    EXPECT_EQ(object.Hint, "DoorHint");
    EXPECT_EQ(object.Context, "Ctx");
    EXPECT_EQ(object.OverImage, "OVER");
    EXPECT_TRUE(object.Glimmering);
    EXPECT_EQ(object.ClickSound, "SND_COMMON_CLICK");

    Tesmi::sActiveObjectDesc defaults;
    defaults.Hint = "given";
    // A struct with no known field still counts as found, and the caller's defaults come through
    // unchanged.
    EXPECT_TRUE(scene->GetObjectDesc("Empty", object, defaults));
    EXPECT_EQ(object.Hint, "given");
    EXPECT_EQ(object.Width, 32);
    // The stale text shows that a failed call also overwrites its output with the defaults.
    // "Plain" exists but is no struct, so it fails like a missing name.
    object.Hint = "stale";
    EXPECT_FALSE(scene->GetObjectDesc("Plain", object, defaults));
    EXPECT_EQ(object.Hint, "given");
    EXPECT_FALSE(scene->GetObjectDesc("Missing", object, defaults));

    Tesmi::sItemSlotDesc slot;
    ASSERT_TRUE(scene->GetItemDesc("Slot", slot, {}));
    EXPECT_TRUE(slot.Glimmering);
    EXPECT_TRUE(slot.SnapItem);
    EXPECT_FLOAT_EQ(slot.ItemShiftX, 2.5f);
    EXPECT_EQ(slot.HintTime, 6);
    EXPECT_EQ(slot.ClickSound, "SND_COMMON_CLICK");  // not read for slots

    Tesmi::sHoItemInfo item;
    item.name = "gem";
    // The same object serves as output and defaults, so filling one must not spoil the other. The
    // name stays "gem", not the struct's "Gem", and Glimmering is true although the struct does
    // not mention it.
    ASSERT_TRUE(scene->GetInventoryItemDesc("Gem", item, item));
    EXPECT_EQ(item.name, "gem");
    EXPECT_EQ(item.Icon, "ICON");
    EXPECT_EQ(item.Lay, "LAY");
    EXPECT_TRUE(item.Glimmering);

    Tesmi::sSceneButtonDesc button;
    ASSERT_TRUE(scene->GetButtonDesc("Btn", button, {}));
    EXPECT_EQ(button.Image, "IMG");
    EXPECT_TRUE(button.UseMask);
    EXPECT_EQ(button.ID, 7);
    EXPECT_EQ(button.Text, "T");
}

using Container = ObjectTest::ObjectFixture;

TEST_F(Container, AddRemoveAndTakeKeepOrderAndSkipInactiveObjects)
{
    ObjectsContainer container;
    const auto a = MakeObject("A", 10, 10);
    const auto b = MakeObject("B", 50, 10);
    EXPECT_FALSE(container.AddObject({}));
    EXPECT_TRUE(container.AddObject(a));
    EXPECT_TRUE(container.AddObject(b));
    // Adding does not look for duplicates, so the list is now A, B, A. Removing A below drops both
    // entries and leaves only B.
    EXPECT_TRUE(container.AddObject(a));
    EXPECT_EQ(container.GetObjects().size(), 3u);
    container.RemoveObject(a);
    EXPECT_EQ(container.GetObjects(), std::vector<ObjectsContainer::ObjectPtr>{b});

    b->mSetActive(false);
    // An inactive object is refused and stays in the container; once active again, the same index
    // hands it out and removes it.
    EXPECT_FALSE(container.TakeObject(b->mIndex));
    EXPECT_EQ(container.GetObjects().size(), 1u);
    b->mSetActive(true);
    EXPECT_EQ(container.TakeObject(b->mIndex), b);
    EXPECT_TRUE(container.GetObjects().empty());

    container.AddObject(a);
    container.AddObject(b);
    std::vector<ObjectsContainer::ObjectPtr> copy{b};
    // The copy replaces what the target held: it starts as B and ends as A, B, not B, A, B.
    container.CopyObjectsTo(copy);
    EXPECT_EQ(copy, container.GetObjects());
    EXPECT_EQ(container.Clone(), nullptr);
}

TEST_F(Container, DrawsItsObjectsInOrderAndDisablesThemByTheStateRule)
{
    ObjectsContainer container;
    const auto a = MakeObject("A", 10, 10);
    const auto b = MakeObject("B", 50, 10);
    const auto c = MakeObject("C", 90, 10);
    c->mDrawnByContainer = false;
    // B goes in before A, against their order of creation, so the drawing order below can only
    // come from the order of adding.
    container.AddObject(b);
    container.AddObject(a);
    container.AddObject(c);
    log->clear();
    container.Draw(nullptr, nullptr);
    EXPECT_EQ(*log, (ObjectTest::Log{"B draw", "A draw"}));

    a->SetHidden(true);
    b->mSetActive(false);
    // Disabling and enabling again must not wake every button: hidden A and inactive B stay
    // disabled, while C is enabled even though the container does not draw it.
    container.SetObjectsDisabled(true);
    container.SetObjectsDisabled(false);
    EXPECT_TRUE(a->GetButton()->mDisabled);
    EXPECT_TRUE(b->GetButton()->mDisabled);
    EXPECT_FALSE(c->GetButton()->mDisabled);
}

TEST_F(Container, DestroyingTheContainerOnlyReleasesItsObjects)
{
    const auto clip = AddClip("Kept");
    auto kept = MakeObject("Kept");
    {
        ObjectsContainer container;
        container.AddObject(kept);
        // The container holds the only lasting reference to this object, so the end of the block
        // destroys it and its name can no longer be found.
        container.AddObject(MakeObject("Dropped"));
        EXPECT_NE(Tesmi::FindBaseObject("Dropped").Get(), nullptr);
    }
    EXPECT_EQ(Tesmi::FindBaseObject("Dropped").Get(), nullptr);
    // The local pointer keeps this object alive. The container's end must leave its clip content,
    // its enabled button and its place in the widget manager as they were.
    EXPECT_EQ(clip->GetContent(), kept->mDelegate);
    EXPECT_FALSE(kept->GetButton()->mDisabled);
    EXPECT_EQ(kept->GetButton()->GetParent(), &Manager());
}

}  // namespace
