// The trophy room: where the newest trophy puts the list, scrolling by
// slider and wheel, which rows are drawn and where, the two views, and
// leaving once with the cursor given back; the HUD's trophy button.
#include "game/GameScreenFixture.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/TrophyBase.h"
#include "profile/TrophyCatalogue.h"
#include "shell/TMenuWidget.h"
#include "shell/TTrophyRoom.h"
#include "resources/ResourceManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGameScreen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using Tesmi::TTrophyRoom;

namespace {

// Stands in for the application. Pops and pushes are recorded but not carried out, so a room that
// asks to leave stays where it is until the test itself removes it.
class RoomApp : public GameTest::RecordingApp {
public:
    void PopScreenLater() override { ++pops; }
    void PushScreen(std::shared_ptr<Tesmi::Widget> screen, bool) override { pushed.push_back(screen); }
    // No loader thread for the room's group in these tests.
    Tesmi::ResourceGroupHandle GetResourceGroup(const std::string&) override { return {}; }
    int pops = 0;
    // Shared pointers keep the pushed rooms alive, because the test adds them to the widget
    // manager later and by raw pointer.
    std::vector<std::shared_ptr<Tesmi::Widget>> pushed;
};

// Notes where the room asks it to draw its row, and the clip band then.
class RowTrophy : public Tesmi::TrophyBase {
public:
    struct Drawn {
        int row, top;
        Tesmi::TRect<float> clip;
    };
    explicit RowTrophy(std::vector<Drawn>* drawn) : mDrawn(drawn) {}
    // The clip is read during the call, since the room puts the old one back once its rows are
    // done.
    void DrawRow(int row, int top, Tesmi::Graphics* g) override { mDrawn->push_back({row, top, g->GetClipRect()}); }

private:
    // Not owned. The vector must outlive any drawing of the room that lists this trophy.
    std::vector<Drawn>* mDrawn;
};

class TrophyRoom : public GameTest::GameScreenTest {
protected:
    void SetUp() override {
        // An empty game folder: the room's scene files are missing.
        std::filesystem::current_path(mDir.Path());
        profile = SelectProfile();
        // Fills the profile with the 19 catalogue trophies. Tests that need their own rows clear
        // the list first and then build the room.
        Tesmi::CreateTrophies(profile);
    }
    void TearDown() override {
        // Leaves the temporary folder while mDir still exists, as members are destroyed after
        // TearDown.
        std::filesystem::current_path(mSaved);
        // The row fonts may name fonts of a resource manager that is gone.
        Tesmi::TrophyBase::LoadTrophyListFont();
        Tesmi::TrophyBase::LoadTrophyLargeFont();
    }

    // Calls the set-up directly, so tests get scenes, slider and buttons without running the
    // opening transition first.
    std::unique_ptr<TTrophyRoom> SetUpRoom() {
        auto room = std::make_unique<TTrophyRoom>(&app);
        room->SetUpScenes();
        return room;
    }
    // Runs the room's commands for the given seconds.
    static void Run(TTrophyRoom& room, float seconds) {
        // Runs half a second longer than asked, so a command due exactly at the end is also done:
        // for 2 seconds it makes ten steps, 2.5 seconds in all.
        for (float t = 0; t < seconds + 0.5f; t += 0.25f) room.UpdateElapsed(0.25f);
    }

