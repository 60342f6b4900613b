// The main menu played from the program's launch: Play continues the
// profile's location or starts a new game in the demo room, a second click
// before the push is taken by the input blocker, the panels slide in and glow
// after their sway at every set-up, Trophies and Credits open their screens,
// and a whole play through the menu, the room and back gives the same logs
// and frames every time.
#include "animation/TFaderInf.h"
#include "animation/TWaver.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using TestSupport::GameHarness;
using Log = std::vector<std::string>;

using ShellPlaySteps::kEscape;

// The cast gives null while another kind of screen, or none, is on top, so the tests also use this
// as the check that the menu is showing.
Tesmi::TMenuScreen* Menu(GameHarness& g) { return dynamic_cast<Tesmi::TMenuScreen*>(g.App().GetTopScreen()); }

// The room sets up once its group is loaded, under the loading screen.
void WaitForRoom(GameHarness& g) {
    // Stops at the first ready frame or after 300 frames. The limit keeps a room that fails to
    // load from hanging the run, so callers still have to check g.Room() afterwards.
    for (int i = 0; i < 300 && !(g.Room() && g.Room()->IsReady()); ++i) g.Frames(1);
}

TEST(TMenuScreen, PlayContinuesTheProfilesLocationOrStartsANewGame) {
    struct Case {
        const char* location;
        bool continues;
    };
    // New game, where nothing continues, opens chapter A (tests/chapters).
    const Case cases[] = {{"None", false}, {"DemoRoomScreen", true}, {"TLocationZ", false},
                          {"", false},     {"Nonsense", false}};
    GameHarness game;
    game.Run([&](GameHarness& g) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("location \"") + c.location + "\"");
            // Fetched again for each case, because the continuing case goes to the room and back;
            // null here means that way back did not finish in time.
            Tesmi::TMenuScreen* menu = Menu(g);
            ASSERT_NE(menu, nullptr);
            g.Profile()->msCurLocation = c.location;
            EXPECT_EQ(menu->ContinueGame(), c.continues);
            // A refused location opens no room, so the next case follows without a frame in
            // between and still finds the menu on top.
            if (!c.continues) continue;
            WaitForRoom(g);
            ASSERT_NE(g.Room(), nullptr);
            EXPECT_EQ(g.Profile()->msCurLocation, "DemoRoomScreen") << "the room records itself as it begins";
            g.Room()->ExitToMenu();
            // Leaving takes some frames. Without this second the next case could look for the menu
            // before it is back on top.
            g.Seconds(1);
        }
        const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
        g.Wait(2);
        // Compares pointers, so a profile read again from disk would fail even with equal
        // contents.
        EXPECT_EQ(g.Profile(), profile) << "the menu's set-up keeps the profile in play";
        g.CloseWindow();
        // Yes answers the question that closing the window raises in the menu. If the click
        // missed, the run would go on to the frame limit checked below.
        g.ClickWidget(Menu(g)->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const Log& log = game.ScreenLog();
    // One of the five cases continues, so the room is pushed once and removed once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "push DemoRoomScreen"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove DemoRoomScreen"), 1);
}

TEST(TMenuScreen, ASecondPlayClickBeforeThePushReachesTheInputBlocker) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.Profile()->SetCurrentLocation("DemoRoomScreen");
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip, 2);
        WaitForRoom(g);
        g.Frames(3);
        ASSERT_NE(g.Room(), nullptr);
        // The two are the menu and the room above it. A second click that got through would have
        // left a third screen.
        EXPECT_EQ(g.App().GetScreenStack().size(), 2u);
        g.CloseWindow();
    });
    // The menu stays on the stack beneath the room, so its removal is logged only when the window
    // closes, just ahead of the room's.
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove TMenuScreen", "remove DemoRoomScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
}

// A panel and where it starts, as an offset from its place of rest. Positive x is to the right and
// positive y is down, so Frame2 with -30 comes from above.
struct Slide {
    const char* clip;
    float offsetX, offsetY;
};
// The order matters: the places of rest are gathered by walking this table and matched to it by
// index.
const Slide kSlides[] = {{"_root.Menu", 350, 0},
                         {"_root.Bar", 900, 0},
                         {"_root.Frame2", 0, -30},
                         {"_root.Frame1", -30, 0},
                         {"_root.Frame3", 30, 0}};

