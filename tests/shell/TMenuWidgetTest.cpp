// The HUD over a scene of its own: set-up with its buttons on their clips,
// the input block, the hint compass with its shared recharge and lights,
// the panel modes with their timed steps and lock, the countdown bar and the
// minigame end and exit buttons; its record.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/TFaderInf.h"
#include "game/GameScreenFixture.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuWidget.h"
#include "shell/cQuestionScreen.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGameScreen.h"
#include "support/TestSupport.h"

namespace {

using Log = std::vector<std::string>;
using Tesmi::TMenuWidget;

// Answers the hint button from a script and records sounds, skips and finishes.
class HudScreen : public TestSupport::TestGameScreen {
public:
    using TestGameScreen::TestGameScreen;
    // The answer decides what the HUD does next: true brings the hint sound and starts the
    // recharge, false does neither.
    bool ShowHint() override
    {
        log.push_back("show hint");
        return answer;
    }
    void ShowStartHint() override { log.push_back("start hint"); }
    void Skip() override { log.push_back("skip"); }
    void Finish() override { log.push_back("finish"); }
    // Plays nothing and reports success. Only the name is logged, so the tests do not check
    // volume, looping or the other arguments.
    bool PlaySoundByName(const char* name, int, double, bool, float, bool) override
    {
        log.push_back(name);
        return true;
    }
    // Logs the id and then passes the click on, so the base screen still reacts to it.
    void ButtonClicked(int id, int button) override
    {
        log.push_back("button " + std::to_string(id));
        TestGameScreen::ButtonClicked(id, button);
    }
    // As a screen that lets its HUD go before itself.
    void ReleaseHud() { mHud.reset(); }
    bool answer = true;
    // One list for every kind of call, so a test can check the order between them, such as the
    // hint before its sound.
    Log log;
};

// The lights of the compass: ten, or none when the scene leaves them out;
// listed from the last when `reversed`.
std::string Lights(int count, bool reversed = false)
{
    // With ten lights reversed, the first one listed is named 10 and the last one 1 (10 + 1 - 10).
    // A count of 0 leaves out the CompassIm clip as a whole, not just the lights in it.
    std::string lights;
    for (int i = 1; i <= count; ++i)
        lights += "<InfFader name='" + std::to_string(reversed ? count + 1 - i : i) +
                  "' Path='LIGHT' fFadeInTime='0.3' fFadeOutTime='0.5' Looping='0' Paused='1'/>";
    return count > 0 ? "<clip name='CompassIm'><clip name='Load'>" + lights + "</clip></clip>" : "";
}

// A HUD scene with every button's clip (but the settings one), the panels,
// a 400 px bar, the first row frames and the end button's clips.
std::string MenuScene(int lights, bool reversed = false)
{
    // The tests depend on these names and numbers. Only panel E starts visible, so the other
    // images can be seen to appear, and the paths PANEL and BAR must match ids in the fixture's
    // manifest.
    return "<scene><root>"
           "<clip name='Note' transx='64' transy='52'/><clip name='Reset' transx='960' transy='52'/>"
           "<clip name='Hint' transx='930' transy='668'/><clip name='Question' transx='144' transy='52'/>"
           "<clip name='ExMin' visible='0'><clip name='Button' transx='880' transy='52'/></clip>"
           "<clip name='MinigameEndButt' transx='870' transy='1060'><clip name='ButtonClip'>"
           "<clip name='Button'/><clip name='FinishText'/><clip name='SkipText'/></clip></clip>"
           "<clip name='Menu' transx='960' transy='736'/><clip name='continue'/><clip name='exit'/>"
           "<clip name='YESNO'><clip name='YES_CLIP'><clip name='YesBtn'/></clip>"
           "<clip name='NO_CLIP'><clip name='NoBtn'/></clip></clip>"
           "<clip name='Compass'/>" +
           Lights(lights, reversed) +
           "<ImageEx name='E' Path='PANEL'/><ImageEx name='S' Path='PANEL' visible='0'/>"
           "<ImageEx name='Progress' Path='BAR' visible='0'/>"
           "<ImageEx name='C_1' Path='PANEL' visible='0'/><ImageEx name='RC_1' Path='PANEL' visible='0'/>"
           "<ImageEx name='ES_1' Path='PANEL' visible='0'/><ImageEx name='ES_2' Path='PANEL' visible='0'/>"
           "</root></scene>";
}

class MenuWidgetTest : public GameTest::GameScreenTest {
protected:
    MenuWidgetTest()
    {
        // The sizes enter the expected numbers: a button centred on its clip has its corner 32
        // left of and 16 above it, and the bar's widths are worked out from 400.
        resources.WriteImage("button", 64, 32);
        resources.WriteImage("bar", 400, 20);
        TestSupport::WriteFile(resources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Hud\"><SetDefaults path=\"" +
                                   resources.Folder().Path() +
                                   "\"/><Image id=\"IMAGE_GUI_COMPASS\" path=\"button\"/>"
                                   "<Image id=\"IMAGE_GUI_HAT\" path=\"button\"/>"
                                   "<Image id=\"LIGHT\" path=\"button\"/><Image id=\"PANEL\" path=\"button\"/>"
                                   "<Image id=\"BAR\" path=\"bar\"/></Resources></ResourceManifest>");
        // EXPECT and not ASSERT, because an ASSERT returns from its function and cannot be used in
        // a constructor.
        EXPECT_TRUE(resources.Resources().LoadResourceManifest(resources.Folder().File("list.xml")));
        EXPECT_TRUE(resources.Resources().LoadGroup("Hud"));
        std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "properties");
        WriteScene(10);
        // The HUD finds its scene under properties by a relative path, so the temporary folder has
        // to be the current one before a screen is set up.
        std::filesystem::current_path(folder.Path());
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<Tesmi::TMenuWidgetSpawner>());
        // The recharge is shared by all HUDs and outlives each of them. Left over from another
        // test, it would make the compass unready here, so it is cleared at both ends.
        TMenuWidget::SetHintRecharge(0);
    }
    ~MenuWidgetTest() override
    {
        TMenuWidget::SetHintRecharge(0);
        // This body runs before the members are destroyed, so the process has left the temporary
        // folder by the time that folder goes.
        std::filesystem::current_path(saved);
    }
    // Call it before the HUD's Setup to have an effect, since a HUD reads its scene only once.
    void WriteScene(int lights, bool reversed = false)
    {
        TestSupport::WriteFile(folder.File("properties/Menu.xml"), MenuScene(lights, reversed));
    }

    std::shared_ptr<HudScreen> MakeHudScreen()
    {
        auto made = std::make_shared<HudScreen>(&app);
        app.GetWidgetManager()->AddWidget(made.get());
        // Set up at once: the black fader it was attached under goes, as a
        // real screen's does once it is ready.
        made->HideFader();
        // The widget manager is given a plain pointer, so this list keeps the screen alive until
        // the test ends.
        attached.push_back(made);
        return made;
    }
    // The cast holds because the fixture's spawner makes TMenuWidget objects. The reference owns
    // nothing and must not be used after ReleaseHud.
    static TMenuWidget& Hud(HudScreen& s) { return static_cast<TMenuWidget&>(*s.GetHud()); }
    // Frames of 0.05 s through the screen: its commands, then the HUD.
    static void Run(HudScreen& s, float seconds)
    {
        // Rounded, because a quotient such as 0.45 / 0.05 may fall just under 9 in floating point,
        // and cutting it off would lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / 0.05f));
        for (int i = 0; i < frames; ++i)
            s.UpdateElapsed(0.05f);
    }
    // False for a missing image as well as for a hidden one, so each name should also be seen
    // shown somewhere in the test.
    bool Shown(TMenuWidget& hud, const char* path)
    {
        const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(hud.GetScene(), path);
        return image && image->IsVisible();
    }
    static int Count(const Log& log, const std::string& entry) { return int(std::count(log.begin(), log.end(), entry)); }

    RenderTest::ResourceScope resources;
    // Points into the resources above, so it has to be declared after them; it is then also
    // destroyed first.
    TestSupport::ResourceManagerScope global{&resources.Resources()};
    TestSupport::TempDir folder;
    // Taken as the members are built, before the constructor body changes the current folder.
    std::filesystem::path saved = std::filesystem::current_path();
    GameTest::RecordingApp app;
    // Declared last and so destroyed first: the screens go while the app and the widget manager
    // they were added to still exist.
    std::vector<std::shared_ptr<HudScreen>> attached;
};


