// The game on a copy of its content with one file cut short, as a player
// starts it: a file that cannot be read whole ends the game with a message
// box naming the file and the line it ends on, never with an empty box, a
// menu showing ids or a chapter entered without its scene.
#include "platform/WinMessageBox.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using TestSupport::GameHarness;

GameHarness* sCutFileGame = nullptr;

// The box would wait for a click in the child: its text goes to standard
// error, followed by the game's log as it stands when the box comes.
int CutFileEchoBox(HWND, const std::string& text, const std::string&, UINT) {
    const std::string log = sCutFileGame ? TestSupport::ReadFile(sCutFileGame->UserFolder() + "/log.txt") : "";
    std::fprintf(stderr, "box: [%s]\nlog: %s\n", text.c_str(), log.c_str());
    std::fflush(stderr);
    return IDOK;
}

// From the main menu, a new game as a player starts it; true when a game
// screen other than the menu comes on top and is set up.
bool CutFileNewGameComes(GameHarness& g) {
    for (int i = 0; i < 100 && !dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()); ++i) g.LongFrame();
    if (!dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen())) return false;
    g.Wait(2);  // the menu's panels slide in before its buttons take clicks
    if (const auto profile = g.Profile()) profile->msCurLocation = "None";
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    for (int i = 0; i < 600; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (top && top->IsReady() && !dynamic_cast<Tesmi::TMenuScreen*>(top)) return true;
        g.LongFrame();
    }
    return false;
}

// Runs the game on the content folder and plays into a new game. A fatal
// error thrown as text is shown as the program's entry shows it; the
// process then ends with the entry's code 1. Reaching a game screen ends it
// with 0 and says so.
[[noreturn]] void CutFilePlay(const std::string& content) {
    Platform::SetMessageBoxHandler(CutFileEchoBox);
    GameHarness game;
    sCutFileGame = &game;
    bool entered = false;
    try {
        game.Run(
            [&](GameHarness& g) {
                entered = CutFileNewGameComes(g);
                g.App().ForceQuit();
            },
            content);
    } catch (const std::string& text) {
        MessageBoxA(nullptr, text.c_str(), "2D Game Message", MB_OK | MB_ICONERROR);
        std::fflush(nullptr);
        _exit(1);
    }
    std::fprintf(stderr, "no box; a game screen %s\n", entered ? "came on top" : "never came");
    std::fflush(nullptr);
    _exit(0);
}

TEST(CutContentFiles, AFileCutShortStopsTheGameWithABoxNamingItAndItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string fixtures = std::string(std::getenv("TESMI_TEST_DATA")) + "/cut/";
    const struct {
        const char* what;
        const char* fixture;
        const char* file;  // in the content folder
        const char* box;   // what the box's text holds, as a pattern
    } rows[] = {
        // Read when the chapter is set up: the menu comes, the chapter never does.
        {"a chapter's scene cut to a quarter", "chapter-a-scene-cut-to-a-quarter.xml", "properties/SceneA.xml",
         "The scene cannot be read: XML syntax error: the file ends inside a tag on Line 50 in File "
         "'properties.SceneA\\.xml'"},
        // The options' labels would show as ids.
        {"the menu's text table cut in half", "menu-text-table-cut-in-half.xml", "properties/localized/Menu.xml",
         "The text table cannot be read: XML syntax error: the file ends inside a tag on Line 16 in File "
         "'properties/localized/Menu\\.xml'"},
        {"a start-up resource list cut in half", "start-resource-list-cut-in-half.xml",
         "properties/TavikRennow_res.xml",
         "XML syntax error: the file ends inside a tag on Line 11 in File 'properties/TavikRennow_res\\.xml'"},
        {"an atlas description cut in half", "atlas-description-cut-in-half.xml",
         "properties/atlases/Common_atlas_1.xml",
         "XML syntax error: the file ends inside a tag on Line 4 in File 'properties/atlases/Common_atlas_1\\.xml'"},
    };
    TestSupport::TempDir dir;
    // A child starts the test over and ends without its destructors: its
    // temporary folders go here, removed with the parent's.
    const std::string childTemp = dir.File("child-temp");
    std::filesystem::create_directories(childTemp);
    const char* tmp = std::getenv("TMPDIR");
    const std::string previousTmp = tmp ? tmp : "";
    setenv("TMPDIR", childTemp.c_str(), 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string cut = TestSupport::ReadFile(fixtures + row.fixture);
        ASSERT_FALSE(cut.empty()) << fixtures + row.fixture;
        const std::string content = dir.File(std::string("data-") + row.fixture);
        if (!std::filesystem::exists(content))
            std::filesystem::copy(TestSupport::DemoDataFolder(), content, std::filesystem::copy_options::recursive);
        ASSERT_TRUE(std::filesystem::exists(content + "/" + row.file));
        TestSupport::WriteFile(content + "/" + row.file, cut);
        // The box, then the log, give the reason with the file and line.
        EXPECT_EXIT(CutFilePlay(content), testing::ExitedWithCode(1),
                    std::string("box: \\[") + row.box + "\\].*log: .*" + row.box);
    }
    if (tmp) setenv("TMPDIR", previousTmp.c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
