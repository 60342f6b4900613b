// The take-and-use screen's sub-locations, the scene objects it makes for
// them, exit arrows and the routing of presses on object buttons.
#include <algorithm>
#include <string>

#include "game/Item.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectTestSupport.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/ResourceManagerScope.h"

namespace {

using ObjectTest::Log;
using Tesmi::ActiveObject;
using Tesmi::TakeUseGamesBase;

// Records picks and returns of the held item.
class RoutingScreen : public ObjectTest::RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    bool PickItemById(int id) override
    {
        log->push_back("pick " + std::to_string(id));
        return false;
    }
    bool ReturnHeldItemToInventory() override
    {
        log->push_back("return");
        return false;
    }
    // Set after construction; the overrides use it unchecked, so no press may be routed before
    // that.
    std::shared_ptr<Log> log;
};

// A sub-location whose scene has a clip "Door" at (0, 0), a clip "Chest"
// at (300, 200) and the arrow clips "Exit.OVER" and "Exit.OUT"; the
// resource list has the pictures "HIT" (40 x 20), "OVER" and "ON".
class TakeUse : public ObjectTest::ObjectFixture {
protected:
    TakeUse()
    {
        // The order below is fixed: the manifest has to be loaded before its group, and the group
        // before a test looks up an image by id.
        mResources.WriteImage("hit", 40, 20);
        mResources.WriteImage("over", 8, 8);
        TestSupport::WriteFile(mResources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Test\">"
                               "<SetDefaults path=\"" + mResources.Folder().Path() + "\"/>"
                               "<Image id=\"HIT\" path=\"hit\"/><Image id=\"OVER\" path=\"over\"/>"
                               "<Image id=\"ON\" path=\"over\"/></Resources></ResourceManifest>");
        EXPECT_TRUE(mResources.Resources().LoadResourceManifest(mResources.Folder().File("list.xml")));
        EXPECT_TRUE(mResources.Resources().LoadGroup("Test"));
        // Door lies at the origin and Chest does not, which decides in the tests whether a passed
        // position counts. Height is given in hexadecimal, so 0x10 means 16.
        room.mScene = mFiles.Load(
            "<scene><root><clip name='Door'/><clip name='Chest' transx='300' transy='200'/>"
            "<clip name='Exit'><clip name='OVER' visible='0'/><clip name='OUT'/></clip>"
            "<clip name='Play' transx='200' transy='100'/></root><variables>"
            "<struct name='Play' Image='HIT' ID='77' Context='PlayCtx'/><struct name='Quit' Image='OVER'/>"
            "<struct name='ChestDef' Width='30' Height='0x10' Hint='ChestHint' Context='ChestCtx' HintTime='4'"
            " Glimmering='1' ClickSound='SND_CHEST' HitImage='HIT' OverImage='OVER' OnImage='ON'/>"
            "</variables></scene>");
    }

    RenderTest::ResourceScope mResources;
    // Takes the address of the resource manager, so it has to stay below mResources.
    TestSupport::ResourceManagerScope mGlobal{&mResources.Resources()};
    SceneTest::SceneFiles mFiles;
    TakeUseGamesBase::sSubGame room;
};

TEST_F(TakeUse, FactoriesNeedACurrentSubLocation)
{
    // With no current sub-location the factories give nothing back; the last check shows that a
    // refused object is not left registered under its name.
    EXPECT_FALSE(screen->CreateActiveObject("_root", "Door", 1, 2, "hint", {}));
    EXPECT_FALSE(screen->CreateActiveObjectWithCallback("_root", "Door", 1, 2, 3, 4, "hint", {}));
    EXPECT_FALSE(screen->CreateActiveObjectFromScene("_root", "Chest", "ChestDef"));
    EXPECT_FALSE(screen->AddObjectToSubGame(MakeObject("Loose"), true));
    EXPECT_EQ(Tesmi::FindBaseObject("Door").Get(), nullptr);
}