    TestSupport::TempDir mDir;
    // Taken when the fixture is constructed, before SetUp changes the folder.
    std::filesystem::path mSaved = std::filesystem::current_path();
    RoomApp app;
    std::shared_ptr<Tesmi::PlayerProfile> profile;
};

// Rows are 150 px high and the first starts at 135. The newest trophy is put in the second place,
// at 285, unless that would scroll past either end of the list.
TEST_F(TrophyRoom, NewestTrophyIsBroughtIntoView) {
    {
        auto room = SetUpRoom();
        EXPECT_EQ(room->GetListTop(), 135) << "none announced";
        EXPECT_EQ(room->GetSlider()->GetValue(), 0);
    }
    for (int row = 0; row < 19; ++row) {
        profile->miLastTrophyId = profile->mTrophies[row]->GetId();
        auto room = SetUpRoom();
        const int top = room->GetListTop();
        // Row 0 at 285 would need a top of 285, below the start, so it stays at 135. Row 18 would
        // need 285 - 2700 = -2415, past the end, so it stops at -2295. Row 17 still fits, with
        // -2265.
        if (row == 0) EXPECT_EQ(top, 135);
        else if (row == 18) EXPECT_EQ(top, -2295);
        else EXPECT_EQ(top + 150 * row, 285) << "row " << row;
        // Setting up the room uses up the announcement. With -1 meaning none, the second room
        // built below opens at the top.
        EXPECT_EQ(profile->miLastTrophyId, -1);
        EXPECT_EQ(SetUpRoom()->GetListTop(), 135) << "the next visit starts at the top";
    }
}

TEST_F(TrophyRoom, WheelAndSliderScrollTheList) {
    auto room = SetUpRoom();
    room->MouseWheel(1);
    EXPECT_EQ(room->GetSlider()->GetValue(), 0);
    EXPECT_EQ(room->GetListTop(), 135);
    // A notch down adds 0.3 to the slider's 0 to 100 range. The list travels 135 + 2295 = 2430 px,
    // so it moves 7.29 px and 127.71 rounds to 128.
    room->MouseWheel(-1);
    EXPECT_NEAR(room->GetSlider()->GetValue(), 0.3, 1e-6);
    EXPECT_EQ(room->GetListTop(), 128);
    // The handler takes the position twice, as a fraction from 0 to 1 and as a value from 0 to
    // 100.
    room->SliderValueChanged(TTrophyRoom::kSliderId, 1.0, 100);
    EXPECT_EQ(room->GetListTop(), -2295) << "the end whatever the number of trophies";
    // 500 notches of 0.3 make 150, more than the full range from any start, so this reaches the
    // clamp at 100.
    for (int i = 0; i < 500; ++i) room->MouseWheel(-1);
    EXPECT_EQ(room->GetSlider()->GetValue(), 100);
    EXPECT_EQ(room->GetListTop(), -2295);
}

TEST_F(TrophyRoom, RowsInsideTheBandAreDrawnWithinTheClip) {
    std::vector<RowTrophy::Drawn> drawn;
    profile->mTrophies.clear();
    for (int i = 0; i < 6; ++i) profile->mTrophies.push_back(std::make_shared<RowTrophy>(&drawn));
    auto room = SetUpRoom();
    Tesmi::Graphics g;
    // An unusual clip, so that a room that left its own band or a default behind would be noticed.
    g.SetClipRect(1, 2, 3, 4);

    // Row 1 at exactly -10, then row 3 at exactly 580: neither is drawn.
    struct Case {
        double position;
        int top;
        std::vector<int> rows;
    } cases[] = {{295.0 / 2430, -160, {2, 3, 4}}, {5.0 / 2430, 130, {0, 1, 2}}};
    // The top is 135 - 2430 * position. At -160 the rows start at -160, -10, 140, 290, 440 and
    // 590, so rows 2 to 4 are drawn. At 130 they start at 130, 280, 430 and 580, so rows 0 to 2
    // are. Both limits are exclusive.
    for (const Case& c : cases) {
        drawn.clear();
        room->SliderValueChanged(TTrophyRoom::kSliderId, c.position, c.position * 100);
        ASSERT_EQ(room->GetListTop(), c.top);
        room->Draw(g);
        std::vector<int> rows;
        for (const auto& d : drawn) {
            rows.push_back(d.row);
            // A row is handed the top of the whole list, not its own, and has to add its 150 px
            // offset itself.
            EXPECT_EQ(d.top, c.top);
            EXPECT_EQ(d.clip.mX, 0);
            EXPECT_EQ(d.clip.mY, 184);
            EXPECT_EQ(d.clip.mWidth, 1024);
            EXPECT_EQ(d.clip.mHeight, 432);
        }
        EXPECT_EQ(rows, c.rows) << "top " << c.top;
        EXPECT_EQ(g.GetClipRect().mX, 1) << "clip restored";
        EXPECT_EQ(g.GetClipRect().mHeight, 4);
    }
    room->ToggleView();
    drawn.clear();
    room->Draw(g);
    EXPECT_TRUE(drawn.empty()) << "the cabinet draws no rows";
}

// The input listener's extra event: a new point decides whether it lies in
// the slider's zone (30 px wider on each side); the same point again scrolls.
TEST_F(TrophyRoom, ListenerScrollsOnlyOverTheSliderZone) {
    auto room = SetUpRoom();
    Tesmi::TrophyRoomInputListener listener(room.get());
    // The last argument is the scroll amount. Unlike MouseWheel, a positive amount moves down the
    // list, and one unit is worth 0.5 on the slider: 2 gives 1.0, or 24.3 px, and so a top of 111.
    listener.OnExtraEvent1(870, 300, 0, 0, 0, 2);
    EXPECT_EQ(room->GetListTop(), 135) << "a new point only moves the zone test";
    listener.OnExtraEvent1(870, 300, 0, 0, 0, 2);
    EXPECT_NEAR(room->GetSlider()->GetValue(), 1.0, 1e-6);
    EXPECT_EQ(room->GetListTop(), 111);
    // The pointer moves with amount 0 first, so the next event at the same point would scroll if
    // the zone test had let it through.
    listener.OnExtraEvent1(866, 300, 0, 0, 0, 0);
    listener.OnExtraEvent1(866, 300, 0, 0, 0, 2);
    EXPECT_EQ(room->GetListTop(), 111) << "31 px left of the slider";
    listener.OnExtraEvent1(950, 614, 0, 0, 0, 0);
    // -4 is worth -2.0 on a slider standing at 1.0, so the value stops at 0 and the list returns
    // to its start.
    listener.OnExtraEvent1(950, 614, 0, 0, 0, -4);
    EXPECT_EQ(room->GetListTop(), 135) << "the last row of the zone, 29 px to the right";
}

// A stored trophy with an id the catalogue lacks has a row but no cabinet place.
TEST_F(TrophyRoom, TrophyOutsideTheCatalogueIsListedOnly) {
    std::vector<RowTrophy::Drawn> drawn;
    profile->mTrophies.clear();
    for (int id : {42, -7}) {
        auto trophy = std::make_shared<RowTrophy>(&drawn);
        trophy->SetId(id);
        trophy->Award();
        profile->mTrophies.push_back(trophy);
    }
    // Award notes the trophy's id as the newest, so the later award wins. -7 is negative but is
    // not the -1 that means none.
    ASSERT_EQ(profile->miLastTrophyId, -7);
    auto room = SetUpRoom();
    // Row 1 belongs at 285, which gives a top of 285 - 150 = 135. An unannounced list starts there
    // too, so the reset to -1 checked next is what shows that the id was handled.
    EXPECT_EQ(room->GetListTop(), 135) << "row 1 in view";
    EXPECT_EQ(profile->miLastTrophyId, -1);
    Tesmi::Graphics g;
    room->Draw(g);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].row, 1);
}

