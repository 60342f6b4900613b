// The object table, the scene link, the invisible button with its state
// rule, and mouse routing through the real widget manager.
#include <functional>
#include <memory>
#include <vector>

#include "scene/ObjectTestSupport.h"
#include "scenegraph/TTransformTree.h"

namespace {

using ObjectTest::Log;
using ObjectTest::LogObject;
using Tesmi::BaseObject;
using Tesmi::BaseObjectRef;
using Tesmi::FindBaseObject;
using Tesmi::FindBaseObjectAfter;
using Tesmi::GetBaseObject;

// Adds nothing to the base behaviour but the one override needed to create objects of it. Clone
// gives null, so an object of this class must not be used where a real clone is expected.
class PlainObject : public BaseObject {
public:
    using BaseObject::BaseObject;
    Tesmi::TClipContent* Clone() const override { return nullptr; }
};

using ObjectTable = ObjectTest::ObjectFixture;

TEST_F(ObjectTable, FullTableLeavesTheNextObjectUnregisteredAndReusesFreedIndexesLowestFirst)
{
    std::vector<std::unique_ptr<PlainObject>> objects;
    // A null name is replaced by one made from the table index, padded to at least two digits: 7
    // gives "07", 255 stays "255". A null parent path becomes "_root".
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i)
        objects.push_back(std::make_unique<PlainObject>(nullptr, nullptr, scene));
    EXPECT_EQ(objects[7]->mName, "BaseObject07");
    EXPECT_EQ(objects[255]->mName, "BaseObject255");
    EXPECT_EQ(objects[7]->mParentPath, "_root");

    // With the table full, the object is still made but keeps index -1. It remains usable: its
    // name is built from -1 and its button gets the id 1000 - 1 = 999, but lookups by index or
    // name do not find it.
    PlainObject extra("", "", scene);
    EXPECT_EQ(extra.mIndex, -1);
    EXPECT_EQ(extra.mName, "BaseObject-1");
    extra.mGame = screen.get();
    ASSERT_TRUE(extra.SetSize(4, 4, false));
    EXPECT_EQ(extra.GetButton()->mId, 999);
    EXPECT_EQ(GetBaseObject(-1), nullptr);
    EXPECT_FALSE(FindBaseObject("BaseObject-1").IsValid());
    EXPECT_EQ(GetBaseObject(256), nullptr);

    const BaseObjectRef three(3);
    const BaseObjectRef four(4);
    // The entries are freed in the order 4, 3, but filled again in the order 3, 4.
    objects[4].reset();
    objects[3].reset();
    EXPECT_FALSE(three.IsValid());
    EXPECT_EQ(three.Get(), nullptr);
    PlainObject again("Again", "", scene);
    EXPECT_EQ(again.mIndex, 3);
    // A handle refers to the table entry and not to the object. One kept past the destruction of
    // its object turns valid again, for a different object, as soon as the entry is reused.
    EXPECT_EQ(three.Get(), &again) << "an old handle sees the new object";
    EXPECT_FALSE(four.IsValid());
    // The entry 3 is held by the object above, so this temporary gets 4 and frees it again at the
    // end of the statement.
    EXPECT_EQ(PlainObject("Next", "", scene).mIndex, 4);
}

TEST_F(ObjectTable, SearchByNameWalksEachMatchOnceAndEndsAtTheLastEntry)
{
    PlainObject a("Key", "", scene), b("Door", "", scene), c("Key", "", scene);
    // The expectations below use fixed indexes, which hold only if the table was empty at the
    // start of the test.
    ASSERT_EQ(c.mIndex, 2);
    EXPECT_EQ(FindBaseObject("Key"), BaseObjectRef(0));
    // The search starts one past the given index, so passing the last match leads to the next one.
    // A negative index starts at the first entry, and 255, the last one, leaves nothing to search.
    EXPECT_EQ(FindBaseObjectAfter(0, "Key"), BaseObjectRef(2));
    EXPECT_EQ(FindBaseObjectAfter(2, "Key"), BaseObjectRef());
    EXPECT_EQ(FindBaseObjectAfter(-7, "Door"), BaseObjectRef(1));
    EXPECT_EQ(FindBaseObjectAfter(255, "Key"), BaseObjectRef());
    EXPECT_EQ(FindBaseObject("key"), BaseObjectRef()) << "names compare byte for byte";
    EXPECT_EQ(FindBaseObject(nullptr), BaseObjectRef());
}