TEST_F(MenuWidgetTest, SetUpPutsEachButtonOnItsClipOnceAndHidesNothingBefore)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.SetButtonsHidden(true);  // before set-up: nothing to hide
    EXPECT_FALSE(hud.AreButtonsHidden() && hud.GetTrophyButton()) << "no buttons yet";
    hud.Setup();
    const boost::shared_ptr<Tesmi::Scene> scene = hud.GetScene();
    ASSERT_TRUE(scene);
    const auto hint = hud.FindButton("_root.Hint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint, hud.GetHintButton());
    // The button is centred on its clip: 930 - 64 / 2 = 898 across and 668 - 32 / 2 = 652 down.
    EXPECT_EQ(hint->mX, 930 - 32);
    EXPECT_EQ(hint->mY, 668 - 16);
    // The button itself stays invisible, as the scene's clip is the picture, yet it takes clicks.
    // The tests therefore read GetHitWhenHidden, not mVisible, to learn whether a button can be
    // clicked.
    EXPECT_TRUE(hint->GetHitWhenHidden());
    EXPECT_FALSE(hint->mVisible);
    EXPECT_TRUE(hint->mMouseAllowed && hint->mGuiLayer);
    EXPECT_FALSE(hud.FindButton("_root.settings")) << "the scene has no such clip";
    EXPECT_FALSE(hud.FindButton("_root.exit")->GetHitWhenHidden()) << "menu items start unclickable";
    EXPECT_FALSE(hud.FindButton("_root.ExMin.Button")->GetHitWhenHidden());
    EXPECT_FALSE(hud.AreButtonsHidden());

    // A second set-up keeps the scene and replaces every widget in the tree.
    const Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    // Counted before the second set-up. If that one added its widgets without taking the old ones
    // out, both numbers would grow.
    const std::size_t widgets = manager.GetChildren().size();
    const std::size_t owned = screen->mAddedWidgets.size();
    hud.Setup();
    EXPECT_EQ(hud.GetScene(), scene) << "read once";
    EXPECT_NE(hud.GetHintButton(), hint);
    // The test's own pointer keeps the replaced button alive, so it can still be asked for its
    // parent.
    EXPECT_EQ(hint->GetParent(), nullptr) << "the old button left the tree";
    EXPECT_EQ(manager.GetChildren().size(), widgets);
    EXPECT_EQ(screen->mAddedWidgets.size(), owned);

    hud.SetButtonsHidden(true);
    for (const char* clip : {"_root.Note", "_root.Hint", "_root.Reset", "_root.Question", "_root.Menu"})
        EXPECT_FALSE(hud.FindButton(clip)->GetHitWhenHidden()) << clip;
    EXPECT_TRUE(hud.AreButtonsHidden());
    hud.ForceButtonsHidden(false);
    // ForceButtonsHidden(false) does not undo SetButtonsHidden(true) as a whole: it gives back its
    // own four buttons, and Menu stays unclickable.
    EXPECT_TRUE(hud.GetTrophyButton()->GetHitWhenHidden());
    EXPECT_FALSE(hud.FindButton("_root.Menu")->GetHitWhenHidden()) << "not one of the forced four";
}