TEST_F(TrophyRoom, ViewButtonAlternatesCabinetAndList) {
    auto room = SetUpRoom();
    EXPECT_TRUE(room->IsListView());
    room->GetViewButton()->mOnClick();
    EXPECT_FALSE(room->IsListView());
    EXPECT_FALSE(room->GetSlider()->mVisible);
    room->GetViewButton()->mOnClick();
    EXPECT_TRUE(room->IsListView());
    EXPECT_TRUE(room->GetSlider()->mVisible);
}

TEST_F(TrophyRoom, LeavingPopsOnceAndGivesTheCursorBack) {
    const auto opener = static_cast<Tesmi::CursorType>(3);
    {
        // Escape before the set-up has run.
        app.SetCursorType(opener);
        TTrophyRoom room(&app);
        room.KeyDown(TTrophyRoom::kEscapeKey);
        room.KeyDown(TTrophyRoom::kEscapeKey);
        // Time must pass before counting, so that a second pop queued by the repeated key would
        // show up as well.
        Run(room, 2);
        EXPECT_EQ(app.pops, 1);
        EXPECT_EQ(app.GetCursorType(), opener);
    }
    app.pops = 0;
    app.SetCursorType(opener);
    auto room = SetUpRoom();
    EXPECT_EQ(app.GetCursorType(), Tesmi::CURSOR_POINTER);
    room->KeyDown(TTrophyRoom::kEscapeKey);
    room->GetExitButton()->mOnClick();
    Run(*room, 2);
    EXPECT_EQ(app.pops, 1) << "Escape and the exit button leave once";
    EXPECT_EQ(app.GetCursorType(), opener);
}