// A missing fader also gives false, so only a true answer proves that the six glows exist under
// these names. That is why each check for false is paired with a later or earlier check for true.
bool GlowsRunning(Tesmi::TMenuScreen& menu) {
    for (const char* name : {"_root.Menu.menu_glow", "_root.Menu.button1_glow", "_root.Menu.button2_glow",
                             "_root.Menu.button3_glow", "_root.Menu.button4_glow", "_root.Menu.button5_glow"}) {
        const auto fader = Tesmi::FindSceneObject<Tesmi::TFaderInf>(menu.GetMenuScene(), name);
        if (!fader || !fader->IsRunning()) return false;
    }
    return true;
}

// Follows one set-up: the panels come from their offsets, the menu panel
// sways, and the glows start once the sway has died out.
void ExpectSlideInAndGlows(GameHarness& g, const std::vector<Tesmi::TesmiVector2>& rest) {
    Tesmi::TMenuScreen* menu = Menu(g);
    ASSERT_NE(menu, nullptr);
    const Tesmi::Scene& scene = *menu->GetMenuScene();
    for (std::size_t i = 0; i < std::size(kSlides); ++i) {
        SCOPED_TRACE(kSlides[i].clip);
        const Tesmi::TesmiVector2 at = scene.FindClip(kSlides[i].clip)->GetTranslation();
        // One frame of the move has passed.
        EXPECT_NEAR(at.x, rest[i].x + kSlides[i].offsetX, 16.0f);
        // The horizontal moves are up to 900 long and the vertical one only 30, so the travel of
        // one frame needs a wider tolerance in x than in y.
        EXPECT_NEAR(at.y, rest[i].y + kSlides[i].offsetY, 1.0f);
    }
    EXPECT_FALSE(GlowsRunning(*menu));
    g.Seconds(1.1f);
    for (std::size_t i = 0; i < std::size(kSlides); ++i) {
        SCOPED_TRACE(kSlides[i].clip);
        const Tesmi::TesmiVector2 at = scene.FindClip(kSlides[i].clip)->GetTranslation();
        EXPECT_NEAR(at.x, rest[i].x, 1.0f);
        EXPECT_NEAR(at.y, rest[i].y, 1.0f);
    }
    // The sway is a modifier on the clip and does not show in its translation, which is why the
    // panel already counts as at rest above while it still swings.
    const auto sway = boost::dynamic_pointer_cast<Tesmi::TWaver>(scene.FindClip("_root.Menu")->GetTransModifier());
    ASSERT_NE(sway, nullptr);
    EXPECT_FALSE(GlowsRunning(*menu)) << "still swaying";
    g.Seconds(2);
    // The pointer taken at 1.1 s is read again at 3.1 s. The sway must end at exactly zero, not
    // just grow small.
    EXPECT_EQ(sway->mAmplitudeX, 0.0f);
    EXPECT_TRUE(GlowsRunning(*menu));
}

