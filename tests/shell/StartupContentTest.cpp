// The demo content of the start-up road: every list, atlas, group, id and
// text the road names is there and loads, the splash list describes its two
// splashes, and the music set list has the main menu's set.
#include "animation/ParticleTestSupport.h"
#include "core/TesmiAppBase.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/GameApp.h"
#include "shell/LoadingScreen.h"
#include "shell/TSplashScreen.h"
#include "shell/WowScreen.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Tesmi;

namespace {

// Each test gets a fresh fixture: the working directory is moved to the demo data, so the relative
// paths used below resolve there, and the services and their resource manager are built anew. The
// tests therefore share no loaded lists, and each one that needs them calls LoadLists itself.
class StartupContent : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::current_path(TestSupport::DemoDataFolder()); }
    // The working directory belongs to the whole process, so a test that left it changed would
    // affect the tests run after it.
    void TearDown() override { std::filesystem::current_path(mSaved); }

    // Every list the program reads on the way to the menu, in its order.
    void LoadLists() {
        // The ASSERT macros return only from this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well. The first list that fails ends the
        // loading, and its name is in the message.
        ResourceManager& resources = services.Resources();
        for (const char* list : GameApp::kResourceLists) ASSERT_TRUE(resources.LoadResourceManifest(list)) << list;
        for (const char* list : {GameApp::kResourceList, GameApp::kRoomResourceList, GameApp::kTrophyResourceList,
                                 GameApp::kShellResourceList, GameApp::kSecondResourceList})
            ASSERT_TRUE(resources.LoadResourceManifest(list)) << list;
        // Atlas sets are read only after all the manifests have loaded.
        for (const char* atlases : GameApp::kAtlasSets) ASSERT_TRUE(resources.LoadAtlasSet(atlases)) << atlases;
    }

    // Initialised when the fixture is constructed, which is before SetUp changes the directory, so
    // it holds the path to go back to.
    std::filesystem::path mSaved = std::filesystem::current_path();
    ParticleTest::ServicesScope services;
    // Must stay declared after services: it takes the address of their resource manager, and
    // members are destroyed in reverse order, so the scope ends while that manager still exists.
    TestSupport::ResourceManagerScope scope{&services.Resources()};
};

TEST_F(StartupContent, EveryIdTheRoadNamesIsDeclaredAndItsGroupLoads) {
    ASSERT_NO_FATAL_FAILURE(LoadLists());
    ResourceManager& resources = services.Resources();
    const char* const images[] = {
        LoadingScreen::kLogoImage, LoadingScreen::kTitleBackground, LoadingScreen::kTitleBar,
        LoadingScreen::kTitleBarBorder, LoadingScreen::kGameBackground, LoadingScreen::kGameBar,
        LoadingScreen::kGameBarBorder, TSplashScreen::kCoverImage, "IMAGE_SPLASH_MAKER", "IMAGE_GUI_CRUSH_LINE",
        "IMAGE_GUI_FRAME_BORDER_UPPER", "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT", "IMAGE_GUI_TAVIK_FULL",
        "IMAGE_HIGHTLIGHT", "IMAGE_TROP_OK_SIGN", "IMAGE_TROP_FAIL_SIGN", "IMAGE_TROP_BAR", "IMAGE_TROP_BAR_BKG",
        "IMAGE_GAME_CURSOR", "IMAGE_HAND_CURSOR", "IMAGE_DRAGGING_CURSOR", "IMAGE_GAME_MAGNIFY_CURSOR",
        "IMAGE_GAME_LEGS_CURSOR", "IMAGE_ARROW", "IMAGE_GUI_POINTING_FRAME", "IMAGE_GUI_MOUSE1", "IMAGE_GUI_MOUSE2",
        "IMAGE_GUI_MOUSE3"};
    // EXPECT rather than ASSERT, so one run names every missing id instead of only the first.
    for (const char* id : images) EXPECT_TRUE(resources.HasImage(id)) << id;
    for (const char* id : {"FONT_DEFAULT", "FONT_HINT_FONT", "FONT_HIDDEN_LIST", "FONT_ITEM_COUNT"})
        EXPECT_NE(resources.GetRes(ResourceManager::kFont, id), nullptr) << id;
    for (const char* id : {WowScreen::kEnterSound, "SND_COMMON_HINT"})
        EXPECT_NE(resources.GetRes(ResourceManager::kSound, id), nullptr) << id;
    for (const char* group : {GameApp::kTitleGroup, GameApp::kWowScreenGroup, GameApp::kCommonGroup,
                              GameApp::kShellGroup}) {
        // The count is checked besides the load, so a group that declares nothing fails here.
        EXPECT_GT(resources.CountGroupResources(group), 0) << group;
        EXPECT_TRUE(resources.LoadGroup(group) && !resources.HasError()) << group << ": " << resources.ErrorMessage();
    }
    // Runs after the groups have been loaded; a throw for one font is reported and the other is
    // still tried.
    for (const char* id : {"FONT_HINT_FONT", "FONT_HIDDEN_LIST"}) EXPECT_NO_THROW(resources.RequireFont(id)) << id;
    // The splash shown by its path, not by an id.
    EXPECT_NE(resources.GetImageByPath("images/splash/Engine.png"), nullptr);
}

TEST_F(StartupContent, TheTextsOfTheRoadAreThere) {
    TesmiAppBase app;
    ASSERT_TRUE(app.LoadTextTable(GameApp::kTeamNamesTable, true));
    ASSERT_TRUE(app.LoadTextTable(GameApp::kCommonTextTable, true));
    std::wstring text;
    for (const char* id : {GameApp::kTitleText, "COMMON_MINIGAME_POINTER_CONTEXT"})
        EXPECT_TRUE(app.TryGetText(id, text)) << id;
}

TEST_F(StartupContent, TheSplashListHasTwoShortSplashesAndTheMenuHasAMusicSet) {
    ASSERT_NO_FATAL_FAILURE(LoadLists());
    auto splash = std::make_shared<TSplashScreen>(nullptr);
    // Called by hand with a null argument, since no application runs here; the total time is read
    // only afterwards.
    splash->OnAttached(nullptr);
    EXPECT_FLOAT_EQ(splash->GetTotalTime(), 2.04f);
    const boost::shared_ptr<Scene> sets = CreateScene();
    ASSERT_TRUE(sets->Load(GameApp::kSetList));
    const boost::shared_ptr<Clip> menu = sets->FindClip("_root.TMenuScreen");
    ASSERT_NE(menu, nullptr);
    // Exactly one child is expected, so giving the menu's set a second one means changing this
    // number too.
    EXPECT_EQ(menu->GetChildCount(), 1);
}

}  // namespace
