// The hidden-object scene a location carries: its set-up from the scene's
// elements, entering and leaving, the tutorial, completion and the cursor.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HOSubgame.h"
#include "game/HiddenObjectsList.h"
#include "game/ItemFixture.h"
#include "game/MenuView.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/Clip.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/StoredPointers.h"
#include "shell/TMenuWidget.h"

namespace {

using GameTest::Log;
using Tesmi::HOSubgame;
using Tesmi::Item;
using Tesmi::TMenuWidget;
using ItemPtr = boost::shared_ptr<Item>;

// Supplies the real HUD widget for a screen. The static_cast in the fixture's Hud() relies on this
// type.
class HudSpawner : public Tesmi::TMenuSpawner {
public:
    boost::shared_ptr<Tesmi::TMenuIntereface> Spawn(Tesmi::GamesBase* owner) override
    {
        return boost::make_shared<TMenuWidget>(owner);
    }
};

// Opens up the screen's protected hints and flags to the tests, and replaces the transition with
// one whose length a test can choose.
class HoScreen : public ItemSupport::ItemScreen {
public:
    using ItemScreen::ItemScreen;
    std::string Message() const { return Shown(mMessageHint); }
    std::string Description() const { return Shown(mDescriptionHint); }
    bool Pointing() const { return mPointing; }
    void SetReady(bool ready) { mReady = ready; }
    // Returns the seconds the transition is to last. Zero, the default, suits the tests that don't
    // look at the delay before completion.
    float BeginTransition() override { return transition; }
    float transition = 0;

private:
    // A hint that is absent and one that is no longer showing both give an empty string, so a test
    // can compare texts without first checking whether a hint exists.
    static std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
    {
        return hint && hint->IsShowing() ? hint->GetText() : "";
    }
};

// Elements of a scene: text id and type each.
struct ElementRow {
    const char* text;
    const char* type;
};

// A screen with the real HUD, pictures "LAY", "ICON", "TEX" and "CURSOR", a
// current profile and the list's font.
class HoSubgameTest : public ItemSupport::ItemTestBase {
protected:
    // The spawner is registered before the screen is made and installed, so that the HUD is a
    // TMenuWidget. Font, area size and spawner are static settings, shared by whatever is created
    // later.
    HoSubgameTest()
    {
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<HudSpawner>());
        ho = std::make_shared<HoScreen>(app.get(), &sounds);
        InstallScreen(ho);
        LoadPictures({"LAY", "ICON", "TEX", "CURSOR"});
        Tesmi::HiddenObjectsList::SetFont(&font);
        Tesmi::HiddenObjectsList::SetAreaSize(710, 50);
        profile = SelectProfile();
    }
    // The subgame is torn down while the screen and app still exist. After that the static font
    // and done mark and the app's cursor slot are emptied, so that no pointer to this fixture's
    // objects outlives it.
    ~HoSubgameTest() override
    {
        subgame.Reset();
        room.Reset();
        Tesmi::HiddenObjectsList::SetFont(nullptr);
        Tesmi::HiddenObjectsList::SetDoneMarkImagePtr(nullptr);
        app->SetCursorImage(HOSubgame::kCursorSlot, nullptr);
    }