TEST_F(MenuWidgetTest, HoverTextsShowForTwentySecondsAndEndOnLeaving)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.GetTrophyButton()->MouseEnter();
    EXPECT_TRUE(hud.GetHoverBubble()->IsShowing());
    // Still inside the twenty seconds, so it is the mouse leaving, not the time limit, that closes
    // the bubble in the next step.
    Run(*screen, 19.5f);
    EXPECT_TRUE(hud.GetHoverBubble()->IsShowing());
    hud.GetTrophyButton()->MouseLeave();
    EXPECT_FALSE(hud.GetHoverBubble()->IsShowing());
    hud.GetHintButton()->MouseEnter();
    EXPECT_FALSE(hud.GetHoverBubble()->IsShowing()) << "the compass has no text";
}

TEST_F(MenuWidgetTest, TheInputBlockTakesEveryClickForItsTimeAndABadTimeEndsIt)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.BringButtonsToFront();
    const auto catcher = hud.GetTimeoutCatcher();
    ASSERT_TRUE(catcher);
    // The last child lies topmost. Even after the buttons are brought to the front the catcher
    // must stay above them, or a button would get the click first.
    EXPECT_EQ(app.GetWidgetManager()->GetChildren().back(), catcher.get()) << "the catcher lies on top";
    EXPECT_EQ(catcher->mWidth, app.GetWidth());
    hud.StartTimeout(0.5f);
    EXPECT_TRUE(hud.IsInputBlocked() && catcher->GetHitWhenHidden());
    // Nine frames of 0.05 s make 0.45 s, and the tenth reaches 0.5 s and ends the block.
    Run(*screen, 0.45f);
    EXPECT_TRUE(hud.IsInputBlocked());
    Run(*screen, 0.05f);
    EXPECT_FALSE(hud.IsInputBlocked() || catcher->GetHitWhenHidden());
    for (float bad : {-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A valid block of 2 s is started first, so the bad time has to end a running block and
        // not merely fail to start one. NaN is among the values because every ordered comparison
        // with it is false.
        hud.StartTimeout(2);
        hud.StartTimeout(bad);
        EXPECT_FALSE(hud.IsInputBlocked() || catcher->GetHitWhenHidden()) << bad;
    }
}

TEST_F(MenuWidgetTest, TheCompassRechargesForAMinuteOnlyAfterAHintShowed)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    // A refused hint must cost the player nothing: no sound and no recharge, so the compass can be
    // tried again at once.
    screen->answer = false;
    EXPECT_FALSE(hud.OnHintButton());
    EXPECT_EQ(screen->log, Log({"show hint"})) << "no sound without a hint";
    EXPECT_EQ(TMenuWidget::GetHintRecharge(), 0.0f);

    screen->log.clear();
    screen->answer = true;
    EXPECT_TRUE(hud.OnHintButton());
    EXPECT_EQ(screen->log, Log({"show hint", "SND_COMMON_HINT"}));
    EXPECT_EQ(TMenuWidget::GetHintRecharge(), 60.0f);
    EXPECT_FALSE(hud.IsHintReady());
    screen->log.clear();
    Run(*screen, 59.9f);
    EXPECT_FALSE(hud.OnHintButton());
    EXPECT_TRUE(screen->log.empty()) << "a click during the recharge does nothing";
    // Three frames take the total from 59.9 s to 60.05 s, a little past the minute, so rounding in
    // the 1200 or so small steps cannot decide the result.
    Run(*screen, 0.15f);
    EXPECT_TRUE(hud.IsHintReady());
    EXPECT_TRUE(hud.OnHintButton());
}

TEST_F(MenuWidgetTest, TheLightsGoOutFromTheFirstAndTheRechargeIsSharedByEveryHud)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    ASSERT_TRUE(hud.OnHintButton());
    // Looks the light up by its name in the scene and gives null when there is none, which the
    // loop checks before reading the fade.
    auto light = [&](int k) {
        return Tesmi::FindSceneObject<Tesmi::TFaderInf>(hud.GetScene(), "_root.CompassIm.Load." + std::to_string(k));
    };
    Run(*screen, 15.0f);  // 45 s left: r = 0.75
    // Light k goes out once (10 - k + 1) / 10 > r: lights 1 to 3 by now.
    for (int k = 1; k <= 10; ++k) {
        // With 0.75 left, light 3 is over the limit at (10 - 3 + 1) / 10 = 0.8 and light 4 is not
        // at 0.7, so the change falls between them.
        ASSERT_TRUE(light(k));
        if (k <= 3)
            EXPECT_LT(light(k)->GetFade(), 1.0f) << "light " << k << " going out";
        else
            EXPECT_EQ(light(k)->GetFade(), 1.0f) << "light " << k << " lit";
    }

    // A screen set up meanwhile shows the same recharge and ends it too.
    const auto other = MakeHudScreen();
    TMenuWidget& second = Hud(*other);
    second.Setup();
    // Each HUD keeps its own ready flag and brings it in line with the shared recharge when it
    // updates, so a new one says ready for a moment.
    EXPECT_TRUE(second.IsHintReady()) << "until its first update";
    other->UpdateElapsed(0.05f);
    EXPECT_FALSE(second.IsHintReady());
    // Only the second screen gets frames here. Whichever HUD is updated takes the time off the
    // shared value, so the recharge runs on while the first one stands still.
    Run(*other, 45.0f);
    EXPECT_TRUE(second.IsHintReady());
    Run(*screen, 0.05f);
    EXPECT_TRUE(hud.IsHintReady()) << "the first screen finds the recharge over";

    // ResetHintState ends a recharge at once.
    ASSERT_TRUE(hud.OnHintButton());
    // Called on the HUD that did not start the recharge; it clears the shared value all the same.
    second.ResetHintState();
    EXPECT_EQ(TMenuWidget::GetHintRecharge(), 0.0f);
    EXPECT_TRUE(second.IsHintReady());
}

