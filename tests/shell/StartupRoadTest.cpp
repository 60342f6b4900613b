// The start-up road through the real program on the scripted clock: the
// splash, the title loading screen, the intro and the main menu in order,
// the groups of the road released when they are done with, the window title,
// what the splash shows and ignores, close requests on the way, the in-game
// loading screen over a room, and where the content is read from.
#include "animation/flarnParticleSystem.h"
#include "core/LookupLog.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "core/UnchangedFrames.h"
#include "graphics/widgets/ButtonEx.h"
#include "platform/d3d9/D3D9.h"
#include "profile/PlayerProfile.h"
#include "resources/AudiereMusicInterface.h"
#include "resources/PakInterface.h"
#include "resources/PakPath.h"
#include "resources/PakWriter.h"
#include "resources/ResourceManager.h"
#include "shell/GameApp.h"
#include "shell/LoadingScreen.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;

bool OnMenu(GameHarness& g) { return dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()) != nullptr; }

// Frames until the main menu is on top; false when it never comes.
bool FramesUntilMenu(GameHarness& g, int limit = 400) {
    for (int i = 0; i < limit && !OnMenu(g) && !g.App().IsQuitting(); ++i) g.Frames(1);
    return OnMenu(g);
}

bool Released(const char* image) {
    const auto* res = Tesmi::gResourceManager ? Tesmi::gResourceManager->GetImageRes(image) : nullptr;
    return res && !res->mImage;
}

std::uint32_t PixelAt(GameHarness& g, float x, float y) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
    g.GameToWindow(x, y);
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    return frame[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)];
}