    // The scene file: elements at x = 100, 200, ... on y = 300, a "List"
    // clip at (150, 700) and the variables given.
    std::string Scene(const std::vector<ElementRow>& elements, const std::string& variables = "")
    {
        // Each element needs three things that are tied together by its number: a marker clip for
        // the place, Name and Type variables, and a Def struct with pictures and sound. Numbers
        // start at 1, so index 0 becomes Element1 at x = 100 and index 2 becomes Element3 at x =
        // 300.
        std::string root = "<clip name='Menu'/><clip name='Items'/><clip name='List' transx='150' transy='700'/>";
        std::string vars = "<var name='ElementsCount' value='" + std::to_string(elements.size()) + "'/>" + variables;
        for (size_t i = 0; i < elements.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            root += "<clip name='Element" + n + "' transx='" + std::to_string(100 * (i + 1)) + "' transy='300'/>";
            vars += "<var name='Element" + n + "Name' value='" + elements[i].text + "'/><var name='Element" + n +
                    "Type' value='" + elements[i].type + "'/><struct name='Element" + n +
                    "Def' Lay='LAY' Icon='ICON' Tex='TEX' PickSound='SND_PICK'/>";
        }
        // The file name is the same on each call, so a scene has to be read by Setup before the
        // next one is written.
        return files.Write("ho.xml", "<scene><root>" + root + "</root><variables>" + vars + "</variables></scene>");
    }
    std::shared_ptr<Tesmi::TakeUseGamesBase> Owner() const { return ho; }
    TMenuWidget& Hud() const { return static_cast<TMenuWidget&>(*ho->GetHud()); }
    // The demo close-up's shape: two coins sharing a text, and a feather.
    void SetUpThree(const std::string& variables = "")
    {
        // The two coins give one list entry with a total of 2, the feather one with a total of 1.
        // The ASSERT below leaves this helper, not the test that called it.
        subgame.Setup(Scene({{"COIN", "coin"}, {"COIN", "coin"}, {"FEATHER", "feather"}}, variables).c_str(),
                      Owner());
        ASSERT_TRUE(subgame.IsReady());
    }
    // The room, then the walk into the subgame.
    void Enter()
    {
        // The screen's current sub-location is switched first and Start is told about it
        // afterwards. Start with the subgame's own sub-location enters; with another one, such as
        // room, it leaves.
        ho->SetCurrentSubGame(&subgame.GetSubGame());
        subgame.Start(&subgame.GetSubGame());
    }
    // Simulates at least the given time in steps of 0.05 s and may run one step over. Tests that
    // check a moment therefore leave a margin around it.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.05f)
            ho->UpdateElapsed(0.05f);
    }
    // Finds the item by its name in the subgame's container. The result is null when no such
    // object is there or when it isn't an Item.
    ItemPtr Element(int n)
    {
        for (const auto& object : subgame.GetSubGame().mContainer->GetObjects()) {
            if (object && object->GetName() == "Element" + std::to_string(n))
                return boost::dynamic_pointer_cast<Item>(object);
        }
        return {};
    }

    // Members are destroyed in reverse order, so the subgame goes before the room, the profile and
    // the screen it refers to.
    std::shared_ptr<HoScreen> ho;
    SceneTest::SceneFiles files;
    std::shared_ptr<Tesmi::PlayerProfile> profile;
    Tesmi::TakeUseGamesBase::sSubGame room;
    HOSubgame subgame;
};

// Looks at the state straight after Setup, before the subgame is entered: the list exists and is
// registered with the screen but doesn't run yet.
TEST_F(HoSubgameTest, SetUpMakesAnEntryPerTextAndAnItemAndPickHintPerElement)
{
    SetUpThree("<var name='ListColSize' value='0'/>");
    EXPECT_EQ(ho->GetCurrentSubGame(), &subgame.GetSubGame());
    const auto& list = subgame.GetList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetName(), "HOSubGame");
    EXPECT_EQ(ho->FindHiddenObjectsList("HOSubGame"), list);
    // Entries are made per text and items per element: three elements give two entries here, but
    // three descriptions, three objects and three hints.
    ASSERT_EQ(list->GetEntries().size(), 2u);
    EXPECT_EQ(list->GetEntries()[0].mTotal, 2);
    EXPECT_EQ(list->GetEntries()[0].mKey, "coin");
    EXPECT_EQ(list->GetEntries()[1].mTotal, 1);
    EXPECT_EQ(list->GetRowsPerColumn(), 1) << "rows below one count as one";
    EXPECT_TRUE(list->mDoneMark);
    EXPECT_FALSE(list->IsRunning());

    ASSERT_EQ(subgame.GetItemDescs().size(), 3u);
    EXPECT_EQ(subgame.GetItemDescs()[2].mItemName, "Element3");
    EXPECT_EQ(subgame.GetItemDescs()[2].mDefinition, "Element3Def");
    EXPECT_EQ(subgame.GetItemDescs()[2].mTextId, "FEATHER");
    EXPECT_EQ(subgame.GetItemDescs()[2].mType, "feather");
    ASSERT_EQ(subgame.GetSubGame().mContainer->GetObjects().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(Element(n)) << n;
        EXPECT_TRUE(Element(n)->GetTranslationAbsolute().ApproxEquals(Tesmi::TesmiVector2(100.0f * n, 300), 0.01f))
            << "at its marker";
    }
    EXPECT_EQ(subgame.GetFirstItem(), Element(1));
    EXPECT_EQ(Element(2)->GetType(), "coin");
    ASSERT_EQ(ho->GetHintCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto hint = boost::dynamic_pointer_cast<Tesmi::TakeUseGamesBase::cPickHint>(ho->GetHint(i));
        ASSERT_TRUE(hint);
        // The hints share one id, so it is the item name that tells them apart.
        EXPECT_EQ(hint->mId, 1000);
        EXPECT_EQ(hint->mItemName, "Element" + std::to_string(i + 1));
    }
    // The scene's placeholders hold the HUD, the objects and the list.
    const auto& scene = *subgame.GetSubGame().mScene;
    // Each placeholder clip gets its content from Setup: a view of the HUD, the object container
    // itself, and a view of the list. The list clip keeps the place given in the scene file.
    const auto menu = boost::dynamic_pointer_cast<Tesmi::MenuView>(scene.FindClip("_root.Menu")->GetContent());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetHud(), ho->GetHud());
    EXPECT_EQ(scene.FindClip("_root.Items")->GetContent(), subgame.GetSubGame().mContainer);
    const auto view = boost::dynamic_pointer_cast<Tesmi::HiddenObjectsListView>(
        scene.FindClip("_root.List")->GetContent());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetList(), list);
    EXPECT_TRUE(scene.FindClip("_root.List")->GetTranslationAbsolute().ApproxEquals(Tesmi::TesmiVector2(150, 700),
                                                                                   0.01f));
}