TEST(TMenuScreen, PanelsSlideInAndGlowAfterTheSwayAtEverySetUp) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TMenuScreen* menu = Menu(g);
        ASSERT_NE(menu, nullptr);
        // The places of rest can be read only once the first slide is over. Running glows are the
        // sign of that, since they wait for the sway, which outlasts the slide.
        g.Wait(3);
        ASSERT_TRUE(GlowsRunning(*menu));
        std::vector<Tesmi::TesmiVector2> rest;
        for (const Slide& slide : kSlides) rest.push_back(menu->GetMenuScene()->FindClip(slide.clip)->GetTranslation());
        ASSERT_TRUE(g.OpenRoom());
        g.Room()->ExitToMenu();
        // Only the address is compared and it is never followed, as it does not keep the old scene
        // alive. A different address means the menu was set up again, and the loop stops at that
        // first frame so that the panels are still near their offsets.
        const Tesmi::Scene* before = menu->GetMenuScene().get();
        for (int i = 0; i < 200 && (!Menu(g) || Menu(g)->GetMenuScene().get() == before); ++i) g.Frames(1);
        ExpectSlideInAndGlows(g, rest);
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TMenuScreen, TrophiesNeedAProfileAndCreditsPlayWithoutOneOnceForTwoClicks) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TMenuScreen* menu = Menu(g);
        ASSERT_NE(menu, nullptr);
        const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
        // Play and Trophies must do nothing without a profile. The local pointer keeps the profile
        // alive until it is put back below.
        Tesmi::GamesBase::SetCurrentProfile(nullptr);
        // A count rather than an iterator, because the list grows with the clicks; sounds from
        // before it are left out.
        const std::size_t sounds = g.Sounds().size();
        g.ClickClip(Tesmi::TMenuScreen::kTrophiesClip);
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        g.Frames(3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u);
        EXPECT_EQ(std::count_if(g.Sounds().begin() + sounds, g.Sounds().end(),
                                [](const GameHarness::SoundStart& s) { return s.id == "SND_COMMON_MENUCLICK"; }),
                  0);
        // Two clicks must push one cutscene, as the log check at the end confirms. The loop allows
        // it 240 x 0.25 s = 60 s to play out.
        g.ClickClip(Tesmi::TMenuScreen::kCreditsClip, 2);
        // The credits play to their end and give the menu back.
        for (int i = 0; i < 240 && std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "remove Cutscene") == 0; ++i)
            g.Seconds(0.25f);
        g.Seconds(1);
        ASSERT_NE(Menu(g), nullptr);
        // Has to come before the next click, since Trophies opens nothing without a profile.
        Tesmi::GamesBase::SetCurrentProfile(profile);
        g.Wait(2);
        g.ClickClip(Tesmi::TMenuScreen::kTrophiesClip);
        // The in-game loading screen covers the trophy room until its group is in.
        for (int i = 0; i < 100 && (Menu(g) || !g.App().GetTopGameScreen()); ++i) g.Frames(1);
        // Prints the screen log on failure, which shows what was open when the 100 frames ran out.
        ASSERT_NE(g.App().GetTopGameScreen(), nullptr) << testing::PrintToString(g.ScreenLog());
        EXPECT_EQ(g.App().GetTopGameScreen()->GetClassName(), std::string("TTrophyRoom"));
        g.Wait(1);
        g.PressKey(kEscape);
        for (int i = 0; i < 100 && !Menu(g); ++i) g.Frames(1);
        ASSERT_NE(Menu(g), nullptr);
        g.Wait(2);
        g.CloseWindow();
        g.ClickWidget(Menu(g)->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const Log& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove Cutscene"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TTrophyRoom"), 1);
}

// What one play through the menu and the room saw.
struct Playthrough {
    Log screens;
    // Checksums in the order taken: the menu, the lit room, the menu again, the continued room.
    std::vector<std::uint32_t> frames;
    bool litOnContinue = false;
    bool savedOnClose = false;
};

Playthrough PlayThrough() {
    Playthrough seen;
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([&](GameHarness& g) {
        seen.frames.push_back(g.FrameChecksum());
        // A failed ASSERT returns only from this lambda. The rest of the script is skipped, and
        // the flags keep their false values for the caller to report.
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Wait(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());
        seen.frames.push_back(g.FrameChecksum());
        g.ExitToMainMenu();
        g.Seconds(1);
        ASSERT_NE(Menu(g), nullptr);
        seen.frames.push_back(g.FrameChecksum());
        ASSERT_TRUE(g.OpenRoom());
        g.Frames(2);
        // Nothing clicks the lamp on this visit, so it can be lit only by the state kept from the
        // first one.
        seen.litOnContinue = g.Room()->IsLampLit();
        seen.frames.push_back(g.FrameChecksum());
        const std::string save = g.UserFolder() + g.Profile()->GetFileName() + Tesmi::GamesBase::kSaveExtension;
        // Removes whatever save exists by now, so that the file read after closing must have been
        // written by the closing itself.
        std::remove(save.c_str());
        g.CloseWindow();
        seen.savedOnClose = !TestSupport::ReadFile(save).empty();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    seen.screens = game.ScreenLog();
    return seen;
}

TEST(TMenuScreen, PlaythroughNewGameLeaveContinueCloseGivesTheSameLogsAndFramesTwice) {
    const Playthrough first = PlayThrough();
    EXPECT_TRUE(first.litOnContinue) << "Play continued the saved room";
    EXPECT_TRUE(first.savedOnClose) << "closing the window saved the room";
    // The first visit ends with the room's removal alone, as the menu waits beneath it; the second
    // ends with the window and removes both.
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove DemoRoomScreen",
                                                 "push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove TMenuScreen",
                                                 "remove DemoRoomScreen"});
    EXPECT_EQ(first.screens, expected);
    const Playthrough second = PlayThrough();
    EXPECT_EQ(second.screens, first.screens);
    // The frames are compared between two runs and not with stored values, so a change of artwork
    // does not break the test.
    EXPECT_EQ(second.frames, first.frames);
}

}  // namespace