TEST(StartupRoad, SplashLoadingIntroAndMenuComeInOrder) {
    GameHarness game;
    std::wstring title;
    bool titleGroupGone = false, introGroupGone = false, menuUp = false;
    double musicFade = 0;
    const int code = game.RunFromLaunch([&](GameHarness& g) {
        menuUp = FramesUntilMenu(g);
        const auto music = std::dynamic_pointer_cast<Tesmi::AudiereMusicInterface>(Tesmi::System::GetMusicInterface());
        if (music) musicFade = music->GetSetFadeTime();
        title = g.App().GetWindowTitle();
        titleGroupGone = Released(Tesmi::LoadingScreen::kLogoImage);
        introGroupGone = Released("IMAGE_INTRO_TITLE");
        g.Frames(1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuUp);
    const Log road = GameHarness::AfterRoad();
    const Log& log = game.ScreenLog();
    ASSERT_GE(log.size(), road.size());
    EXPECT_EQ(Log(log.begin(), log.begin() + static_cast<long>(road.size())), road);
    EXPECT_EQ(title, L"Velmorrow (demo)");
    EXPECT_TRUE(titleGroupGone) << "the title group stays loaded";
    EXPECT_TRUE(introGroupGone) << "the intro's group stays loaded";
    EXPECT_TRUE(game.SoundStarted("SOUND_LOAD_SCR_GAME_ENTER"));
    EXPECT_DOUBLE_EQ(musicFade, 0.5) << "the intro's music fade speed is 2";
}

// The road to the menu misses no file: the loaders' probes of a picture's
// other forms and alpha file, and of a sound's, note no miss.
TEST(StartupRoad, NoFileIsMissing) {
    std::vector<std::string> misses;
    Tesmi::LookupLog::SetListener([&misses](Tesmi::LookupLog::Kind kind, const std::string& name) {
        if (kind == Tesmi::LookupLog::Kind::File) misses.push_back(name);
    });
    GameHarness game;
    bool menuUp = false;
    game.Run([&](GameHarness& g) {
        menuUp = OnMenu(g);
        g.App().ForceQuit();
    });
    Tesmi::LookupLog::SetListener({});
    EXPECT_TRUE(menuUp);
    EXPECT_EQ(misses, std::vector<std::string>{});
}

// The file layer looks each place up once on the road: no path it found
// missing is looked for again, no folder is listed twice and no file that
// did not open is opened again (the places the archive is looked for among
// them). The listings are kept for the process: run first, the road lists
// every folder it reads.
std::mutex sLooksMutex;
std::map<std::pair<Tesmi::PlainLook, std::string>, int>* sLooks = nullptr;

TEST(StartupRoad, NoPlaceIsLookedUpTwice) {
    std::map<std::pair<Tesmi::PlainLook, std::string>, int> looks;
    sLooks = &looks;
    Tesmi::SetPlainLookHook([](Tesmi::PlainLook look, const char* path, bool found) {
        if (look != Tesmi::PlainLook::List && found) return;
        const std::lock_guard<std::mutex> lock(sLooksMutex);
        ++(*sLooks)[{look, path}];
    });
    GameHarness game;
    bool menuUp = false;
    game.Run([&](GameHarness& g) {
        menuUp = OnMenu(g);
        g.App().ForceQuit();
    });
    Tesmi::SetPlainLookHook(nullptr);
    sLooks = nullptr;
    EXPECT_TRUE(menuUp);
    for (const auto& [look, count] : looks) {
        const char* what = look.first == Tesmi::PlainLook::List   ? "listed"
                           : look.first == Tesmi::PlainLook::Stat ? "looked for and missed"
                                                                  : "failed to open";
        EXPECT_EQ(count, 1) << look.second << " " << what << " " << count << " times";
    }
}

// The first splash has no colour of its own: black around the picture; the
// second has its own ground.
TEST(StartupRoad, TheSplashesShowTheirPicturesOnTheirGrounds) {
    GameHarness game;
    game.SetDrawingOnRead();
    std::uint32_t firstGround = 0, firstPicture = 0, secondGround = 0;
    game.RunFromLaunch([&](GameHarness& g) {
        g.Seconds(0.5f);
        firstGround = PixelAt(g, 20, 20);
        firstPicture = PixelAt(g, 512, 384);
        g.Seconds(1.02f);
        secondGround = PixelAt(g, 20, 20);
        FramesUntilMenu(g);
        g.CloseWindow();
    });
    EXPECT_EQ(firstGround & 0xFFFFFFu, 0u);
    EXPECT_NE(firstPicture & 0xFFFFFFu, 0u);
    EXPECT_EQ(secondGround & 0xFFFFFFu, 0x182848u);
}

// The splash's frames at the harness's 100 ms, each read back, with frames
// equal to the one shown skipped or with every frame drawn.
struct SplashFrames {
    std::vector<std::uint32_t> pictures;
    std::vector<bool> unchanged;  // found equal to the one shown, not drawn
    std::vector<long> drawCalls;
    std::vector<bool> windowLost;  // the window told that its picture may be lost
};

SplashFrames PlaySplash(bool skipping) {
    constexpr int kSplashFrames = 22;
    SplashFrames frames;
    const Tesmi::UnchangedFramesSkippedScope way(skipping);
    GameHarness game;
    // Every frame reaches the window, as the game's do.
    game.SetDrawing(true);
    game.RunFromLaunch([&](GameHarness& g) {
        for (int i = 0; i < kSplashFrames; ++i) {
            const long before = g.App().GetFramesUnchanged();
            const unsigned lossesBefore = D3D9Stand::WindowPictureLosses();
            D3D9Stand::ResetDrawCallCount();
            g.LongFrame();
            frames.windowLost.push_back(D3D9Stand::WindowPictureLosses() != lossesBefore);
            frames.unchanged.push_back(g.App().GetFramesUnchanged() > before);
            frames.drawCalls.push_back(D3D9Stand::DrawCallCount());
            frames.pictures.push_back(g.FrameChecksum());
        }
        g.CloseWindow();
    });
    return frames;
}

// The splash's two stays of half a second show one picture each: those
// frames equal the one shown and are neither drawn nor presented again (no
// draw call), each frame of a fade is drawn, and every frame shows what it
// shows with every frame drawn. A stay's frame is drawn again only after the
// window told that its picture may be lost; the display sends that when it
// will, so the test takes it as it came.
TEST(StartupRoad, TheSplashesStaysAreNotDrawnAgain) {
    const SplashFrames skipping = PlaySplash(true);
    const SplashFrames everyFrame = PlaySplash(false);
    EXPECT_EQ(skipping.pictures, everyFrame.pictures);
    int stays = 0;
    for (std::size_t i = 0; i < skipping.unchanged.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(everyFrame.unchanged[i]);
        const bool stay = i > 0 && everyFrame.pictures[i] == everyFrame.pictures[i - 1];
        stays += stay;
        if (skipping.unchanged[i]) {
            EXPECT_TRUE(stay);
            EXPECT_EQ(skipping.drawCalls[i], 0);
            EXPECT_EQ(skipping.pictures[i], skipping.pictures[i - 1]);
        } else {
            EXPECT_GT(skipping.drawCalls[i], 0);
            if (stay) {
                EXPECT_TRUE(skipping.windowLost[i] || skipping.windowLost[i - 1])
                    << "a stay's frame drawn again with nothing changed";
            }
        }
    }
    EXPECT_EQ(stays, 10);
}

// The frame at which the loading screen came, after the script's first frames.
int LoadingFrame(const std::function<void(GameHarness&)>& firstFrames) {
    GameHarness game;
    int frame = -1;
    game.RunFromLaunch([&](GameHarness& g) {
        firstFrames(g);
        for (int i = 0; i < 400 && frame < 0; ++i) {
            const Log& log = g.ScreenLog();
            if (std::find(log.begin(), log.end(), "push LoadingScreen") != log.end()) frame = g.Frame();
            g.Frames(1);
        }
        FramesUntilMenu(g);
        g.CloseWindow();
    });
    return frame;
}

TEST(StartupRoad, KeysAndClicksDoNotShortenTheSplash) {
    const int idle = LoadingFrame([](GameHarness& g) { g.Frames(5); });
    const int pressed = LoadingFrame([](GameHarness& g) {
        g.PressKey(' ');
        g.ClickAt(512, 384);
    });
    EXPECT_GT(idle, 5);
    EXPECT_EQ(idle, pressed);
}

// A close request on the way is looked at again every 2 seconds; the first
// look that finds the main menu on top asks its quit question there.
TEST(StartupRoad, ACloseRequestOnTheWayActsOnceTheMenuIsOnTop) {
    GameHarness game;
    bool quitEarly = false, asked = false;
    const int code = game.RunFromLaunch([&](GameHarness& g) {
        g.CloseWindow();
        while (!OnMenu(g) && !g.App().IsQuitting()) {
            g.Frames(1);
            quitEarly = quitEarly || (g.App().IsQuitting() && !OnMenu(g));
        }
        // The next look comes within 2 seconds (125 frames) of the menu's arrival.
        auto* menu = dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen());
        for (int i = 0; i < 200 && menu && !menu->IsQuestionShown(); ++i) g.Frames(1);
        asked = menu && menu->IsQuestionShown();
        if (asked) g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(quitEarly);
    EXPECT_TRUE(asked) << "the menu did not ask";
    EXPECT_FALSE(game.HitFrameLimit()) << "the request was never acted on";
    const Log& log = game.ScreenLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "push TMenuScreen"), log.end());
}

TEST(StartupRoad, ANamedCutscenePlaysAlone) {
    GameHarness game;
    const int code = game.RunFromLaunch([](GameHarness& g) { g.Frames(5); }, TestSupport::DemoDataFolder(),
                                        "/cutscene properties\\CutsceneMainMenu.xml");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(game.ScreenLog(), (Log{"push Cutscene", "remove Cutscene"}));
}

// The room from the menu: the in-game loading screen covers it until its
// group is in, and leaves at the next update; its bar sits at y 520, cut to
// the border's part as wide as the bar.
TEST(StartupRoad, TheRoomsGroupLoadsBehindTheInGameLoadingScreen) {
    GameHarness game;
    game.SetDrawingOnRead();
    bool covered = false;
    std::uint32_t bar = 0, pastBar = 0, above = 0;
    game.Run([&](GameHarness& g) {
        // Play, without the frames of a click: every frame is looked at. The
        // profile continues in the room.
        g.Profile()->SetCurrentLocation("DemoRoomScreen");
        dynamic_cast<Tesmi::TMenuScreen&>(*g.App().GetTopScreen()).OnPlayClicked();
        for (int i = 0; i < 60 && !g.App().GetLoadingScreen(); ++i) g.Frames(1);
        covered = dynamic_cast<Tesmi::LoadingScreen*>(g.App().GetTopScreen()) != nullptr;
        bar = PixelAt(g, 512, 532);
        pastBar = PixelAt(g, 512 + 200 + 10, 532);
        above = PixelAt(g, 512, 515);
        g.Frames(1);
        EXPECT_NE(g.Room(), nullptr) << "the room is not on top the update after the loading";
        g.CloseWindow();
    });
    EXPECT_TRUE(covered);
    EXPECT_EQ(bar & 0xFFFFFFu, 0x60C060u) << std::hex << bar;
    EXPECT_NE(pastBar & 0xFFFFFFu, 0x60C060u) << std::hex << pastBar;
    EXPECT_NE(above & 0xFFFFFFu, 0x60C060u) << std::hex << above;
    const Log& log = game.ScreenLog();
    const auto room = std::find(log.begin(), log.end(), "push DemoRoomScreen");
    ASSERT_NE(room, log.end());
    ASSERT_GE(log.end() - room, 3);
    EXPECT_EQ(*(room + 1), "push LoadingScreen");
}

// A second loading start while a loading screen is up makes no second screen
// and keeps the counts.
TEST(StartupRoad, ASecondLoadingStartChangesNothing) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        Tesmi::GameApp& app = g.App();
        EXPECT_TRUE(app.OnGroupLoadStart(7));
        Tesmi::LoadingScreen* first = app.GetLoadingScreen();
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->IsTitleVariant());
        EXPECT_TRUE(app.OnGroupLoadStart(9));
        EXPECT_EQ(app.GetLoadingScreen(), first);
        EXPECT_EQ(app.GetLoadingTotal(), 7);
        EXPECT_EQ(app.GetScreenStack().back().get(), first);
        app.OnGroupLoadEnd();
        g.Frames(1);
        EXPECT_EQ(app.GetLoadingScreen(), nullptr);
        EXPECT_NE(g.Room(), nullptr);
        g.CloseWindow();
    });
}