TEST_F(TrophyRoom, OnCloseCallbackRunsWhenTheRoomLeavesTheTree) {
    auto room = std::make_shared<TTrophyRoom>(&app);
    int unlocked = 0;
    room->SetOnClose([&] { ++unlocked; });
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    // The manager gets a raw pointer, so the local shared pointer has to hold the room until it is
    // removed.
    manager.AddWidget(room.get());
    Run(*room, 2);
    EXPECT_TRUE(room->GetSlider()) << "set up after its transition";
    room->KeyDown(TTrophyRoom::kEscapeKey);
    Run(*room, 2);
    EXPECT_EQ(app.pops, 1);
    // The pop was only counted, so the test takes the room out of the tree itself, and that is
    // what triggers the callback.
    manager.RemoveWidget(room.get());
    EXPECT_EQ(unlocked, 1);
}

// Without "FONT_TROPHY_LIST_FONT" the rows use "FONT_DEFAULT", every frame.
TEST_F(TrophyRoom, ListDrawsWithTheFallbackFontChosenAtConstruction) {
    RenderTest::ResourceScope resources;
    resources.WriteFont("font.txt");
    TestSupport::WriteFile(resources.Folder().File("list.xml"),
                           "<ResourceManifest><Resources id=\"Test\"><SetDefaults path=\"" +
                               resources.Folder().Path() +
                               "\"/><Font id=\"FONT_DEFAULT\" path=\"font.txt\"/></Resources></ResourceManifest>");
    // Fonts find their glyph pictures through the program's manager.
    TestSupport::ResourceManagerScope global{&resources.Resources()};
    ASSERT_TRUE(resources.Resources().LoadResourceManifest(resources.Folder().File("list.xml")));
    ASSERT_TRUE(resources.Resources().LoadGroup("Test"));

    // The room comes after the group is loaded, because the row font is chosen while it is
    // constructed. Declared later than the resources, it is also destroyed before them.
    auto room = SetUpRoom();
    Tesmi::Font* fallback = resources.Resources().FindFont("FONT_DEFAULT");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(Tesmi::TrophyBase::GetListFont(), fallback);
    Tesmi::Graphics g;
    for (int frame = 0; frame < 2; ++frame) EXPECT_NO_THROW(room->Draw(g));
}