TEST_F(TakeUse, SubLocationsCarryTheirSceneAndResetToNewEmptyOnes)
{
    screen->SetCurrentSubGame(&room);
    EXPECT_EQ(screen->GetScene(), room.mScene.get());
    EXPECT_EQ(screen->GetCurrentSubGame(), &room);
    // These copies keep the old scene and container alive, so their addresses can't be reused and
    // the comparisons below prove that Reset made new ones.
    const auto oldScene = room.mScene;
    const auto oldContainer = room.mContainer;
    screen->CreateActiveObject("_root", "Door", 1, 2, "", {});
    room.Reset();
    EXPECT_TRUE(room.mObjects.empty());
    EXPECT_NE(room.mScene, oldScene);
    // Reset also clears the old scene itself, which others may still be holding.
    EXPECT_FALSE(oldScene->GetRoot());
    EXPECT_NE(room.mContainer, oldContainer);
    EXPECT_TRUE(room.mContainer->GetObjects().empty());
    screen->mReset();
    EXPECT_EQ(screen->GetCurrentSubGame(), nullptr);
    EXPECT_EQ(screen->GetScene(), nullptr);
}

TEST_F(TakeUse, ObjectsGoToTheirOwnClipUnlessItLiesAtTheOrigin)
{
    screen->SetCurrentSubGame(&room);
    // The clip Door lies at the origin, so the object takes the position passed here and the
    // container draws it.
    const auto door = screen->CreateActiveObjectWithCallback("_root", "Door", 50, 60, 20, 10, "DoorHint",
                                                             [&](ActiveObject&) { log->push_back("door"); });
    ASSERT_TRUE(door);
    EXPECT_EQ(door->mGame, screen.get());
    EXPECT_FLOAT_EQ(door->GetTranslationAbsolute().x, 50);
    EXPECT_TRUE(door->mDrawnByContainer);
    EXPECT_EQ(door->GetHint(), "DoorHint");
    EXPECT_EQ(door->mWidth, 20);
    EXPECT_EQ(room.mObjects.size(), 1u);
    EXPECT_EQ(room.mContainer->GetObjects().size(), 1u);
    // The clip lies at (300, 200), so the passed (5, 5) is ignored: the object's delegate becomes
    // the clip's content and the container no longer draws it.
    const auto chest = screen->CreateActiveObject("_root", "Chest", 5, 5, nullptr, {});
    EXPECT_FLOAT_EQ(chest->GetTranslationAbsolute().x, 300);
    EXPECT_FLOAT_EQ(chest->GetTranslationAbsolute().y, 200);
    EXPECT_FALSE(chest->mDrawnByContainer);
    EXPECT_EQ(room.mScene->FindClip("_root.Chest")->GetContent(), chest->mDelegate);

    Click(50, 60);
    // Compares the first 11 characters because the line goes on with the button's details. The
    // screen's line is the last one, so the object's own callback ran before it.
    EXPECT_EQ(log->back().substr(0, 11), "screen down");
    EXPECT_NE(std::find(log->begin(), log->end(), "door"), log->end());
}

TEST_F(TakeUse, ObjectsFromTheSceneTakeTheirDescription)
{
    screen->SetCurrentSubGame(&room);
    const auto chest = screen->CreateActiveObjectFromScene("_root", "Chest", "ChestDef");
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->GetHint(), "ChestHint");
    EXPECT_EQ(chest->mContext, "ChestCtx");
    EXPECT_EQ(chest->mHintTime, 4);
    EXPECT_TRUE(chest->mGlimmering);
    EXPECT_EQ(chest->mClickSound, "SND_CHEST");
    const auto button = chest->GetButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->mUpImage, Tesmi::FindResourceImage("HIT"));
    EXPECT_EQ(chest->mWidth, 40);  // the hit image sizes the area after the description's 30 x 16
    EXPECT_TRUE(button->mUseHitMap);
    EXPECT_EQ(button->mOverImage, Tesmi::FindResourceImage("OVER"));
    EXPECT_EQ(button->mDownImage, Tesmi::FindResourceImage("ON"));

    // A missing description is no error: the object is made with a 32 x 32 area, hint time -1, an
    // empty hint, the common click sound and no picture.
    const auto plain = screen->CreateActiveObjectFromScene("_root", "Door", "NoSuchDef");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mWidth, 32);
    EXPECT_EQ(plain->mHeight, 32);
    EXPECT_EQ(plain->mHintTime, -1);
    EXPECT_EQ(plain->GetHint(), "");
    EXPECT_EQ(plain->mClickSound, "SND_COMMON_CLICK");
    EXPECT_EQ(plain->GetButton()->mUpImage, nullptr);
}

