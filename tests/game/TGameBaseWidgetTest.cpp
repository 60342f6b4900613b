/*
 * Checks how a base screen reacts to keys, standard button ids, attaching, fading, pausing and
 * saving. A recording subclass logs its lifecycle calls together with the restart and leave flags,
 * and the key and button tests compare that log. Attaching the screen creates its fader, so the
 * fader tests attach first and fetch it afterwards. Where a widget manager is used, the app is
 * declared first and the widgets made on the stack are removed from it before they go out of
 * scope.
 */
#include <gtest/gtest.h>

#include "core/TesmiAppBase.h"
#include "game/TGameBaseWidget.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"

namespace {

using Log = std::vector<std::string>;
using Tesmi::TGameBaseWidget;

// Records what the lifecycle operations see of the restart and leave flags.
class Screen : public TGameBaseWidget {
public:
    explicit Screen(Tesmi::Image* fadeImage = nullptr) : TGameBaseWidget(nullptr) { SetFadeImage(fadeImage); }
    void StartScreen() override { log.push_back(mInRestart ? "start restart" : "start"); }
    void Leave() override
    {
        // The base runs first, so the log line shows whether the leave flag is still set after it.
        TGameBaseWidget::Leave();
        log.push_back(mInLeave ? "leave in leave" : "leave");
    }
    void OnEscape() override { log.push_back("escape"); }

