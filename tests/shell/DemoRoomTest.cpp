// The demo room in the real program: the welcome message and Escape back to
// the engine demo, a room whose content is missing or broken sending the
// player back with the file named, and every id the room names loading.
#include "core/TesmiAppBase.h"
#include "resources/ResourceManager.h"
#include "game/MinigamePointer.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;


bool OnMenu(GameHarness& g) { return dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()) != nullptr; }

// The sounds the room started, without the menu's clicks and hovers.
// The sounds started from the room's opening on (entry `from` of the run's
// sounds), without the menu's button sounds.
std::vector<GameHarness::SoundStart> RoomSounds(const GameHarness& game, std::size_t from) {
    std::vector<GameHarness::SoundStart> sounds;
    for (std::size_t i = from; i < game.Sounds().size(); ++i) {
        const GameHarness::SoundStart& sound = game.Sounds()[i];
        if (sound.id != Tesmi::TMenuScreen::kClickSound && sound.id != Tesmi::TMenuScreen::kOverSound)
            sounds.push_back(sound);
    }
    return sounds;
}

TEST(DemoRoom, WelcomeMessageClosesAfterItsComputedTimeAndEscapeGoesBack) {
    GameHarness game;
    std::size_t before = 0;
    std::size_t hallSpots = 0;
    const int code = game.Run([&](GameHarness& g) {
        before = g.Sounds().size();
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ASSERT_NE(g.Room(), nullptr);
        hallSpots = g.Room()->GetHallSpots().size();
        EXPECT_EQ(g.MessageText(), "DEMO_ROOM_WELCOME");
        const float welcome = g.Room()->GetWelcomeSeconds();
        ASSERT_GT(welcome, 0);
        g.Seconds(welcome / 2);
        EXPECT_EQ(g.MessageText(), "DEMO_ROOM_WELCOME") << "closed before its time";
        g.Seconds(welcome / 2 + 1.5f);
        EXPECT_EQ(g.MessageText(), "") << "still open after its time";
        g.ExitToMainMenu();
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr);
        EXPECT_TRUE(OnMenu(g));
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove DemoRoomScreen", "remove TMenuScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
    // The minigame hot spots' sounds as they are switched on (one for each
    // of the hall's, then the room's), then the room's ambient loop, started
    // once with its volume, then the first fish's jump and splash-down.
    const std::vector<GameHarness::SoundStart> sounds = RoomSounds(game, before);
    std::string ids;
    for (const GameHarness::SoundStart& sound : sounds) ids += sound.id + " ";
    ASSERT_GT(hallSpots, 0u);
    ASSERT_EQ(sounds.size(), hallSpots + 4) << ids;
    for (std::size_t i = 0; i <= hallSpots; ++i)
        EXPECT_EQ(sounds[i].id, Tesmi::MinigamePointer::kEnableSound) << i;
    const GameHarness::SoundStart& hum = sounds[hallSpots + 1];
    EXPECT_EQ(hum.id, Tesmi::DemoRoomScreen::kHum);
    EXPECT_TRUE(hum.looping);
    EXPECT_FLOAT_EQ(hum.volume, Tesmi::DemoRoomScreen::kHumVolume);
    EXPECT_EQ(sounds[hallSpots + 2].id, "SND_COMMON_FISH_JUMP");
    EXPECT_EQ(sounds[hallSpots + 3].id, "SND_COMMON_FISH_JUMP_BACK");
}

// A copy of the demo content to damage.
class DamagedContent {
public:
    DamagedContent() {
        std::filesystem::copy(TestSupport::DemoDataFolder(), mDir.Path(),
                              std::filesystem::copy_options::recursive);
    }
    std::string Folder() const { return mDir.Path(); }
    std::string File(const std::string& relative) const { return mDir.File(relative); }

private:
    TestSupport::TempDir mDir;
};

// A room whose content is missing is not made: Play starts a new game
// instead, as for a profile without a saved place. A room whose scene is
// broken is made, gives up at its set-up and leaves the menu on top.
TEST(DemoRoom, MissingOrBrokenContentIsNamedAndTheGameGoesOn) {
    struct Case {
        const char* file;
        bool remove;  // else the file is replaced by text that is no scene
        const char* named;
    };
    const Case cases[] = {
        {"images/room/Chest.png", true, "images/room/Chest.png"},
        {"sounds/room/Hum.ogg", true, "sounds/room/Hum"},
        {"properties/localized/DemoRoom.xml", true, "properties/localized/DemoRoom.xml"},
        {"properties/SceneDemoRoom.xml", true, "properties/SceneDemoRoom.xml"},
        {"properties/SceneDemoRoom.xml", false, "properties\\SceneDemoRoom.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.remove ? " missing" : " broken"));
        DamagedContent content;
        if (c.remove)
            std::filesystem::remove(content.File(c.file));
        else
            TestSupport::WriteFile(content.File(c.file), "<scene><library></scene>");
        GameHarness game;
        std::string error;
        bool onMenu = false;
        const int code = game.Run(
            [&](GameHarness& g) {
                g.OpenRoom();
                g.Frames(3);
                error = g.App().GetRoomError();
                onMenu = OnMenu(g);
                g.CloseWindow();
            },
            content.Folder());
        EXPECT_EQ(code, 0);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        const std::vector<std::string>& log = game.ScreenLog();
        const auto pushed = [&log](const char* screen) { return std::count(log.begin(), log.end(), std::string("push ") + screen); };
        if (c.remove) {
            EXPECT_EQ(pushed("DemoRoomScreen"), 0) << testing::PrintToString(log);
            EXPECT_EQ(pushed("TLocationA"), 1) << testing::PrintToString(log);
        } else {
            EXPECT_TRUE(onMenu);
            EXPECT_EQ(pushed("TLocationA"), 0) << testing::PrintToString(log);
        }
    }
}

TEST(DemoRoom, EveryResourceAndTextTheRoomNamesLoads) {
    const std::string scene = TestSupport::ReadFile(TestSupport::DemoDataFolder() + "/properties/SceneDemoRoom.xml");
    ASSERT_FALSE(scene.empty());
    std::vector<std::string> ids = {Tesmi::DemoRoomScreen::kWelcomeText, "IMAGE_GUI_TAVIK_FULL", "IMAGE_BLACK_PIXEL",
                                    "IMAGE_HIGHTLIGHT", "IMAGE_ARROW", "FONT_HINT_FONT", "FONT_DEFAULT",
                                    "SND_COMMON_CLICK", "SND_COMMON_HINT", "SND_COMMON_HMMM_01",
                                    "SND_COMMON_HMMM_02", "SND_COMMON_MINIGAME_PTR", "SND_DEMO_ROOM_LOOP",
                                    "PARTICLE_COMMON_OBSERVABLE", "PARTICLE_COMMON_GUI_TAP"};
    // Every quoted value that names a resource or a text.
    for (std::size_t open = scene.find('"'); open != std::string::npos; open = scene.find('"', open + 1)) {
        const std::size_t close = scene.find('"', open + 1);
        if (close == std::string::npos) break;
        std::string value = scene.substr(open + 1, close - open - 1);
        open = close;
        if (value.rfind("L#", 0) == 0) value.erase(0, 2);
        for (const char* prefix : {"IMAGE_", "SND_", "FONT_", "PARTICLE_", "DEMO_"})
            if (value.rfind(prefix, 0) == 0) ids.push_back(value);
    }
    GameHarness game;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        Tesmi::ResourceManager& resources = *g.App().GetResourceManager();
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            std::wstring text;
            if (id.rfind("IMAGE_", 0) == 0)
                EXPECT_NE(resources.GetImage(id), nullptr);
            else if (id.rfind("SND_", 0) == 0)
                EXPECT_GE(resources.FindSoundId(id), 0);
            else if (id.rfind("FONT_", 0) == 0)
                EXPECT_NE(resources.FindFont(id), nullptr);
            else if (id.rfind("PARTICLE_", 0) == 0)
                EXPECT_NE(resources.FindParticle(id), nullptr);
            else
                EXPECT_TRUE(g.App().TryGetText(id, text));
        }
        g.CloseWindow();
    });
    EXPECT_GT(ids.size(), 25u);
}

}  // namespace
