// The options dialog opened from the main menu: the sliders set the volumes
// while they are dragged, the sound slider clicks on release, the full-screen
// box switches the mode where windowed mode is allowed and warns where it is
// not, the boxes follow a mode changed elsewhere, and nothing below takes
// clicks while it shows.
#include "core/IMainLoop.h"
#include "core/System.h"
#include "core/WinMainLoop.h"
#include "support/TestSupport.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/GameApp.h"
#include "shell/SettingsDialog.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using Tesmi::SettingsDialog;
using Tesmi::TMenuScreen;
using TestSupport::GameHarness;

constexpr const char* kClick = "SND_COMMON_MENUCLICK";

bool Fullscreen() { return Tesmi::System::GetMainLoop()->IsFullscreen(); }

bool WarningShown(SettingsDialog& dialog) { return dialog.GetScene()->FindClip(SettingsDialog::kWarningClip)->IsVisible(); }

// Presses at a point of a widget, moves to another and releases there.
void Drag(GameHarness& g, const Tesmi::Widget& widget, float fromX, float toX, float y, bool release) {
    const Tesmi::TesmiVector2 from = g.WidgetPointToGame(widget, fromX, y);
    const Tesmi::TesmiVector2 to = g.WidgetPointToGame(widget, toX, y);
    g.MoveMouse(from.x, from.y);
    g.PressMouse(from.x, from.y, true);
    g.MoveMouse(to.x, to.y);
    if (release) g.PressMouse(to.x, to.y, false);
}