TEST(TrophyObjectNames, EveryCatalogueIdHasOneAndOthersNone) {
    std::vector<std::string> names;
    for (int id = 0; id < 19; ++id) {
        const char* name = Tesmi::GetTrophyObjectName(id);
        // Must stop here on null, since a std::string cannot be built from a null pointer.
        ASSERT_TRUE(name) << id;
        names.push_back(name);
    }
    EXPECT_EQ(names[9], "Crys");
    EXPECT_EQ(names[6], "Tube");
    EXPECT_EQ(names[11], "Wheel");
    // -1 is the id for no trophy and 19 the first past the catalogue. Callers have to expect null
    // for such ids.
    for (int id : {-1, 19, 42}) EXPECT_EQ(Tesmi::GetTrophyObjectName(id), nullptr);
}

// A screen under the HUD that notes the held item's return and its sounds.
class ScreenUnderHud : public TestSupport::TestGameScreen {
public:
    // Keeps a reference to the log, so the log must be declared before the screen and outlive it.
    ScreenUnderHud(Tesmi::TesmiAppBase* app, GameTest::Log& log) : TestGameScreen(app), mLog(log) {}
    void DropHeldItem() override { mLog.push_back("held item back"); }
    bool PlaySoundByName(const char* name, int, double, bool, float, bool) override
    {
        mLog.push_back(name);
        return true;
    }

private:
    GameTest::Log& mLog;
};

TEST_F(TrophyRoom, TheHudsTrophyButtonPushesTheRoomWhichUnlocksTheHudAsItGoes) {
    // Set before the screen is made, so that its HUD is created as a TMenuWidget and the cast
    // below succeeds.
    Tesmi::GamesBase::SetMenuSpawner(std::make_shared<Tesmi::TMenuWidgetSpawner>());
    GameTest::Log sounds;
    auto screen = std::make_shared<ScreenUnderHud>(&app, sounds);
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get());
    ASSERT_NE(hud, nullptr);

    EXPECT_TRUE(hud->OnTrophyButton());
    EXPECT_EQ(sounds, (GameTest::Log{"held item back", "SND_COMMON_MENUCLICK"}));
    EXPECT_TRUE(hud->IsLocked());
    EXPECT_FALSE(hud->OnTrophyButton()) << "locked: no second room";
    EXPECT_TRUE(app.pushed.empty()) << "pushed after the screen's transition";
    // The button locks the HUD at once but leaves the push to a command of the screen, which runs
    // in this update.
    screen->GetCommandManager().Update(0.1f);
    ASSERT_EQ(app.pushed.size(), 1u);
    const auto room = std::dynamic_pointer_cast<TTrophyRoom>(app.pushed[0]);
    ASSERT_TRUE(room);

    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    manager.AddWidget(room.get());
    Run(*room, 2);
    room->KeyDown(TTrophyRoom::kEscapeKey);
    Run(*room, 2);
    manager.RemoveWidget(room.get());
    EXPECT_FALSE(hud->IsLocked());

    // A room that outlives the screen below it unlocks nothing.
    EXPECT_TRUE(hud->OnTrophyButton());
    screen->GetCommandManager().Update(0.1f);
    ASSERT_EQ(app.pushed.size(), 2u);
    const auto second = std::dynamic_pointer_cast<TTrophyRoom>(app.pushed[1]);
    // From here hud may dangle and must not be used. Nothing is checked after this: the test
    // passes if removing the second room does not reach for the HUD that went with the screen.
    screen.reset();
    manager.AddWidget(second.get());
    manager.RemoveWidget(second.get());
}

// The room's own HUD shows only its yes/no question over the room.
TEST_F(TrophyRoom, SetUpPutsTheRoomsHudIntoItsYesNoState) {
    Tesmi::GamesBase::SetMenuSpawner(std::make_shared<Tesmi::TMenuWidgetSpawner>());
    auto room = std::make_unique<TTrophyRoom>(&app);
    // The HUD exists from the room's construction, but its yes/no state is entered in SetUpScenes,
    // hence the checks on both sides of that call.
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(room->GetHud().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsYesNoShown());
    room->SetUpScenes();
    EXPECT_TRUE(hud->IsYesNoShown());
    EXPECT_TRUE(hud->AreButtonsHidden());
}

}  // namespace