// The lights are known by their names, not by their places in the row.
TEST_F(MenuWidgetTest, LightsListedFromTheLastStillGoOutFromTheOneNamedFirst)
{
    // Has to come before the screen is made and set up, as the scene is read then.
    WriteScene(10, true);
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    ASSERT_TRUE(hud.OnHintButton());
    Run(*screen, 15.0f);  // r = 0.75: lights 1 to 3 going out
    for (int k = 1; k <= 10; ++k) {
        const auto light =
            Tesmi::FindSceneObject<Tesmi::TFaderInf>(hud.GetScene(), "_root.CompassIm.Load." + std::to_string(k));
        ASSERT_TRUE(light);
        // Checks both directions at once: lights 1 to 3, now last in the file, must be fading, and
        // the other seven must still be full.
        EXPECT_EQ(light->GetFade() < 1.0f, k <= 3) << "light " << k;
    }
}

TEST_F(MenuWidgetTest, WithoutLightsTheCompassStillBecomesReady)
{
    WriteScene(0);
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    EXPECT_FALSE(hud.GetScene()->FindClip("_root.CompassIm.Load"));
    // Readiness comes from the time alone. If it waited for the last light to fade, a scene
    // without lights would leave the compass unready for good.
    ASSERT_TRUE(hud.OnHintButton());
    Run(*screen, 59.9f);
    EXPECT_FALSE(hud.IsHintReady());
    Run(*screen, 0.15f);
    EXPECT_TRUE(hud.IsHintReady());
}

TEST_F(MenuWidgetTest, TheHoleSparkleSoundsATenthOfASecondLater)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    // The sound is a delayed step of the HUD: silent after one frame at 0.05 s, heard by the third
    // at 0.15 s.
    hud.ShowHoleParticles(100, 200, true);
    EXPECT_TRUE(screen->log.empty());
    Run(*screen, 0.05f);
    EXPECT_TRUE(screen->log.empty());
    Run(*screen, 0.1f);
    EXPECT_EQ(screen->log, Log({"SND_COMMON_HIGHLIGHT"}));
}

TEST_F(MenuWidgetTest, ModeChangesRunTheirStepsOnTimeAndAlwaysReleaseTheirLock)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    // Starts from a known mode, so that the first ChangeMode below really asks for the mode
    // already set.
    hud.SetMode(0);
    int calls = 0;
    const auto count = [&] { ++calls; };

    // With nothing to change, the callback runs inside the call and no lock is taken, so a caller
    // may rely on its callback either way.
    hud.ChangeMode(0, count);
    EXPECT_EQ(calls, 1) << "already in the mode";
    EXPECT_FALSE(hud.IsLocked());

    hud.ChangeMode(2, count);
    EXPECT_EQ(hud.GetMode(), 2) << "stored at once";
    EXPECT_TRUE(hud.IsLocked() && hud.IsModeChanging());
    EXPECT_TRUE(Shown(hud, "_root.E")) << "the old panel first";
    // The checks below fall at 0.45, 1.55, 1.95 and 2.05 s after the change began. Each lies just
    // beside a step's time and not on it, so rounding of the frames cannot tip the result.
    Run(*screen, 0.45f);
    EXPECT_FALSE(Shown(hud, "_root.E"));
    EXPECT_TRUE(Shown(hud, "_root.ES_1") && Shown(hud, "_root.ES_2")) << "the transition frames";
    Run(*screen, 1.1f);
    EXPECT_TRUE(Shown(hud, "_root.S")) << "the new panel at 1.5 s";
    EXPECT_TRUE(Shown(hud, "_root.RC_1")) << "its row plays";
    Run(*screen, 0.4f);
    EXPECT_TRUE(Shown(hud, "_root.RC_1"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hud.IsLocked());
    Run(*screen, 0.1f);
    EXPECT_FALSE(Shown(hud, "_root.RC_1")) << "hidden at 1.99 s";
    EXPECT_EQ(calls, 2) << "done at 2.0 s";
    EXPECT_FALSE(hud.IsLocked() || hud.IsModeChanging());
    // Two more frames let the finished steps drop out of the command list, which must not keep
    // growing from change to change.
    Run(*screen, 0.1f);
    EXPECT_TRUE(hud.GetHudCommands().empty());

    // A second change during a change: its own callback at once, the first's never.
    hud.ChangeMode(1, count);
    // Adds 10 where the first callback adds 1, so the total tells them apart: 2 + 10 = 12, while
    // 13 would mean that the dropped callback ran too.
    hud.ChangeMode(0, [&] { calls += 10; });
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(hud.GetMode(), 0);
    EXPECT_FALSE(hud.IsLocked());
    EXPECT_TRUE(hud.GetHudCommands().empty()) << "its steps are cancelled";
    Run(*screen, 3.0f);
    EXPECT_EQ(calls, 12);
    EXPECT_TRUE(Shown(hud, "_root.E"));

    // SetMode during a change drops it and unlocks.
    hud.ChangeMode(1, count);
    // Unlike a second ChangeMode, this runs no callback: the count stays at 12 even after the 3 s
    // in which the steps would have finished.
    hud.SetMode(0);
    Run(*screen, 3.0f);
    EXPECT_EQ(calls, 12);
    EXPECT_FALSE(hud.IsLocked());

    // A change its completion starts runs whole and releases its lock.
    hud.ChangeMode(1, [&] { hud.ChangeMode(0, count); });
    Run(*screen, 2.1f);
    EXPECT_TRUE(hud.IsModeChanging());
    Run(*screen, 2.1f);
    EXPECT_EQ(calls, 13);
    EXPECT_FALSE(hud.IsLocked() || hud.IsModeChanging());
    EXPECT_EQ(hud.GetMode(), 0);

    // Without skip mode mode 2 is never reached.
    hud.SetSkipModeAllowed(false);
    hud.SetMode(2);
    EXPECT_EQ(hud.GetMode(), 0);
    // The mode is refused but the callback still runs at once, so whoever waits for the change is
    // not left waiting.
    hud.ChangeMode(2, count);
    EXPECT_EQ(calls, 14);
    EXPECT_EQ(hud.GetMode(), 0);
    EXPECT_FALSE(hud.IsLocked());
}