// Each case takes away one thing Setup needs. Besides not being ready, the subgame must keep no
// owner, and the later calls to Start and ShowTutorial must have no effect.
TEST_F(HoSubgameTest, MissingPartsLeaveItNotReadyAndInert)
{
    struct Case {
        const char* what;
        bool owner;
        bool file;
        bool exists;
    };
    for (const Case& c : {Case{"no owner", false, true, true}, Case{"no file", true, false, true},
                          Case{"missing scene", true, true, false}}) {
        SCOPED_TRACE(c.what);
        subgame.Reset();
        // The last case passes a path under which no file was written, unlike the second, which
        // passes a null pointer.
        const std::string path = c.exists ? Scene({{"COIN", "coin"}}) : files.Path("none.xml");
        subgame.Setup(c.file ? path.c_str() : nullptr, c.owner ? Owner() : nullptr);
        EXPECT_FALSE(subgame.IsReady());
        EXPECT_FALSE(subgame.GetOwner());
        subgame.Start(&subgame.GetSubGame());
        EXPECT_FALSE(subgame.IsInside());
        subgame.ShowTutorial(0);
        EXPECT_EQ(ho->Message(), "");
    }
}

// The count in the scene file claims 100000 elements, but the descriptions stop at 256. The
// subgame still becomes ready; without Def structs it makes no items and no pick hints.
TEST_F(HoSubgameTest, ElementsBeyondTheObjectTableAreNotRead)
{
    const std::string path =
        files.Write("many.xml", "<scene><root/><variables><var name='ElementsCount' value='100000'/>"
                                "<var name='Element1Name' value='THING'/></variables></scene>");
    subgame.Setup(path.c_str(), Owner());
    ASSERT_TRUE(subgame.IsReady());
    EXPECT_EQ(subgame.GetItemDescs().size(), 256u);
    EXPECT_TRUE(subgame.GetSubGame().mContainer->GetObjects().empty()) << "elements without definitions";
    EXPECT_EQ(ho->GetHintCount(), 0);
}

TEST_F(HoSubgameTest, EnteringHidesTheBarAndShowsTheListAfterTheHudChangeLeavingRestoresTheBar)
{
    SetUpThree();
    // Setup leaves the subgame as the current sub-location, so the test first steps out to the
    // room to make the entry a real change.
    ho->SetCurrentSubGame(&room);
    const auto& bar = ho->GetInventory();
    struct Case {
        const char* what;
        bool barShown;
    };
    for (const Case& c : {Case{"bar shown", true}, Case{"bar hidden", false}}) {
        SCOPED_TRACE(c.what);
        // Entering hides the bar in both cases. Leaving must bring back the state found on entry,
        // so a bar that was hidden before stays hidden.
        bar->mSetActive(c.barShown);
        // Mode 2 differs from the mode the subgame asks for, which makes entering start a HUD
        // change.
        Hud().SetMode(2);
        Enter();
        EXPECT_TRUE(subgame.IsInside());
        EXPECT_FALSE(bar->mActive);
        EXPECT_TRUE(subgame.GetList()->IsRunning());
        EXPECT_FALSE(subgame.GetList()->IsActive()) << "hidden while the HUD changes";
        EXPECT_EQ(Hud().GetMode(), 1) << "stored as the change starts";
        // A repeated Start while inside must not restart the wait. The times below count from the
        // first entry.
        subgame.Start(&subgame.GetSubGame());
        // The list is still hidden after about 1.8 s and has to be shown by about 2.1 s, so the
        // HUD change ends between the two.
        Run(1.8f);
        EXPECT_FALSE(subgame.GetList()->IsActive());
        Run(0.3f);
        EXPECT_EQ(Hud().GetMode(), 1);
        EXPECT_TRUE(subgame.GetList()->IsActive());

        // Leaving uses the same order as Enter: the current sub-location changes first, then Start
        // is called with it. On the second pass the list is already running, yet entering hides it
        // again until the HUD has changed.
        ho->SetCurrentSubGame(&room);
        subgame.Start(&room);
        EXPECT_FALSE(subgame.IsInside());
        EXPECT_EQ(bar->mActive, c.barShown);
        EXPECT_EQ(Hud().GetMode(), 1) << "the location sets the HUD";
        EXPECT_TRUE(subgame.GetList()->IsRunning()) << "the list runs on";
    }
}