using SceneLink = ObjectTest::ObjectFixture;

TEST_F(SceneLink, AttachesOnlyToAnEmptyClipAtItsPathAndLeavesForeignContentAlone)
{
    AddClip("Door");
    const auto filled = AddClip("Box");
    const auto foreign = boost::make_shared<PlainObject>();
    // The clip must be filled before the object named "Box" is made, because the constructor
    // already tries to attach.
    filled->SetContent(foreign);
    const auto parent = AddClip("Shelf");
    parent->AddNewChild({}, "Cup");

    {
        // The four objects cover an empty clip, a filled one, a nested one reached through its
        // parent path, and a missing one. They die at the end of the block, so the check after it
        // sees what their destructors did to the clips.
        PlainObject door("Door", nullptr, scene), box("Box", nullptr, scene), cup("Cup", "_root.Shelf", scene),
            lost("Lost", nullptr, scene);
        EXPECT_EQ(scene->FindClip("_root.Door")->GetContent(), door.mDelegate);
        EXPECT_EQ(door.mDelegate->mIndex, door.mIndex);
        EXPECT_EQ(filled->GetContent(), foreign);
        EXPECT_EQ(scene->FindClip("_root.Shelf.Cup")->GetContent(), cup.mDelegate);
        EXPECT_TRUE(lost.mDelegate) << "made although the clip is missing";
        EXPECT_FALSE(lost.GetClip());

        // There is no clip called "Cupboard", so the renamed object cannot attach again and the
        // call returns false. The old clip is released all the same.
        EXPECT_TRUE(door.SetName("Cupboard") == false);
        EXPECT_FALSE(scene->FindClip("_root.Door")->GetContent()) << "renaming detaches";
    }
    EXPECT_EQ(filled->GetContent(), foreign) << "destroying the unattached object leaves the content";

    // Without a scene not even the delegate is made, unlike for "Lost", which has a scene but no
    // clip.
    PlainObject orphan("Door", nullptr, boost::shared_ptr<Tesmi::Scene>());
    EXPECT_FALSE(orphan.AttachToScene());
    EXPECT_FALSE(orphan.mDelegate);
}

TEST_F(SceneLink, EachObjectIsDrawnOnceByTheContainerOrByItsClip)
{
    const auto clip = AddClip("Lamp");
    const auto object = MakeObject("Lamp");
    // Both drawing paths run on each call, and the log counts how many of them really drew. The
    // flag mDrawnByContainer must let exactly one through: none would lose the object, two would
    // draw it double.
    const auto draw = [&] {
        log->clear();
        clip->GetContent()->Draw(nullptr, nullptr);
        object->DrawInContainer(nullptr);
        return log->size();
    };
    EXPECT_EQ(draw(), 1u);
    object->mDrawnByContainer = false;
    EXPECT_EQ(draw(), 1u);
    EXPECT_EQ(*log, Log{"Lamp draw"});
}

TEST_F(SceneLink, AFollowingObjectMovesWithItsClipTogetherWithItsButton)
{
    const auto clip = AddClip("Bird");
    const auto object = MakeObject("Bird", 100, 100, 20, 10);
    // Moving the clip has no effect on the object until following is switched on.
    clip->SetTranslation(50, 60);
    EXPECT_EQ(object->GetTranslationAbsolute().x, 100.0f) << "not following yet";
    object->SetFollowClip(true);
    clip->SetTranslation(300, 200);
    EXPECT_EQ(object->GetTranslationAbsolute().x, 300.0f);
    EXPECT_EQ(object->GetTranslationAbsolute().y, 200.0f);
    // The button keeps its centre on the object: 300 - 20 / 2 = 290 across and 200 - 10 / 2 = 195
    // down.
    EXPECT_EQ(object->GetButton()->mX, 290.0f);
    EXPECT_EQ(object->GetButton()->mY, 195.0f);
}