TEST_F(TakeUse, ArrowsLightUpWhileTheMouseIsOverTheirObject)
{
    screen->SetCurrentSubGame(&room);
    // No clip is called Gate, so the object stands at the passed point, while the arrow clips it
    // lights are elsewhere in the scene.
    const auto exit = screen->CreateActiveObjectWithCallback("_root", "Gate", 500, 500, 20, 20, "", {});
    // The attached handlers show the child OVER and hide OUT when the mouse enters the object, and
    // swap them when it leaves.
    screen->AttachArrowHover(exit, "_root.Exit", room.mScene.get());
    const auto over = room.mScene->FindClip("_root.Exit.OVER");
    const auto out = room.mScene->FindClip("_root.Exit.OUT");
    Manager().MouseMove(500, 500);
    EXPECT_TRUE(over->IsVisible());
    EXPECT_FALSE(out->IsVisible());
    Manager().MouseMove(10, 10);
    EXPECT_FALSE(over->IsVisible());
    EXPECT_TRUE(out->IsVisible());
    const auto* info = nsFunctionInfo::FindFunctionInfo(exit->mEnterHandler);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), "TakeUseGamesBase::mEnableArrow");

    // Without a scene, a name or an object nothing is attached; missing clips are skipped.
    const auto other = screen->CreateActiveObjectWithCallback("_root", "Other", 600, 600, 20, 20, "", {});
    screen->AttachArrowHover(other, "", room.mScene.get());
    screen->AttachArrowHover(other, "_root.Exit", nullptr);
    screen->AttachArrowHover({}, "_root.Exit", room.mScene.get());
    // One check covers both calls above on this object, since either of them could have set the
    // handler.
    EXPECT_TRUE(other->mEnterHandler.empty());
    screen->mEnableArrow("_root.Missing", true, room.mScene.get());
}

TEST_F(TakeUse, SceneButtonsFollowTheirClipHiddenButClickable)
{
    screen->SetCurrentSubGame(&room);
    Tesmi::sSceneButtonDesc defaults;
    // The name serves twice: for the clip under the root that the button follows, and for the
    // variable struct that gives its picture, id and context.
    const auto play = screen->CreateSceneButton("Play", defaults);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->mId, 77);
    EXPECT_EQ(play->mUpImage, Tesmi::FindResourceImage("HIT"));
    EXPECT_FALSE(play->mUseHitMap);
    EXPECT_EQ(play->mHintText, "PlayCtx");
    EXPECT_EQ(play->mOwnerGame, screen.get());
    EXPECT_FALSE(play->mVisible);
    const auto content = room.mScene->FindClip("_root.Play")->GetContent();
    const auto controller = boost::dynamic_pointer_cast<Tesmi::TWidgetControler>(content);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetWidget().get(), play.get());
    EXPECT_FLOAT_EQ(play->mX, 180);  // centred on the clip
    EXPECT_FLOAT_EQ(play->mY, 90);
    // Moving the clip moves the button at once, with no update in between: 300 less half the width
    // of 40 gives 280.
    room.mScene->FindClip("_root.Play")->SetTranslation(300, 300);
    EXPECT_FLOAT_EQ(play->mX, 280);

    // The point lies within the button's new area, 280 to 320 by 290 to 310. The button is
    // invisible and still gets the press.
    Click(290, 305);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->back(), "screen down 77 0");

    defaults.UseMask = true;
    // Quit has a struct but no clip, so nothing hides or moves the button: it stays visible at x
    // 0. UseMask turns on its hit map.
    const auto quit = screen->CreateSceneButton("Quit", defaults);
    EXPECT_TRUE(quit->mVisible);
    EXPECT_FLOAT_EQ(quit->mX, 0);
    EXPECT_TRUE(quit->mUseHitMap);
}

// Makes the items of "item" elements with the picture "HIT".
class ItemScreen : public ObjectTest::RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    // Reads the scene of the current sub-location without a check, so that must be set before an
    // item is asked for.
    boost::shared_ptr<Tesmi::Item> CreateItemByNameWithData(const Tesmi::sItemDef& def, const char* parentPath) override
    {
        Tesmi::Image* image = Tesmi::FindResourceImage("HIT");
        return Tesmi::Item::Create(def.name.c_str(), parentPath, GetCurrentSubGame()->mScene, image, image, image,
                                   "", "");
    }
};