TEST_F(HoSubgameTest, EnteringTwiceStartsOnceAndReturnsTheHeldItem)
{
    SetUpThree();
    ho->SetCurrentSubGame(&room);
    ItemPtr key = MakeItem("key");
    ASSERT_TRUE(ho->AddItemToInventory(key));
    // Picking the key makes it the held item. Entering must put it back into the inventory, so
    // that the player doesn't start the search with something in hand.
    ASSERT_TRUE(ho->PickItem(key.get()));
    ASSERT_EQ(ho->GetHeldItem(), key);
    Enter();
    EXPECT_FALSE(ho->GetHeldItem());
    EXPECT_EQ(key->GetState(), Item::kInInventory);
    EXPECT_EQ(ho->Message(), "HO_TUT_LAUNCH");
    // Closing the first message moves the tutorial on to the list text. This gives the second
    // Start something visible to disturb: if it entered again, the launch message would come back.
    ho->CloseMessage();
    Run(1);
    EXPECT_EQ(ho->Description(), "HO_TUT_LIST");
    ho->SetCurrentSubGame(&subgame.GetSubGame());
    subgame.Start(&subgame.GetSubGame());
    EXPECT_EQ(ho->Description(), "HO_TUT_LIST") << "no second start";
    EXPECT_EQ(ho->Message(), "");
}

// The steps advance by different events: closing the message, OK on the list text, a click on the
// first element's button, and OK on the last text. The tutorial counts as seen from the first of
// them.
TEST_F(HoSubgameTest, TheTutorialRunsItsFourStepsOncePerProfile)
{
    SetUpThree();
    Enter();
    EXPECT_TRUE(subgame.IsStartHintShown());
    EXPECT_EQ(ho->Message(), "HO_TUT_LAUNCH");
    ho->CloseMessage();
    EXPECT_EQ(ho->Description(), "HO_TUT_LIST");
    ho->OnTutorialOk();
    EXPECT_EQ(ho->Description(), "HO_TUT_FIND");
    EXPECT_TRUE(ho->Pointing());
    EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("HOTutorial")) << "seen from its first step";
    // The find step points at the first element, so it is that element's own button that has to be
    // reported as clicked. Once it is found, the subgame lets go of its first item.
    ho->OnPointedWidgetClicked(Element(1)->GetButton().get());
    EXPECT_EQ(ho->Description(), "HO_TUT_FOUND");
    EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("HOTutorial"));
    EXPECT_FALSE(subgame.GetFirstItem());
    ho->OnTutorialOk();
    Run(1);

    // A second subgame for the same player shows none.
    HOSubgame second;
    second.Setup(Scene({{"COIN", "coin"}}).c_str(), Owner());
    ho->SetCurrentSubGame(&second.GetSubGame());
    second.Start(&second.GetSubGame());
    // The flag is set although no text appears: it records that the start has been dealt with, not
    // that something was shown.
    EXPECT_TRUE(second.IsStartHintShown());
    EXPECT_EQ(ho->Message(), "");
    EXPECT_EQ(ho->Description(), "");
    second.ShowTutorial(0);
    EXPECT_EQ(ho->Message(), "") << "every step is skipped once done";
}