TEST_F(SceneLink, DestroyingACopyLeavesTheButtonTheClipAndTheTableEntryInPlace)
{
    const auto clip = AddClip("Vase");
    const auto object = MakeObject("Vase");
    const auto button = object->GetButton();
    {
        const std::function<void()> holder = [copy = LogObject(*object)] {};
        // Making the copy must not take over the entry either: the table still gives the original
        // while the copy is alive.
        EXPECT_EQ(GetBaseObject(object->mIndex), object.get());
    }
    EXPECT_EQ(GetBaseObject(object->mIndex), object.get());
    EXPECT_EQ(clip->GetContent(), object->mDelegate);
    EXPECT_EQ(object->GetButton(), button);
    EXPECT_TRUE(Manager().HasWidget(button.get()));

    // A click shows that input still reaches the original. Entry 0 of the log is the pointer
    // entering, so the press is entry 1.
    Click(100, 100);
    EXPECT_EQ(log->at(1), "Vase down");
}

using ObjectButton = ObjectTest::ObjectFixture;

TEST_F(ObjectButton, StateRuleHoldsBeforeAndAfterTheButtonIsMade)
{
    struct Case {
        bool visible, enabled, active;
    };
    const std::vector<Case> cases = {{true, true, true},   {false, true, true}, {true, false, true},
                                     {true, true, false},  {false, false, false}};
    for (const Case c : cases) {
        // Each case runs in both orders, since a state set while there is no button has to be
        // applied when the button is made.
        for (const bool before : {true, false}) {
            auto object = boost::make_shared<LogObject>("Thing", scene, log);
            object->mGame = screen.get();
            const auto apply = [&] {
                object->SetHidden(!c.visible);
                object->SetDisabled(!c.enabled);
                object->mSetActive(c.active);
            };
            if (before)
                apply();
            ASSERT_TRUE(object->SetSize(10, 10, false));
            if (!before)
                apply();
            const auto& button = *object->GetButton();
            // The button is enabled only if all three switches are on, whereas GetHitWhenHidden
            // follows visibility alone. The button itself is invisible in every case.
            const bool clickable = c.visible && c.enabled && c.active;
            EXPECT_EQ(button.mDisabled, !clickable) << c.visible << c.enabled << c.active << before;
            EXPECT_EQ(button.GetHitWhenHidden(), c.visible) << c.visible << c.enabled << c.active << before;
            EXPECT_FALSE(button.mVisible);
        }
    }
}

TEST_F(ObjectButton, AHiddenObjectIsNeverClickedAndHidingTwiceChangesNothing)
{
    auto hidden = boost::make_shared<LogObject>("Ghost", scene, log);
    hidden->mGame = screen.get();
    hidden->SetPosition(100, 100);
    hidden->SetHidden(true);
    hidden->SetSize(20, 20, false);
    Click(100, 100);
    EXPECT_EQ(*log, Log{}) << "hidden before its button was made";

    hidden->SetHidden(false);
    hidden->SetHidden(true);
    // Changed directly on the button as a probe: if the repeated SetHidden(true) applied the state
    // again, mDisabled would go back to true.
    hidden->GetButton()->SetDisabled(false);
    hidden->SetHidden(true);
    EXPECT_FALSE(hidden->GetButton()->mDisabled) << "the second call does nothing";
    EXPECT_FALSE(hidden->GetButton()->GetHitWhenHidden());
}

TEST_F(ObjectButton, DeactivatingAHoveredObjectRunsItsLeaveFirst)
{
    const auto object = MakeObject("Lever");
    Manager().MouseMove(100, 100);
    ASSERT_TRUE(object->mHovered);
    // Drops the line written on entering, so that the front of the log is the first effect of the
    // deactivation.
    log->clear();
    object->mSetActive(false);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->front(), "Lever leave disabled=0") << "before the button is disabled";
    EXPECT_FALSE(object->mHovered);
    EXPECT_TRUE(object->GetButton()->mDisabled);
}