TEST_F(TakeUse, AnItemElementPutsItsItemOnItsClipInTheSubLocation)
{
    ItemScreen owner(&app, log);
    owner.SetCurrentSubGame(&room);
    // Loading asks the owner for the items, so the owner and its current sub-location must be in
    // place before Load.
    room.mScene->SetOwner(&owner);
    ASSERT_TRUE(room.mScene->Load(mFiles.Write(
        "items.xml", "<scene><root><item name='key' def='KeyDef' bEnabled='0' transx='50' transy='60'/>"
                     "<item name='coin' def='CoinDef' bNoMaskCollision='1'/></root></scene>")));
    const auto& objects = room.mContainer->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetName(), "key");
    EXPECT_FALSE(objects[0]->mActive);
    EXPECT_FALSE(objects[0]->mDrawnByContainer);
    EXPECT_FLOAT_EQ(objects[0]->GetTranslationAbsolute().x, 50);
    EXPECT_FLOAT_EQ(objects[0]->GetTranslationAbsolute().y, 60);
    EXPECT_EQ(objects[1]->GetName(), "coin");
    EXPECT_TRUE(objects[1]->mActive);
    EXPECT_FLOAT_EQ(objects[1]->GetTranslationAbsolute().x, 0);  // its clip lies at the origin
    EXPECT_TRUE(room.mObjects.empty()) << "items live only in the container";
    // The screen owner is a local and goes before the fixture's room, so the room is emptied while
    // its screen still exists.
    room.Reset();
}

// The screen keeps the pointed object's button while it points at it, so the
// pointing outlives the call and the frames after it.
TEST_F(TakeUse, PointingAtAnObjectLetsOnlyItsButtonTakeClicksUntilItIsPressed)
{
    const auto door = MakeObject("Door", 100, 100);
    const auto chest = MakeObject("Chest", 300, 200);
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    screen->PointAtObject(nullptr, count, 0, 0);
    EXPECT_FALSE(Manager().mMouseRestricted) << "a null object is ignored";

    screen->PointAtPosition(door, count, 0, 0);
    EXPECT_TRUE(door->GetButton()->mMouseAllowed);
    screen->UpdateElapsed(0.1f);
    EXPECT_TRUE(Manager().mMouseRestricted);
    const auto pressed = [this](const std::string& line) {
        return std::count(log->begin(), log->end(), line);
    };
    Click(300, 200);
    EXPECT_EQ(pressed("Chest down"), 0) << "another object takes no click";
    EXPECT_EQ(calls, 0);

    Click(100, 100);
    EXPECT_EQ(pressed("Door down"), 1);
    // The press that reaches the allowed button also runs the callback and lifts the restriction.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Manager().mMouseRestricted);
    EXPECT_FALSE(door->GetButton()->mMouseAllowed);
    screen->UpdateElapsed(0.1f);
    Click(100, 100);
    Click(300, 200);
    EXPECT_EQ(calls, 1) << "the callback runs once";
    // The counts cover the whole log: the door was pressed before and after the restriction was
    // lifted, while the chest got through once, after it.
    EXPECT_EQ(pressed("Door down"), 2);
    EXPECT_EQ(pressed("Chest down"), 1);
}

TEST(TakeUseRouting, LeftPressesPickByButtonIdRightPressesReturnTheHeldItem)
{
    Tesmi::TesmiAppBase app;
    auto log = std::make_shared<Log>();
    RoutingScreen screen(&app, log);
    screen.log = log;
    screen.ButtonDown(1007, 0, 1);
    screen.ButtonDown(1007, 1, 1);
    screen.ButtonDown(1007, 2, 1);
    // The second argument picks the route: 0 picks by button id, 1 returns the held item, and 2 is
    // logged and goes no further. In each case the screen's own line comes first.
    EXPECT_EQ(*log, (Log{"screen down 1007 0", "pick 1007", "screen down 1007 1", "return", "screen down 1007 2"}));
    EXPECT_FALSE(screen.AddHiddenObjectItem({}, "_root", "list", "KEY"));
    EXPECT_FALSE(screen.CreateItemByNameWithData({}, "_root"));
    // No fixture stands behind this test, so the static state is released here by hand.
    Tesmi::GamesBase::ReleaseStatics();
}

}  // namespace