TEST(SettingsDialog, ControlsWriteThroughAndTheDialogTakesEveryClick) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(1);
        g.ClickClip(TMenuScreen::kOptionsClip);
        SettingsDialog& dialog = *menu->GetOptions();
        ASSERT_TRUE(dialog.IsShown());
        ASSERT_TRUE(dialog.mVisible);

        // Dragging the music thumb to the middle sets 0.5 before the release.
        Tesmi::Slider& music = *dialog.GetMusicSlider();
        const float thumb = (music.mWidth - music.mThumbImage->GetWidth() * SettingsDialog::kThumbScale);
        const float grabbedAt = thumb * static_cast<float>(music.mPosition) + 10;
        const long clicks = g.SoundCount(kClick);
        Drag(g, music, grabbedAt, thumb / 2 + 10, music.mHeight / 2.0f, false);
        EXPECT_FLOAT_EQ(g.App().GetMusicVolume(), 0.5f);
        EXPECT_EQ(static_cast<int>(music.GetValue()), 50);
        EXPECT_TRUE(music.mShowValue);
        const Tesmi::TesmiVector2 end = g.WidgetPointToGame(music, thumb / 2 + 10, music.mHeight / 2.0f);
        g.PressMouse(end.x, end.y, false);
        EXPECT_EQ(g.SoundCount(kClick), clicks) << "the music slider's release is silent";

        // A click on the sound track takes effect on release, with the click.
        Tesmi::Slider& sound = *dialog.GetSoundSlider();
        Drag(g, sound, sound.mWidth * 0.25f, sound.mWidth * 0.25f, sound.mHeight / 2.0f, true);
        EXPECT_NEAR(g.App().GetSfxVolume(), 0.25f, 0.01f);
        EXPECT_EQ(g.SoundCount(kClick), clicks + 1);

        // Where windowed mode is allowed the box hands the wish to the main loop.
        ASSERT_FALSE(Fullscreen());
        EXPECT_FALSE(dialog.GetFullscreenCheckbox()->IsChecked());
        g.ClickWidget(dialog.GetFullscreenCheckbox().get());
        EXPECT_TRUE(g.App().WantsFullscreen());
        // The harness's frames do not follow the wish.
        g.App().SetFullscreenWanted(false);

        // Full screen where it cannot be left: the box stays checked and the
        // warning shows until a click outside the controls.
        Tesmi::gWinMainLoop->SetWindowed(false);
        g.App().SetWindowedAllowed(false);
        g.Frames(2);
        ASSERT_TRUE(Fullscreen());
        dialog.SetVisible(false);
        dialog.SetVisible(true);
        EXPECT_TRUE(dialog.GetFullscreenCheckbox()->IsChecked()) << "the box follows the mode";
        g.ClickWidget(dialog.GetFullscreenCheckbox().get());
        EXPECT_TRUE(Fullscreen());
        EXPECT_TRUE(dialog.GetFullscreenCheckbox()->IsChecked());
        EXPECT_TRUE(WarningShown(dialog));
        g.ClickAt(20, 20);
        EXPECT_FALSE(WarningShown(dialog));
        g.App().SetWindowedAllowed(true);
        Tesmi::gWinMainLoop->SetWindowed(true);
        g.Frames(2);
        ASSERT_FALSE(Fullscreen());

        // The custom-cursor box writes through; nothing below takes clicks.
        const bool cursors = g.App().GetCustomCursors();
        g.ClickWidget(dialog.GetCursorCheckbox().get());
        EXPECT_EQ(g.App().GetCustomCursors(), !cursors);
        g.ClickClip(TMenuScreen::kPlayClip);
        g.ClickClip(TMenuScreen::kQuitClip);
        g.Frames(3);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u);
        EXPECT_FALSE(menu->IsQuestionShown());

        g.ClickWidget(dialog.GetExitButton().get());
        EXPECT_FALSE(dialog.mVisible);
        EXPECT_FALSE(dialog.GetMusicSlider()->mVisible);
        EXPECT_FALSE(dialog.GetCatcher()->GetHitWhenHidden());
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A scene without the control clips, and no pictures or font for the
// controls: the dialog still opens and closes, its controls unplaced and
// without their value text.
TEST(SettingsDialog, MissingClipsPicturesAndFontLeaveTheControlsOut) {
    TestSupport::TempDir content;
    std::filesystem::copy(TestSupport::DemoDataFolder(), content.Path(), std::filesystem::copy_options::recursive);
    {
        std::ofstream scene(content.File("properties/SceneOptions.xml"), std::ios::trunc);
        scene << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene>\n  <root>\n  </root>\n</scene>\n";
    }
    const std::string list = content.File("properties/MenuResources.xml");
    std::string text = TestSupport::ReadFile(list);
    text = std::regex_replace(text, std::regex(".*(IMAGE_MM_SLIDER|IMAGE_MM_CHECKBOX|FONT_TROPHY_FONT).*\n"), "");
    std::ofstream(list, std::ios::trunc) << text;

    GameHarness game;
    game.Run(
        [](GameHarness& g) {
            TMenuScreen* menu = g.Menu();
            ASSERT_NE(menu, nullptr);
            g.Wait(1);
            g.ClickClip(TMenuScreen::kOptionsClip);
            SettingsDialog& dialog = *menu->GetOptions();
            ASSERT_TRUE(dialog.IsShown());
            for (const Tesmi::Widget* control : {static_cast<Tesmi::Widget*>(dialog.GetMusicSlider().get()),
                                                 static_cast<Tesmi::Widget*>(dialog.GetSoundSlider().get()),
                                                 static_cast<Tesmi::Widget*>(dialog.GetCursorCheckbox().get()),
                                                 static_cast<Tesmi::Widget*>(dialog.GetFullscreenCheckbox().get())}) {
                EXPECT_EQ(control->mWidth, 0);
                EXPECT_EQ(control->mX, 0);
            }
            EXPECT_EQ(dialog.GetMusicSlider()->mValueFont, nullptr);
            EXPECT_FALSE(dialog.GetMusicSlider()->mShowValue);
            g.ClickAt(200, 300);
            g.Frames(2);
            dialog.SetVisible(false);
            g.CloseWindow();
            g.ClickWidget(menu->GetYesButton().get());
        },
        content.Path());
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