// A player who leaves the search while its first text shows has seen the
// tutorial: a later search of the profile starts without it.
TEST_F(HoSubgameTest, ATutorialLeftInItsMiddleIsNotShownAgain)
{
    SetUpThree();
    Enter();
    EXPECT_EQ(ho->Message(), "HO_TUT_LAUNCH");
    EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("HOTutorial"));
    // Left here: its steps go with the game.
    ho->ClearTutorialState();
    // One second passes between the two subgames, so that the second is entered on a screen that
    // has moved on from the first.
    Run(1);

    HOSubgame second;
    second.Setup(Scene({{"COIN", "coin"}}).c_str(), Owner());
    ho->SetCurrentSubGame(&second.GetSubGame());
    second.Start(&second.GetSubGame());
    EXPECT_EQ(ho->Message(), "");
    EXPECT_EQ(ho->Description(), "");
}

// With LocationStartHint set, that text takes the place of the whole tutorial. No first item is
// kept, and the profile isn't marked as having seen the tutorial.
TEST_F(HoSubgameTest, AStartHintReplacesTheTutorialAndShowsOnce)
{
    SetUpThree("<var name='LocationStartHint' value='HO_START'/>");
    Enter();
    EXPECT_EQ(ho->Message(), "HO_START");
    EXPECT_FALSE(subgame.GetFirstItem());
    ho->HideMessage();
    Run(1);
    // The subgame is left and entered a second time, which shows that the hint is tied to the
    // first entry.
    ho->SetCurrentSubGame(&room);
    subgame.Start(&room);
    Enter();
    EXPECT_EQ(ho->Message(), "");
    EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted("HOTutorial"));
}

TEST_F(HoSubgameTest, PickingEveryElementInsideCompletesAfterTheTransition)
{
    // The start hint replaces the tutorial, whose steps would otherwise get in the way of picking
    // elements.
    SetUpThree("<var name='LocationStartHint' value='HO_START'/>");
    int completions = 0;
    subgame.SetOnComplete([&completions] { ++completions; });
    ho->SetReady(true);
    ho->transition = 0.5f;

    // Outside the subgame its list takes nothing through the subgame.
    ho->SetCurrentSubGame(&subgame.GetSubGame());
    // The stray item has a type the list is looking for and the subgame is already current. It is
    // refused because Start hasn't been called yet, so being current is not enough.
    ItemPtr stray = MakeItem("stray");
    stray->SetType("coin");
    ASSERT_TRUE(ho->AddItemToInventory(stray));
    ASSERT_TRUE(ho->PickItem(stray.get()));
    subgame.CheckHeldItem();
    EXPECT_EQ(ho->GetHeldItem(), stray);
    // The hand must be empty again before the search begins and the elements are picked.
    ho->ReturnHeldItemToInventory();

    subgame.Start(&subgame.GetSubGame());
    // Waits out the HUD change, so the list is shown before the first element is picked.
    Run(2.1f);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(ho->PickItem(Element(n).get())) << n;
        // CheckHeldItem passes the held item to the list, which empties the player's hand when it
        // accepts. The element then waits among the sizing items and counts only when it arrives.
        subgame.CheckHeldItem();
        EXPECT_FALSE(ho->GetHeldItem()) << "the list took element " << n;
    }
    EXPECT_EQ(subgame.GetList()->GetSizingItems().size(), 3u);
    // Stops at the step in which the last element arrives. The limit of 400 steps, or 20 s, keeps
    // a search that never completes from hanging the test.
    for (int i = 0; i < 400 && !subgame.IsCompleted(); ++i)
        ho->UpdateElapsed(0.05f);
    ASSERT_TRUE(subgame.IsCompleted());
    EXPECT_EQ(subgame.GetList()->GetRemaining(), 0);
    EXPECT_EQ(completions, 0) << "after the transition, not at the arrival";
    // The transition lasts 0.5 s. This run covers 0.4 s, or 0.45 s with an extra step, so the
    // callback is still to come; the next one takes the total to at least 0.55 s.
    Run(0.4f);
    EXPECT_EQ(completions, 0);
    Run(0.15f);
    EXPECT_EQ(completions, 1);

    // Completed: leaving changes nothing.
    ho->GetInventory()->mSetActive(false);
    subgame.Start(&room);
    EXPECT_TRUE(subgame.IsInside());
    EXPECT_FALSE(ho->GetInventory()->mActive);
}