    Log log;
};

class Focusable : public Tesmi::Widget {
public:
    Focusable() { mAcceptsFocus = true; }
};

TEST(GameWidgetKeys, EscapeIsButton10003AndOtherKeysDoNothing)
{
    Tesmi::TesmiAppBase app;
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    Screen screen;
    Focusable other;
    manager.AddWidget(&screen);
    manager.AddWidget(&other);
    manager.SetFocus(&screen);
    // Tab gets a valid target, so unchanged focus means the key was ignored and not that it had
    // nowhere to go.
    screen.mTabNext = &other;
    screen.KeyDown(9);
    screen.KeyDown(13);
    EXPECT_EQ(manager.mFocusWidget, &screen) << "Tab moves no focus";
    EXPECT_TRUE(screen.log.empty());
    screen.KeyDown(27);
    EXPECT_EQ(screen.log, (Log{"escape"}));
    manager.RemoveWidget(&other);
    manager.RemoveWidget(&screen);
}

TEST(GameWidgetButtons, StandardIdsSeeTheirFlags)
{
    struct Case {
        int id;
        Log expected;
    };
    // The flags are set around the call they belong to: "start restart" and "leave in leave" are
    // logged from inside, and both flags read false again once ButtonClicked returns.
    for (const Case& c : {Case{10001, {"start restart"}}, Case{10002, {"leave in leave"}}, Case{10003, {"escape"}},
                          Case{10004, {}}, Case{0, {}}}) {
        Screen screen;
        screen.ButtonClicked(c.id, 0);
        EXPECT_EQ(screen.log, c.expected) << c.id;
        EXPECT_FALSE(screen.IsInRestart());
        EXPECT_FALSE(screen.IsInLeave());
    }
    Screen screen;
    screen.StartScreen();
    screen.Leave();
    EXPECT_EQ(screen.log, (Log{"start", "leave"}));
}

TEST(GameWidgetButtons, CreateButtonMakesAnOwnedButtonOfTheScreen)
{
    Tesmi::TesmiAppBase app;
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    Screen screen;
    RenderTest::FixedFont font;
    RenderTest::SizedImage image(40, 20);
    screen.SetButtonFont(&font);
    manager.AddWidget(&screen);
    const auto exit = screen.CreateButton(nullptr, L"Exit", &image, TGameBaseWidget::kExitToMenuId);
    // With the screen as parent the button is found in the screen; with a null parent, as above,
    // it is found in the manager. Without an image its width stays 0.
    const auto plain = screen.CreateButton(&screen, L"", nullptr, 7);
    EXPECT_TRUE(manager.HasWidget(exit.get()));
    EXPECT_TRUE(screen.HasWidget(plain.get()));
    EXPECT_EQ(exit->mFont, &font);
    EXPECT_EQ(exit->mLabel, L"Exit");
    EXPECT_EQ(exit->mUpImage, &image);
    EXPECT_TRUE(exit->GetHandCursorOnHover());
    EXPECT_EQ(exit->mWidth, 40);
    EXPECT_EQ(exit->mHitRect.mHeight, 20);
    EXPECT_EQ(plain->mWidth, 0);

    // The button's listener leads back to the screen, so this call gives the same log as id 10002
    // does above.
    exit->mListener->ButtonClicked(exit->mId, 0);
    EXPECT_EQ(screen.log, (Log{"leave in leave"}));
    manager.RemoveWidget(&screen);
    EXPECT_FALSE(manager.HasWidget(exit.get())) << "owned by the screen";
}

TEST(GameWidgetFader, EachAttachMakesANewOpaqueFader)
{
    Tesmi::TesmiAppBase app;
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    RenderTest::SizedImage image(4, 4);
    Screen screen(&image);
    manager.AddWidget(&screen);
    const auto first = screen.GetScreenFader();
    ASSERT_TRUE(first);
    // Fading the first one out makes a reused fader show up as 0 where the second must read 1.
    first->SetFade(0);
    manager.RemoveWidget(&screen);
    EXPECT_FALSE(manager.HasWidget(first.get()));
    manager.AddWidget(&screen);
    const auto second = screen.GetScreenFader();
    // The variable first still owns the old fader, so its address can't be given to a new one and
    // the inequality proves a second object.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetFade(), 1.0f);
    EXPECT_TRUE(second->mVisible);
    EXPECT_TRUE(second->mDisabled) << "takes no mouse";
    EXPECT_TRUE(manager.HasWidget(second.get()));

    screen.HideFader();
    EXPECT_EQ(second->GetFade(), 0.0f);
    EXPECT_FALSE(second->mVisible);
    manager.RemoveWidget(&screen);
}

// While the screen fades in its fader holds the clicks, but for a press
// over an enabled button: that one goes on to the button, and the fader
// holds no more.
TEST(GameWidgetFader, FadingInItHandsAPressOverAButtonOnToTheButton)
{
    Tesmi::TesmiAppBase app;
    Tesmi::WidgetManager& manager = *app.GetWidgetManager();
    RenderTest::SizedImage image(4, 4);
    Screen screen(&image);
    screen.Resize(0, 0, 1024, 768);
    manager.AddWidget(&screen);
    struct QuietListener : Tesmi::ButtonListener {
        void ButtonClicked(int, int) override {}
    } listener;
    Tesmi::ButtonEx button(7, &listener);
    button.ResizeWithHitRect(100, 100, 20, 20);
    int presses = 0;
    button.SetMouseDownCallback([&presses] { ++presses; });
    manager.AddWidget(&button);
    // FadeIn enables the fader, and as no update follows, the fade stays unfinished through the
    // presses below.
    screen.FadeIn();
    const auto fader = screen.GetScreenFader();
    auto press = [&manager](int x, int y) {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
    };
    // This point lies outside the button's square of 100 to 120. It has to come first, because the
    // press over the button disables the fader.
    press(500, 500);
    EXPECT_FALSE(fader->mDisabled) << "a press on the background is held";
    press(110, 110);
    EXPECT_EQ(presses, 1) << "the first press over the button reaches it";
    EXPECT_TRUE(fader->mDisabled);
    press(110, 110);
    EXPECT_EQ(presses, 2);
    manager.RemoveWidget(&button);
    manager.RemoveWidget(&screen);
}

TEST(GameWidgetFader, FadeInFromHalfHidesEarlyAndFinishesAtTheEnd)
{
    RenderTest::SizedImage image(4, 4);
    Screen screen(&image);
    // Attaching without a manager is enough to create the fader.
    screen.OnAttached(nullptr);
    const auto fader = screen.GetScreenFader();
    fader->SetFade(0.5f);
    // A full fade takes 0.4 s, which is 2.5 a second, so from 0.5 the fader is clear after 0.2 s.
    // The command still runs its whole 0.4 s before it finishes.
    EXPECT_EQ(screen.FadeIn(), 0.4f);
    EXPECT_TRUE(fader->mVisible);
    EXPECT_FALSE(fader->mDisabled) << "swallows clicks while fading";
    int finished = 0;
    screen.GetCommandManager().GetCommands().front()->AddFinishCallback([&] { ++finished; });

    screen.UpdateElapsed(0.2f);
    EXPECT_EQ(fader->GetFade(), 0.0f);
    EXPECT_FALSE(fader->mVisible);
    EXPECT_EQ(finished, 0);
    screen.UpdateElapsed(0.1f);
    EXPECT_EQ(finished, 0);
    screen.UpdateElapsed(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen.GetCommandManager().GetCommands().empty());
}

TEST(GameWidgetUpdate, PausedScreenStandsStillButIsRedrawn)
{
    Tesmi::TesmiAppBase app;
    Screen screen;
    app.GetWidgetManager()->AddWidget(&screen);
    int calls = 0;
    screen.CallLater([&] { ++calls; }, 0);
    screen.SetPaused(true);
    // Both marks are cleared because the redraw request may land on either the screen or the
    // manager.
    screen.mDirty = false;
    app.GetWidgetManager()->mDirty = false;
    screen.UpdateElapsed(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(screen.IsDirty() || app.GetWidgetManager()->IsDirty());
    screen.SetPaused(false);
    screen.UpdateElapsed(1);
    EXPECT_EQ(calls, 1);
    app.GetWidgetManager()->RemoveWidget(&screen);
}

// The screen's record: flags, then pending commands, saveable ones in full.
TEST(GameWidgetRecord, FlagsAndCommandsRoundTrip)
{
    RenderTest::SizedImage image(4, 4);
    Screen saved(&image);
    saved.OnAttached(nullptr);
    saved.SetPaused(true);
    // The node may be null here, since this command is saved and never updated.
    saved.MoveTransform(nullptr, 10, 0, 2, 0.5f, true);
    saved.FadeIn();
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { saved.SaveFields(ar); }, true);
    // The record opens with three flag bytes, the set one being the pause; the explicit length
    // keeps the zero bytes in the string.
    EXPECT_EQ(bytes.substr(0, 3), std::string("\1\0\0", 3));

    Screen loaded;
    // This command must vanish on loading, which replaces the queue instead of adding to it.
    loaded.CallLater([] {}, 9);
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { loaded.LoadFields(ar); }, true);
    Tesmi::ClearStoredPointers();
    EXPECT_TRUE(loaded.IsPaused());
    EXPECT_FALSE(loaded.IsInRestart());
    const auto& commands = loaded.GetCommandManager().GetCommands();
    ASSERT_EQ(commands.size(), 2u) << "the earlier command was dropped";
    EXPECT_TRUE(commands[0]->IsSaveable());
    EXPECT_EQ(commands[0]->GetDuration(), 2.0f);
    EXPECT_EQ(commands[0]->GetDelay(), 0.5f);
    // A command that can't be saved keeps its place in the queue, but its work is lost.
    EXPECT_FALSE(commands[1]->IsSaveable()) << "the fade-in comes back empty";
    EXPECT_EQ(commands[1]->GetDuration(), 0.0f);
}

}  // namespace