TEST_F(ObjectButton, SizeAndHitImageCentreTheButtonOnTheObject)
{
    const auto object = MakeObject("Box", 100, 50, 21, 11);
    const auto& button = *object->GetButton();
    // Halves are whole numbers: 100 - 21 / 2 = 90 and 50 - 11 / 2 = 45.
    EXPECT_EQ(button.mX, 90.0f);
    EXPECT_EQ(button.mY, 45.0f);
    EXPECT_EQ(button.mHitRect.mWidth, 21);
    EXPECT_EQ(button.mListener, static_cast<Tesmi::ButtonListener*>(screen.get()));

    // The cell width of 30.7 is cut to 30. The button is centred by the cell and not by the image,
    // at 100 - 15 = 85 and 50 - 20 = 30.
    ObjectTest::CellImage strip(120, 40, 30.7f, 40.0f);
    ASSERT_TRUE(object->SetHitImage(&strip, false));
    EXPECT_EQ(object->mWidth, 30);
    EXPECT_EQ(object->mHeight, 40);
    EXPECT_EQ(button.mHitRect.mWidth, 120) << "the hit rectangle covers the whole image";
    EXPECT_EQ(button.mX, 85.0f);
    EXPECT_EQ(button.mY, 30.0f);
    EXPECT_EQ(button.mUpImage, &strip);

    // A null image is accepted and gives an area of one pixel. Half of 1 is 0, so the button then
    // sits exactly at the object's position.
    ASSERT_TRUE(object->SetHitImage(nullptr, false));
    EXPECT_EQ(object->mWidth, 1);
    EXPECT_EQ(object->mHeight, 1);
    EXPECT_EQ(button.mX, 100.0f);

    object->SetPosition(10, 20);
    EXPECT_EQ(button.mY, 20.0f);

    PlainObject unowned("Free", "", scene);
    EXPECT_FALSE(unowned.SetSize(5, 5, false)) << "no button without an owning screen";
    EXPECT_FALSE(unowned.GetButton());
}

TEST_F(ObjectButton, RecreatingKeepsOneButtonInTheTree)
{
    const auto object = MakeObject("Crate");
    // Holding the old button keeps its memory in use, so the new one cannot get the same address
    // and the comparison below is meaningful.
    const auto first = object->GetButton();
    const size_t widgets = Manager().GetChildren().size();
    ASSERT_TRUE(object->SetSize(20, 10, true));
    EXPECT_NE(object->GetButton(), first);
    // The old button has to leave the tree when it is replaced, or it would go on catching input.
    EXPECT_FALSE(Manager().HasWidget(first.get()));
    EXPECT_EQ(Manager().GetChildren().size(), widgets);
    ASSERT_TRUE(object->SetSize(20, 10, false));
    EXPECT_EQ(Manager().GetChildren().size(), widgets);
}

TEST_F(ObjectButton, PressesReachTheObjectBeforeTheScreenWithItsButtonId)
{
    const auto object = MakeObject("Chest");
    Manager().MouseMove(100, 100);
    Manager().MouseDown(100, 100, 1);
    Manager().MouseUp(100, 100, 1);
    Manager().MouseDown(100, 100, -1);
    Manager().MouseUp(100, 100, -1);
    Manager().MouseMove(400, 400);
    const std::string id = std::to_string(1000 + object->mIndex);
    // Within a press the object is told before the screen. Releases do not reach the screen's log,
    // and the right release adds no line at all.
    EXPECT_EQ(*log, (Log{"Chest enter", "Chest down", "screen down " + id + " 0", "Chest up", "Chest right down",
                         "screen down " + id + " 1", "Chest leave disabled=0"}));
    EXPECT_FALSE(object->mPressed);
    EXPECT_FALSE(object->mHovered);
}

TEST_F(ObjectButton, APressThatDropsTheLastOwnerKeepsTheObjectUntilItEnds)
{
    auto object = MakeObject("Bomb");
    // The lambda captures the only owner by reference, so the object loses it in the middle of its
    // own press. The press must hold another reference until it returns.
    object->onDown = [&] { object.reset(); };
    Click(100, 100);
    EXPECT_FALSE(object);
    EXPECT_EQ(log->at(1), "Bomb down");
    // The object was alone in the table at entry 0, which must be free again after the click.
    EXPECT_EQ(GetBaseObject(0), nullptr);
}

}  // namespace