TEST_F(MenuWidgetTest, TheCountdownRefillsRunsDownUnlockedAndEndsWithTheEndButton)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.SetMode(1);
    int ends = 0;
    // The length asked for is 6 s, but the bar still takes 60 s to empty, as the remaining time
    // below shows.
    hud.StartCountdown(6.0f, [&] { ++ends; });
    EXPECT_TRUE(hud.IsModeChanging()) << "first the change to mode 2";
    Run(*screen, 2.05f);
    EXPECT_EQ(hud.GetMode(), 2);
    EXPECT_TRUE(hud.IsCountdownRefilling()) << "then the bar fills";
    Run(*screen, 1.0f);
    EXPECT_TRUE(hud.IsCountdownRunning());
    // The tolerance covers the running down that has already begun: a frame of 0.05 s takes 0.05 /
    // 60, about 0.0008, off the bar.
    EXPECT_NEAR(hud.GetProgress(), 1.0f, 0.002f) << "full, and a frame down";
    EXPECT_NEAR(hud.GetRemainingTime(), 60.0f, 0.1f) << "always 60 s";
    const auto bar = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(hud.GetScene(), "_root.Progress");
    EXPECT_NEAR(bar->GetSourceRect().mWidth, 290.0f, 0.2f) << "190 + 1.0 x (400 - 300)";

    // A lock holds the bar; unlocked it empties by 1/60 a second.
    const float full = hud.GetProgress();
    hud.Lock();
    Run(*screen, 5.0f);
    EXPECT_EQ(hud.GetProgress(), full);
    hud.Unlock();
    // 42 s at 1/60 a second take 42 / 60 = 0.7 off the bar and leave about 0.3.
    Run(*screen, 42.0f);
    const float left = hud.GetProgress();
    EXPECT_NEAR(left, full - 0.7f, 1e-3f);

    // Restarted at 0.3: back to 0 and up to 0.3 in 0.3 s, then down again.
    hud.StartCountdown(60, [&] { ++ends; });
    EXPECT_TRUE(hud.IsCountdownRefilling());
    Run(*screen, 0.25f);
    EXPECT_TRUE(hud.IsCountdownRefilling());
    Run(*screen, 0.1f);
    EXPECT_NEAR(hud.GetProgress(), left, 1e-3f);
    EXPECT_TRUE(hud.IsCountdownRunning());
    screen->log.clear();
    // A level of 0.3 lasts about 0.3 x 60 = 18 s: nothing has ended after 17.9 s, and the bar is
    // empty within the next 0.15 s.
    Run(*screen, 17.9f);
    EXPECT_EQ(ends, 0);
    Run(*screen, 0.15f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(hud.IsCountdownRunning());
    EXPECT_EQ(Count(screen->log, "SND_COMMON_ON_TIME_END"), 1);
    EXPECT_TRUE(hud.IsEndButtonShown());
    const auto end = hud.FindButton("_root.MinigameEndButt.ButtonClip.Button");
    EXPECT_TRUE(end->GetHitWhenHidden());
    const auto clip = hud.GetScene()->FindClip("_root.MinigameEndButt.ButtonClip");
    Run(*screen, 0.2f);
    // The value is relative to the parent clip, which stands at y 1060, so the button comes to
    // rest at 1060 - 360 = 700.
    EXPECT_NEAR(clip->GetTranslation().y, -360.0f, 1.0f) << "up in 0.15 s";
    EXPECT_GE(hud.GetRemainingTime(), 0.0f);

    // Its click skips and slides it 108 px down.
    screen->log.clear();
    hud.OnMinigameEndButton();
    EXPECT_EQ(screen->log, Log({"SND_COMMON_MENUCLICK", "skip"}));
    EXPECT_FALSE(end->GetHitWhenHidden());
    // After the click the button counts as shown and used at once. It takes no more clicks while
    // it slides away, so the minigame cannot be skipped twice.
    EXPECT_TRUE(hud.IsEndButtonShown() && hud.IsEndButtonUsed());
    Run(*screen, 0.5f);
    EXPECT_NEAR(clip->GetTranslation().y, -360.0f + 108.0f, 1.0f);

    // An empty bar refills to 1.0.
    hud.StartCountdown(60, {});
    EXPECT_FALSE(hud.IsEndButtonShown());
    Run(*screen, 1.0f);
    EXPECT_FLOAT_EQ(hud.GetProgress(), 1.0f);
}