// Where the content comes from: the first archive of the working folder,
// "../Resources/" and "../../../"; without one, the two plain folders and
// then the working folder.
TEST(StartupRoad, TheContentComesFromTheFirstArchiveFound) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir.File("content/Splashscreen.xml"), "<Splashscreens/>");
    const std::string work = dir.File("a/b/c/work/");
    std::filesystem::create_directories(work);
    auto pack = [&](const std::string& path) {
        Tesmi::PakWriter writer;
        ASSERT_TRUE(writer.AddFolder(dir.File("content")) && writer.Write(path)) << writer.ErrorText();
    };
    {
        SCOPED_TRACE("none");
        Tesmi::PakInterface files;
        std::vector<std::string> searched;
        std::string problem;
        EXPECT_FALSE(Tesmi::GameApp::MountContentFrom(files, work, searched, problem));
        EXPECT_EQ(searched, (std::vector<std::string>{work + "../2dGame/data/Game/",
                                                      work + "../../../../2dGame/data/Game/", work}));
        EXPECT_EQ(problem, "");
    }
    std::filesystem::create_directories(dir.File("a/b/c/Resources"));
    pack(dir.File("a/b/c/Resources/Game.pak"));
    {
        SCOPED_TRACE("only in ../Resources/");
        Tesmi::PakInterface files;
        std::vector<std::string> searched;
        std::string problem;
        EXPECT_TRUE(Tesmi::GameApp::MountContentFrom(files, work, searched, problem));
        EXPECT_TRUE(searched.empty());
        Tesmi::PFILE* file = files.FOpen("Splashscreen.xml", "rb");
        EXPECT_NE(file, nullptr);
        if (file) files.FClose(file);
    }
    TestSupport::WriteFile(work + "Game.pak", "not an archive");
    {
        SCOPED_TRACE("a damaged one in the working folder");
        Tesmi::PakInterface files;
        std::vector<std::string> searched;
        std::string problem;
        EXPECT_TRUE(Tesmi::GameApp::MountContentFrom(files, work, searched, problem));
        EXPECT_NE(problem, "") << "the refused archive's reason is kept";
    }
}

}  // namespace

