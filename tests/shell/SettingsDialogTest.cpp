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

// A volume set on a slider shows the same number after a restart, though the
// profile keeps it as a fraction in a float (70 read back as 0.6999999881 showed 69).
TEST(SettingsDialog, AVolumeSetShowsAsSetAfterARestart) {
    struct Setting {
        Tesmi::Slider& (*slider)(SettingsDialog&);
        int value;
    };
    const Setting settings[] = {
        {[](SettingsDialog& d) -> Tesmi::Slider& { return *d.GetMusicSlider(); }, 70},
        {[](SettingsDialog& d) -> Tesmi::Slider& { return *d.GetSoundSlider(); }, 90},
    };
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.Wait(1);
        g.ClickClip(TMenuScreen::kOptionsClip);
        SettingsDialog& dialog = *g.Menu()->GetOptions();
        for (const Setting& setting : settings) {
            // Clicks on the track (away from the thumb at the right end, then
            // where the value lies): the thumb jumps there.
            Tesmi::Slider& slider = setting.slider(dialog);
            for (const float at : {0.5f, static_cast<float>(setting.value) / 100.0f}) {
                const float x = slider.mWidth * slider.mTrackScale * at;
                Drag(g, slider, x, x, slider.mHeight / 2.0f, true);
            }
            EXPECT_EQ(slider.GetShownValue(), setting.value);
        }
        g.ClickWidget(dialog.GetExitButton().get());
        g.QuitFromMenu();
    });
    game.Run([&](GameHarness& g) {
        g.Wait(1);
        g.ClickClip(TMenuScreen::kOptionsClip);
        SettingsDialog& dialog = *g.Menu()->GetOptions();
        for (const Setting& setting : settings)
            EXPECT_EQ(setting.slider(dialog).GetShownValue(), setting.value);
        EXPECT_FLOAT_EQ(g.App().GetMusicVolume(), 0.7f);
        EXPECT_FLOAT_EQ(g.App().GetSfxVolume(), 0.9f);
        g.ClickWidget(dialog.GetExitButton().get());
        g.QuitFromMenu();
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

// The frame just drawn at a point of a widget.
std::uint32_t PixelOf(GameHarness& g, const Tesmi::Widget& widget, float x, float y) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
    Tesmi::TesmiVector2 at = g.WidgetPointToGame(widget, x, y);
    g.GameToWindow(at.x, at.y);
    const int px = static_cast<int>(at.x), py = static_cast<int>(at.y);
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    return frame[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] &
           0xFFFFFFu;
}

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// What a player sees and does: the sliders' tracks and thumbs and the boxes'
// states in their pictures' colours, and the thumb dragged where it is drawn.
TEST(SettingsDialog, TheControlsShowTheirStateAndTheThumbDragsWhereItIsDrawn) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(1);
        g.ClickClip(TMenuScreen::kOptionsClip);
        SettingsDialog& dialog = *menu->GetOptions();
        ASSERT_TRUE(dialog.mVisible);
        Tesmi::Slider& sound = *dialog.GetSoundSlider();
        Tesmi::Checkbox& cursor = *dialog.GetCursorCheckbox();
        const bool checked = cursor.IsChecked();
        g.Redraw();
        // The track's fill left of the thumb, the thumb's yellow at its place.
        const float thumbSize = sound.mThumbImage->GetWidth() * SettingsDialog::kThumbScale;
        const float thumbCentre = (sound.mWidth - thumbSize) * static_cast<float>(sound.mPosition) + thumbSize / 2;
        const std::uint32_t track = PixelOf(g, sound, 6, sound.mHeight / 2.0f);
        const std::uint32_t thumb = PixelOf(g, sound, thumbCentre, sound.mHeight / 2.0f - thumbSize / 4);
        EXPECT_GT(Channel(track, 16) + Channel(track, 8) + Channel(track, 0), 90) << std::hex << track;
        EXPECT_GT(Channel(thumb, 16), 180) << "the thumb shows: " << std::hex << thumb;
        EXPECT_GT(Channel(thumb, 16), Channel(thumb, 0) + 60) << std::hex << thumb;
        // The box inside its border: its fill, green once checked.
        const auto boxFill = [&] { return PixelOf(g, cursor, 5, 5); };
        const std::uint32_t before = boxFill();
        g.ClickWidget(&cursor);
        ASSERT_NE(cursor.IsChecked(), checked);
        g.Redraw();
        const std::uint32_t after = boxFill();
        const std::uint32_t on = cursor.IsChecked() ? after : before, off = cursor.IsChecked() ? before : after;
        EXPECT_GT(Channel(on, 8), Channel(on, 16) + 60) << "checked is green: " << std::hex << on;
        EXPECT_GT(Channel(off, 16) + Channel(off, 8) + Channel(off, 0), 90) << "unchecked shows: " << std::hex << off;

        // Pressed where the thumb is drawn, dragged to the track's left quarter.
        Drag(g, sound, thumbCentre, sound.mWidth * 0.25f, sound.mHeight / 2.0f, false);
        EXPECT_LT(g.App().GetSfxVolume(), 0.4f) << "the thumb follows the drag";
        const Tesmi::TesmiVector2 end = g.WidgetPointToGame(sound, sound.mWidth * 0.25f, sound.mHeight / 2.0f);
        g.PressMouse(end.x, end.y, false);
        EXPECT_LT(g.App().GetSfxVolume(), 0.4f);
        g.ClickWidget(dialog.GetExitButton().get());
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