TEST_F(MenuWidgetTest, TheBarWidthStaysInItsCellAndTheExitButtonWaitsForAChange)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    const auto bar = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(hud.GetScene(), "_root.Progress");
    struct Case {
        float level;
        float width;
    };
    // The level is held between 0 and 1 before it becomes a width: 0.5 gives 190 + 0.5 x 100 =
    // 240, -3 counts as 0 and 7 as 1. NaN counts as 0, so it cannot reach the image's source
    // rectangle.
    for (const Case c : {Case{0, 190}, Case{0.5f, 240}, Case{-3, 190}, Case{7, 290},
                         Case{std::numeric_limits<float>::quiet_NaN(), 190}}) {
        hud.SetProgress(c.level);
        EXPECT_FLOAT_EQ(bar->GetSourceRect().mWidth, c.width) << c.level;
        EXPECT_TRUE(bar->IsVisible());
    }

    hud.ShowMinigameExitButton(true);
    EXPECT_TRUE(hud.GetScene()->FindClip("_root.ExMin")->IsVisible());
    hud.ChangeMode(1, {});
    // Neither the sound nor Finish may come, as a minigame that ended here would do so in the
    // middle of the panels' steps.
    hud.OnMinigameExitButton();
    EXPECT_TRUE(screen->log.empty()) << "ignored during a change";
    Run(*screen, 2.1f);
    hud.OnMinigameExitButton();
    EXPECT_EQ(screen->log, Log({"SND_COMMON_MENUCLICK", "finish"}));

    // The two texts belong to the same button, so showing one has to hide the other.
    hud.ShowSkipText(true);
    EXPECT_TRUE(hud.GetScene()->FindClip("_root.MinigameEndButt.ButtonClip.SkipText")->IsVisible());
    EXPECT_FALSE(hud.GetScene()->FindClip("_root.MinigameEndButt.ButtonClip.FinishText")->IsVisible());
}

TEST_F(MenuWidgetTest, AReleasedHudLeavesItsStepsAndItsWidgetsBehindHarmlessly)
{
    const auto screen = MakeHudScreen();
    // The HUD is reached through the screen each time and no reference is kept, since it would
    // dangle after ReleaseHud.
    screen->GetHud()->Setup();
    int calls = 0;
    screen->GetHud()->ChangeMode(1, [&] { ++calls; });
    const std::size_t owned = screen->mAddedWidgets.size();
    screen->ReleaseHud();
    EXPECT_LT(screen->mAddedWidgets.size(), owned) << "its widgets left the screen's list";
    // The 3 s go past the end of the change that was running. A step left behind would act on a
    // HUD that no longer exists, so neither the steps nor their callback may run.
    Run(*screen, 3.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuWidgetTest, ShownPointsFollowTheProfileWithinElevenUpdates)
{
    const auto profile = SelectProfile();
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    profile->miPoints = 40;
    int updates = 0;
    // Updates the HUD directly, without the screen. The limit of 20 makes a counter that does not
    // arrive fail the test instead of hanging it.
    while (hud.GetShownPoints() != 40 && updates < 20) {
        hud.Update(0.01f);
        ++updates;
    }
    EXPECT_LE(updates, 11);
    EXPECT_EQ(hud.GetShownPoints(), 40);
}

TEST_F(MenuWidgetTest, ItsStateRoundTripsAndItsRecordIsEmpty)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.SetMode(2);
    std::stringstream bytes;
    {
        // The archive has its own block because it must be destroyed before the stream is read;
        // only then is its output sure to be complete.
        Tesmi::SaveOArchive out(bytes, boost::archive::no_header);
        hud.Save(out);
    }
    // Four bytes of mode, one for a running change and four of recharge. Without the archive
    // header the size is exact, so any field added to the record shows up here.
    EXPECT_EQ(bytes.str().size(), 4u + 1u + 4u);
    TMenuWidget other(screen.get());
    {
        Tesmi::SaveIArchive in(bytes, boost::archive::no_header);
        other.Load(in);
    }
    EXPECT_EQ(other.GetMode(), 2);

    // Through a pointer to the interface the HUD is written under its key, with no data.
    std::stringstream record;
    {
        Tesmi::SaveOArchive out(record);
        // Saved through a pointer to the base, so the archive has to write the class's registered
        // key and use it to make the right type again on loading. Both archives here keep their
        // headers, as the two sides must agree on that.
        const boost::shared_ptr<Tesmi::TMenuIntereface> stored = boost::make_shared<TMenuWidget>();
        out << stored;
    }
    EXPECT_NE(record.str().find("TMenuWidget"), std::string::npos);
    boost::shared_ptr<Tesmi::TMenuIntereface> loaded;
    {
        Tesmi::SaveIArchive in(record);
        in >> loaded;
    }
    EXPECT_TRUE(boost::dynamic_pointer_cast<TMenuWidget>(loaded));
}