TEST_F(HoSubgameTest, TheCustomCursorFollowsTheSceneTheHudAndThePlayersSetting)
{
    // The expected cursor is 15 when the scene asks for the custom one, the setting allows it and
    // no hint text shows. Turning off the setting or showing a hint text gives 0. A scene without
    // a custom cursor leaves the type as it was.
    struct Case {
        const char* what;
        bool useCustom;
        bool setting;
        bool hintText;
        int expected;
    };
    for (const Case& c : {Case{"custom", true, true, false, 15}, Case{"setting off", true, false, false, 0},
                          Case{"hint text shown", true, true, true, 0},
                          Case{"scene without it", false, true, false, 3}}) {
        SCOPED_TRACE(c.what);
        subgame.Reset();
        app->SetCursorImage(HOSubgame::kCursorSlot, nullptr);
        // A known starting type, whose value is 3. Seeing 3 again later means that UpdateCursor
        // didn't touch it.
        app->SetCursorType(Tesmi::CURSOR_TEXT);
        SetUpThree(std::string("<var name='UseCustomCursor' value='") + (c.useCustom ? "1" : "0") +
                   "'/><var name='CustomCursorImage' value='CURSOR'/><var name='LocationStartHint' value='S'/>");
        if (c.useCustom) {
            EXPECT_EQ(subgame.GetCustomCursorImageId(), "CURSOR");
        }
        EXPECT_EQ(app->GetCursorImage(HOSubgame::kCursorSlot) != nullptr, c.useCustom);
        app->SetCustomCursors(c.setting);
        Hud().SetHintTextShown(c.hintText);
        subgame.UpdateCursor();
        EXPECT_EQ(int(app->GetCursorType()), 3) << "nothing before entering";
        Enter();
        // Empties the slot as if the image had been lost. UpdateCursor has to fill it again, even
        // in the cases where the custom cursor isn't the one in use.
        app->SetCursorImage(HOSubgame::kCursorSlot, nullptr);
        subgame.UpdateCursor();
        EXPECT_EQ(int(app->GetCursorType()), c.expected);
        EXPECT_EQ(app->GetCursorImage(HOSubgame::kCursorSlot) != nullptr, c.useCustom) << "set again when lost";
    }
    {
        // The block ends this subgame's life without a Reset, so the check after it covers the
        // destructor. The variable is written as true here and as 1 above, and both forms switch
        // the cursor on.
        HOSubgame doomed;
        doomed.Setup(Scene({{"COIN", "coin"}}, "<var name='UseCustomCursor' value='true'/>"
                                               "<var name='CustomCursorImage' value='CURSOR'/>")
                         .c_str(),
                     Owner());
        EXPECT_TRUE(app->GetCursorImage(HOSubgame::kCursorSlot));
    }
    EXPECT_FALSE(app->GetCursorImage(HOSubgame::kCursorSlot)) << "a subgame takes its cursor image along";
}

}  // namespace

namespace {

// A saved view refers to the HUD of its own time. After loading, that old HUD has to be exchanged
// for the one now in use, or the view would go on showing the stale copy.
TEST(MenuViewTest, ARecordReadBackShowsTheLiveHudOnceTheLocationIsRead)
{
    std::stringstream bytes;
    {
        // The HUD is written before the view that refers to it, and the two are read back in the
        // same order. Both references then lead to one loaded object, as the check against old
        // confirms.
        const boost::shared_ptr<Tesmi::TMenuIntereface> hud = boost::make_shared<TMenuWidget>(nullptr);
        const boost::shared_ptr<Tesmi::TClipContent> view = boost::make_shared<Tesmi::MenuView>(hud);
        Tesmi::SaveOArchive out(bytes);
        out << hud << view;
    }
    const boost::shared_ptr<Tesmi::TMenuIntereface> live = boost::make_shared<TMenuWidget>(nullptr);
    boost::shared_ptr<Tesmi::TMenuIntereface> old;
    boost::shared_ptr<Tesmi::TClipContent> read;
    {
        // The scope is open while the archive is read and while ResolveStoredSPtrs swaps old for
        // live. The view is checked before and after the swap.
        Tesmi::StoredPointerScope scope;
        Tesmi::SaveIArchive in(bytes);
        in >> old >> read;
        const auto view = boost::dynamic_pointer_cast<Tesmi::MenuView>(read);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->GetHud(), old);
        Tesmi::ResolveStoredSPtrs(old, live);
    }
    EXPECT_EQ(boost::dynamic_pointer_cast<Tesmi::MenuView>(read)->GetHud(), live);
}

}  // namespace