namespace {

// Content the loading thread cannot use ends the program with the reason
// shown on the main thread. (A group load itself never fails: a file that
// cannot be read leaves its resource's fallback.)
TEST(StartupRoad, ContentTheRoadCannotLoadIsAFatalError) {
    const struct {
        const char* what;
        const char* file;
        std::string replacement;  // empty: the file is removed
        const char* reason;
    } cases[] = {
        {"the second resource list", "properties/2DGame_res2.xml", "", "the game's content cannot be loaded"},
        {"a required font", "properties/TavikRennow_res_fonts.xml",
         "<ResourceManifest><Resources id=\"CommonGame2\"/></ResourceManifest>", "FONT_HIDDEN_LIST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const std::string content = dir.File("data");
        std::filesystem::copy(TestSupport::DemoDataFolder(), content, std::filesystem::copy_options::recursive);
        std::filesystem::remove(content + "/" + c.file);
        if (!c.replacement.empty()) TestSupport::WriteFile(content + "/" + c.file, c.replacement);
        GameHarness game;
        std::string fatal;
        bool menuCame = false;
        try {
            game.RunFromLaunch([&](GameHarness& g) { menuCame = FramesUntilMenu(g); }, content);
        } catch (const std::string& text) {
            fatal = text;
        }
        EXPECT_FALSE(menuCame);
        EXPECT_NE(fatal.find(c.reason), std::string::npos) << fatal;
    }
}

}  // namespace

namespace {

// A particle description damaged only in its closing element is refused with
// a line in the log, and the game reaches its menu without that effect, as it
// does when the file is missing.
TEST(StartupRoad, ADamagedParticleDescriptionLeavesItsEffectOut) {
    const std::string damaged = TestSupport::ReadFile(std::string(std::getenv("TESMI_TEST_DATA")) +
                                                      "/particles/particle-description-damaged-closing-tag.xml");
    ASSERT_FALSE(damaged.empty());
    TestSupport::TempDir dir;
    const std::string content = dir.File("data");
    std::filesystem::copy(TestSupport::DemoDataFolder(), content, std::filesystem::copy_options::recursive);
    TestSupport::WriteFile(content + "/particles/MenuAbove.xml", damaged);

    GameHarness game;
    bool menuCame = false;
    const FLARN::flarnParticleSystem* effect = nullptr;
    float emission = -1;
    bool hasImage = true;
    const int code = game.RunFromLaunch(
        [&](GameHarness& g) {
            menuCame = FramesUntilMenu(g);
            effect = Tesmi::gResourceManager ? Tesmi::gResourceManager->FindParticle("PARTICLE_MM_ABOVE") : nullptr;
            if (effect) {
                emission = effect->GetInfo().nEmission;
                hasImage = effect->GetImage() != nullptr;
            }
            g.Seconds(1);
            g.QuitFromMenu();
        },
        content);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuCame);
    ASSERT_NE(effect, nullptr) << "the effect's resource is listed";
    EXPECT_EQ(emission, 0.0f);
    EXPECT_FALSE(hasImage);
    const std::string log = TestSupport::ReadFile(game.UserFolder() + "/log.txt");
    EXPECT_NE(log.find("The particle description particles/MenuAbove.xml could not be read (it is damaged or no "
                       "particle description); the effect PARTICLE_MM_ABOVE is left out"),
              std::string::npos)
        << log;
}

}  // namespace