TEST_F(MenuWidgetTest, TheInGameMenuPausesAndLocksWhileOpenAndEscapeTogglesIt)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.SetMode(2);
    hud.StartCountdown(60, {});
    // The mode is already 2, so only the refill of 1 s comes first and the bar is running down by
    // 1.1 s.
    Run(*screen, 1.1f);
    ASSERT_TRUE(hud.IsCountdownRunning());
    int steps = 0;
    // A probe for the screen's own clock: it comes due after 1 s of running, which the 5 s with
    // the menu open must not count towards.
    screen->CallLater([&] { ++steps; }, 1.0f)->SetSaveable(false);

    hud.OnKeyDown(TMenuWidget::kEscapeKey);
    EXPECT_TRUE(hud.IsMenuOpen() && hud.IsLocked() && screen->IsPaused());
    for (const char* item : {"_root.continue", "_root.exit"})
        EXPECT_TRUE(hud.FindButton(item)->GetHitWhenHidden()) << item;
    // The catcher takes clicks while the menu is open, so that nothing beneath it can be pressed;
    // it lets go when the menu closes.
    EXPECT_TRUE(hud.GetMenuCatcher()->GetHitWhenHidden());
    const float level = hud.GetProgress();
    Run(*screen, 5);
    EXPECT_EQ(hud.GetProgress(), level) << "the countdown stops";
    EXPECT_EQ(steps, 0) << "the screen's commands stand still";

    hud.OnKeyDown('A');
    EXPECT_TRUE(hud.IsMenuOpen()) << "only Escape";
    hud.OnKeyDown(TMenuWidget::kEscapeKey);
    EXPECT_FALSE(hud.IsMenuOpen() || hud.IsLocked() || screen->IsPaused());
    EXPECT_FALSE(hud.FindButton("_root.continue")->GetHitWhenHidden() || hud.GetMenuCatcher()->GetHitWhenHidden());
    Run(*screen, 1.1f);
    EXPECT_EQ(steps, 1);
    EXPECT_LT(hud.GetProgress(), level);

    // Continue on a closed menu changes nothing, not even a pause of another's.
    screen->SetPaused(true);
    hud.OnContinueButton();
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_FALSE(hud.IsLocked());
    screen->SetPaused(false);

    // No menu during the input block.
    hud.StartTimeout(1);
    // Both ways of opening the menu are tried, the key and the button, and the block must hold
    // against each.
    hud.OnKeyDown(TMenuWidget::kEscapeKey);
    hud.OnMenuButton();
    EXPECT_FALSE(hud.IsMenuOpen());
}

TEST_F(MenuWidgetTest, ExitAsksAndYesLeavesLockedWhileNoAndEscapeReturnToTheGame)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.OnMenuButton();
    hud.OnExitButton();
    EXPECT_TRUE(hud.IsYesNoVisible());
    EXPECT_FALSE(hud.FindButton("_root.exit")->GetHitWhenHidden()) << "the items are hidden";
    EXPECT_TRUE(hud.GetMenuCatcher()->GetHitWhenHidden());
    EXPECT_TRUE(hud.FindButton("_root.YESNO.YES_CLIP.YesBtn")->GetHitWhenHidden());
    // Escape hides the question and closes the menu.
    hud.OnKeyDown(TMenuWidget::kEscapeKey);
    EXPECT_FALSE(hud.IsYesNoVisible() || hud.IsMenuOpen() || screen->IsPaused());
    EXPECT_FALSE(hud.FindButton("_root.YESNO.YES_CLIP.YesBtn")->GetHitWhenHidden());

    hud.OnMenuButton();
    hud.OnExitButton();
    screen->log.clear();
    hud.OnYesButton();
    // Yes does not leave by itself: it sends button 10002 to the screen, which decides what to do.
    // The menu stays open and locked meanwhile, so the game does not run on.
    EXPECT_EQ(screen->log, Log({"SND_COMMON_MENUCLICK", "button 10002"}));
    EXPECT_TRUE(hud.IsMenuOpen() && hud.IsLocked()) << "no trophy pop-up while the screen leaves";
}

TEST_F(MenuWidgetTest, AskLeaveRunsItsActionOnlyOnYesAndNoUnpauses)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    int left = 0;
    hud.Setup();
    // The screen hands its leaving action to the HUD, which keeps it until the question is
    // answered. Here the question opens without the menu's items, so Continue must not take
    // clicks.
    screen->HandleCloseRequest([&] { ++left; });
    EXPECT_TRUE(hud.IsYesNoVisible() && hud.IsMenuOpen() && screen->IsPaused());
    EXPECT_FALSE(hud.FindButton("_root.continue")->GetHitWhenHidden());
    hud.OnNoButton();
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(hud.IsYesNoVisible() || hud.IsMenuOpen() || hud.IsLocked() || screen->IsPaused());

    screen->HandleCloseRequest([&] { ++left; });
    // No has dropped the first action, so the request had to be made again. The total of exactly 1
    // shows that Yes ran only the second action, and once.
    hud.OnYesButton();
    EXPECT_EQ(left, 1);

    // A HUD scene without the question cannot ask: the screen leaves at once.
    TestSupport::WriteFile(folder.File("properties/Menu.xml"), "<scene><root><clip name='Menu'/></root></scene>");
    const auto bare = MakeHudScreen();
    Hud(*bare).Setup();
    // The action runs inside the call, with no frames and no answer, so a close request cannot get
    // stuck on a scene that lacks the question.
    bare->HandleCloseRequest([&] { ++left; });
    EXPECT_EQ(left, 2);
}

TEST_F(MenuWidgetTest, QuestionPagesComeFromTheirFilesOnceAndTheButtonShowsThemOrTheStartHint)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.OnQuestionButton();
    EXPECT_EQ(screen->log, Log({"SND_COMMON_MENUCLICK", "start hint"})) << "no pages yet";
    EXPECT_FALSE(hud.IsQuestionScreenVisible());
    const auto question = hud.GetQuestionScreen();
    ASSERT_TRUE(question);

    const std::string page = "<scene><root><clip name='Text' transx='512' transy='384'/></root></scene>";
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "properties/QuestionHints");
    TestSupport::WriteFile(folder.File("properties/QuestionHints/One.xml"), page);
    TestSupport::WriteFile(folder.File("properties/QuestionHints/Two.xml"), page);
    // A missing file is reported by false and leaves no page scene behind.
    EXPECT_FALSE(hud.TryLoadQuestionHints("properties/QuestionHints/Missing.xml", false, 0));
    EXPECT_FALSE(hud.GetQuestionHintScene());
    ASSERT_TRUE(hud.TryLoadQuestionHints("properties/QuestionHints/One.xml", false, 0));
    const auto first = hud.GetQuestionHintScene();
    EXPECT_EQ(question->GetPageScene(0), first);
    // The clip stands at 512, 384 in the file and reads 0, 0 here, so loading a page moves its
    // clip to the origin.
    EXPECT_EQ(first->FindClip("_root.Text")->GetTranslation(), Tesmi::TesmiVector2(0, 0));
    // Page 1 is still empty, but without the force flag any page already loaded refuses another.
    // The next call sets the flag and gets through.
    EXPECT_FALSE(hud.TryLoadQuestionHints("properties/QuestionHints/Two.xml", false, 1)) << "a page is there";
    EXPECT_TRUE(hud.TryLoadQuestionHints("properties/QuestionHints/Two.xml", true, 1));
    EXPECT_NE(question->GetPageScene(1), first);

    // Set up again (a restart): the same screen keeps its pages.
    hud.Setup();
    EXPECT_EQ(hud.GetQuestionScreen(), question);
    EXPECT_TRUE(question->GetPageScene(1));

    // A trophy waits while the page shows.
    Tesmi::GamesBase::AddNewTrophyInfo(L"A", 1);
    screen->log.clear();
    hud.OnQuestionButton();
    EXPECT_EQ(screen->log, Log({"SND_COMMON_MENUCLICK"}));
    EXPECT_TRUE(hud.IsQuestionScreenVisible());
    // A trophy's pop-up pauses the screen, so the pause is what the test looks for. The 3 s are
    // longer than the 2.1 s in which the pop-up arrives once the page is gone.
    Run(*screen, 3);
    EXPECT_FALSE(screen->IsPaused()) << "no trophy pop-up over the page";
    question->Hide();
    // Hiding takes some frames, and the page counts as visible until it is done.
    Run(*screen, 0.6f);
    EXPECT_FALSE(hud.IsQuestionScreenVisible());
    Run(*screen, 1.5f);
    EXPECT_TRUE(screen->IsPaused()) << "the trophy comes once the page is closed";
}

// A HUD record: mode (int32), change running (byte), recharge (float).
std::string HudRecord(std::int32_t mode, float recharge)
{
    // Copies the values in the machine's own byte order, as a binary archive without a header
    // does. The order and sizes must follow what the HUD saves, 4 + 1 + 4 bytes, or the load would
    // read shifted values.
    std::string bytes(reinterpret_cast<const char*>(&mode), 4);
    bytes += '\0';
    bytes.append(reinterpret_cast<const char*>(&recharge), 4);
    return bytes;
}

TEST_F(MenuWidgetTest, TheRecordKeepsTheRechargeAndTrustsNoValue)
{
    const auto screen = MakeHudScreen();
    TMenuWidget& hud = Hud(*screen);
    hud.Setup();
    hud.SetMode(1);
    ASSERT_TRUE(hud.OnHintButton());
    Run(*screen, 20);
    std::stringstream bytes;
    {
        Tesmi::SaveOArchive out(bytes, boost::archive::no_header);
        hud.Save(out);
    }
    EXPECT_EQ(bytes.str().size(), 9u);

    // Loaded into another screen's HUD 20 s into the recharge: ready 40 s later.
    TMenuWidget::SetHintRecharge(0);
    // The shared recharge was just set to 0, so the 40 s found after the load (60 - 20) can come
    // only from the record.
    const auto next = MakeHudScreen();
    TMenuWidget& loaded = Hud(*next);
    loaded.Setup();
    {
        Tesmi::SaveIArchive in(bytes, boost::archive::no_header);
        loaded.Load(in);
    }
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_NEAR(TMenuWidget::GetHintRecharge(), 40.0f, 0.01f);
    EXPECT_FALSE(loaded.IsHintReady());
    Run(*next, 39.9f);
    EXPECT_FALSE(loaded.IsHintReady());
    Run(*next, 0.15f);
    EXPECT_TRUE(loaded.IsHintReady());

    struct Case {
        std::int32_t mode;
        float recharge;
        int wantMode;
        float wantRecharge;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An unknown mode such as 7 or -1 becomes 0. The recharge is held between 0 and 60, so 1e9
    // becomes 60, and -5 and NaN become 0; otherwise a damaged record could keep the compass
    // unready for the whole game.
    for (const Case& c : {Case{1, 0, 1, 0}, Case{7, 30, 0, 30}, Case{-1, -5, 0, 0}, Case{2, 1e9f, 2, 60},
                          Case{0, nan, 0, 0}}) {
        std::stringstream record(HudRecord(c.mode, c.recharge));
        Tesmi::SaveIArchive in(record, boost::archive::no_header);
        loaded.Load(in);
        EXPECT_EQ(loaded.GetMode(), c.wantMode) << c.mode;
        EXPECT_EQ(TMenuWidget::GetHintRecharge(), c.wantRecharge) << c.recharge;
        // The ready flag has to follow the loaded recharge at once, without the update that a
        // freshly set-up HUD waits for.
        EXPECT_EQ(loaded.IsHintReady(), c.wantRecharge == 0) << c.recharge;
    }
}

}  // namespace
