// The in-game HUD's content: its scene ("properties/Menu.xml") with a clip
// for each of its twelve buttons, the hint compass with its lights, glow,
// gears, text and particles, the bottom panel with its frame rows, its
// transition frames and the countdown bar, the minigame end and exit
// buttons, the menu, trophy and notebook clips; the pictures, sounds,
// particles and texts of its own resource list (joining the "Common" group).
#include "Canvas.h"
#include "ContentTables.h"

#include <cmath>
#include <string>

namespace Placeholders {
namespace {

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

ClipRow Picture(const std::string& name, float x, float y, const std::string& image, bool shown = true) {
    return Element("ImageEx", name, x, y, "Path=\"" + image + "\"" + (shown ? "" : " visible=\"0\""));
}

// A button's clip; the HUD puts its button there.
ClipRow ButtonClip(const std::string& name, float x, float y, bool shown = true) {
    return Element("clip", name, x, y, shown ? "" : "visible=\"0\"");
}

// A frame animation that waits, hidden and paused, for the panel to play it.
ClipRow Frames(const std::string& name, float x, float y, const char* image) {
    return Element("ImageEx", name, x, y, std::string("Path=\"") + image + "\" visible=\"0\" Paused=\"1\"");
}

ClipRow Particle(const std::string& name, float x, float y, const char* id) {
    return Element("particle", name, x, y, std::string("Path=\"") + id + "\" Paused=\"1\"");
}

// A fader that rests at its start until the HUD runs it once.
ClipRow Fader(const std::string& name, float x, float y, const char* image, float fadeIn, float fadeOut) {
    return Element("InfFader", name, x, y,
                   std::string("Path=\"") + image + "\" fFadeInTime=\"" + std::to_string(fadeIn) +
                       "\" fFadeOutTime=\"" + std::to_string(fadeOut) + "\" Looping=\"0\" Paused=\"1\"");
}

ClipRow Gear(const std::string& name, float x, float y, const char* image, bool shown = true) {
    return Element("rotator", name, x, y, std::string("fRotationSpeed=\"0\"") + (shown ? "" : " visible=\"0\""),
                   {Picture("Picture", 0, 0, image)});
}

// A cell frame of the bar, a little narrower than the 60-px cell so that
// neighbouring frames keep apart, and as tall as the items' drop band.
constexpr int kCellFrameWidth = 56, kCellFrameHeight = 48;
constexpr float kCompassX = 930, kCompassY = 668;
constexpr float kPanelY = 736;
constexpr int kLights = 10;

SceneFile MenuScene() {
    SceneFile scene;
    scene.path = "properties/Menu.xml";
    std::vector<ClipRow>& c = scene.clips;
    // The bottom panel: exploration (E) and minigame (S) panels, the bar,
    // the two frame rows and the transition frames.
    c.push_back(Picture("E", 512, kPanelY, "IMAGE_GUI_PANEL_E"));
    c.push_back(Picture("S", 512, kPanelY, "IMAGE_GUI_PANEL_S", false));
    c.push_back(Picture("Progress", 512, kPanelY, "IMAGE_GUI_PROGRESS", false));
    for (int i = 1; i <= 13; ++i) {
        const float x = 120.0f + 60.0f * static_cast<float>(i - 1);
        c.push_back(Frames("C_" + std::to_string(i), x, kPanelY - 28, "IMAGE_GUI_PANEL_GEAR"));
        c.push_back(Frames("RC_" + std::to_string(i), x, kPanelY - 28, "IMAGE_GUI_PANEL_GEAR"));
    }
    // A mode change's sweep runs over the bar's own cells, so that it is
    // not seen as a second bar beside the first.
    for (const char* pair : {"EE", "ES", "SE"}) {
        for (int i = 1; i <= 12; ++i)
            c.push_back(Frames(std::string(pair) + "_" + std::to_string(i), 120.0f + 60.0f * static_cast<float>(i - 1),
                               kPanelY - 28, "IMAGE_GUI_PANEL_SWEEP"));
    }
    // The compass: gears, glow, the button, the lights, the text and its
    // fader, and the particles of the two states.
    c.push_back(Gear("Wheel1_1", kCompassX - 44, kCompassY - 40, "IMAGE_GUI_GEAR"));
    c.push_back(Gear("Wheel1_2", kCompassX + 44, kCompassY - 40, "IMAGE_GUI_GEAR_SMALL"));
    c.push_back(Element("clip", "Compass", kCompassX, kCompassY, "",
                        {Element("InfFader", "Glow", 0, 0,
                                 "Path=\"IMAGE_GUI_COMPASS_GLOW\" fFadeInTime=\"0.8\" fFadeOutTime=\"0.8\"")}));
    c.push_back(ButtonClip("Hint", kCompassX, kCompassY));
    std::vector<ClipRow> lights;
    for (int k = 1; k <= kLights; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k - 1) / kLights;
        lights.push_back(Fader(std::to_string(k), 52 * std::sin(angle), -52 * std::cos(angle), "IMAGE_GUI_COMPASS_LIGHT",
                               0.3f, 0.5f));
    }
    c.push_back(Element("clip", "CompassIm", kCompassX, kCompassY, "", {Element("clip", "Load", 0, 0, "", lights)}));
    c.push_back(Element("clip", "HintText", kCompassX - 60, kCompassY - 90, "visible=\"0\"",
                        {Picture("Picture", 0, 0, "IMAGE_GUI_HINT_TEXT")}));
    // The plate's fader lends the plate its fade; its own picture is clear,
    // so that the plate is not drawn a second time under the growing one.
    c.push_back(Fader("HintRefFader", kCompassX - 60, kCompassY - 90, "IMAGE_GUI_HINT_TEXT_FADER", 0.3f, 0.3f));
    c.push_back(Particle("HintParticleA", kCompassX, kCompassY, "PARTICLE_COMMON_HINT"));
    c.push_back(Particle("HintParticleB", kCompassX, kCompassY, "PARTICLE_COMMON_HINT"));
    // The top buttons: notebook, question, trophies.
    c.push_back(Picture("NoteClosed", 64, 52, "IMAGE_GUI_NOTE"));
    c.push_back(Picture("NoteOpen", 64, 52, "IMAGE_GUI_NOTE_H", false));
    c.push_back(Fader("NoteFader", 64, 52, "IMAGE_GUI_NOTE_H", 0.3f, 0.3f));
    c.push_back(ButtonClip("Note", 64, 52));
    c.push_back(ButtonClip("Question", 144, 52));
    c.push_back(ButtonClip("Reset", 960, 52));
    // The minigame exit button and the end button, which comes up from below.
    // The minigame's exit, labelled, stands under the notebook: the top band
    // between the question and the trophy buttons is where tutorial texts lie.
    c.push_back(Element("clip", "ExMin", 68, 120, "visible=\"0\"",
                        {ButtonClip("Button", 0, 0), Picture("LeaveText", 0, 0, "IMAGE_GUI_LEAVE_TEXT")}));
    // The end button says one word: "Skip" unless its minigame asks for "Finish".
    // It rises to y 700, left of the compass and the menu button, clear of both.
    c.push_back(Element("clip", "MinigameEndButt", 800, 1060, "",
                        {Element("clip", "ButtonClip", 0, 0, "",
                                 {ButtonClip("Button", 0, 0),
                                  Element("clip", "FinishText", 0, 0, "visible=\"0\"",
                                          {Picture("Picture", 0, 0, "IMAGE_GUI_FINISH_TEXT")}),
                                  Element("clip", "SkipText", 0, 0, "", {Picture("Picture", 0, 0, "IMAGE_GUI_SKIP_TEXT")})})}));
    // The in-game menu, its gears and its items (shown by the menu).
    c.push_back(ButtonClip("Menu", 960, kPanelY));
    c.push_back(Picture("MenuSquare", 512, 384, "IMAGE_GUI_MENU_SQUARE", false));
    c.push_back(Picture("MenuImg", 512, 250, "IMAGE_GUI_MENU_B", false));
    c.push_back(Gear("Wheel3_1", 420, 250, "IMAGE_GUI_GEAR", false));
    c.push_back(Gear("Wheel3_2", 604, 250, "IMAGE_GUI_GEAR_SMALL", false));
    const char* items[] = {"continue", "settings", "exit"};
    for (int i = 0; i < 3; ++i) {
        const float y = 330.0f + 70.0f * static_cast<float>(i);
        c.push_back(Picture(std::string(items[i]) + "Im", 512, y, "IMAGE_GUI_MENU_ITEM", false));
        if (i == 0) {
            // Continue's picture is the main menu's unlabelled button: its word is a text of its own.
            c.push_back(Element("clip", items[i], 512, y, "visible=\"0\"",
                                {Element("text", "Text", 0, -14, "sText=\"L#COMMON_CONTINUE\" sFont=\"FONT_DEFAULT\"")}));
        } else {
            c.push_back(ButtonClip(items[i], 512, y, false));
        }
    }
    c.push_back(Element("clip", "YESNO", 512, 384, "visible=\"0\"",
                        {Picture("Question", 0, -60, "IMAGE_GUI_MENU_SQUARE"),
                         Element("text", "Text", 0, -84, "sText=\"L#COMMON_LEAVE_QUESTION\" sFont=\"FONT_DEFAULT\""),
                         Element("clip", "YES_CLIP", -70, 20, "", {ButtonClip("YesBtn", 0, 0)}),
                         Element("clip", "NO_CLIP", 70, 20, "", {ButtonClip("NoBtn", 0, 0)})}));
    // The trophy pop-up and its fader: the frame, a cup at its left and the
    // trophy's name in the middle of the room right of it (the text's top
    // lies at its clip). Below the tutorial's text, which the first pop-up
    // shows above it.
    c.push_back(Element("clip", "Trophy", 512, 170, "visible=\"0\"",
                        {Picture("Frame1", 0, 0, "IMAGE_GUI_TROPHY_FRAME"), Picture("Cup", -190, 0, "IMAGE_GUI_TROPHY_CUP"),
                         Element("text", "TrophyName", 36, -12, "sText=\"\" sFont=\"FONT_DEFAULT\"")}));
    // The fader runs once each way as the pop-up opens and closes and lends
    // the pop-up its alpha; its own picture lies outside the game area.
    c.push_back(Element("InfFader", "ControlFader", -200, -200,
                        "Path=\"IMAGE_GUI_COMPASS_LIGHT\" fFadeInTime=\"0.3\" fFadeOutTime=\"0.3\" Looping=\"0\" "
                        "visible=\"0\""));
    // Sparkles: the hole a screen points at, and the observation trails.
    c.push_back(Element("clip", "HoleParticles", 0, 0, "",
                        {Particle("1", 0, 0, "PARTICLE_COMMON_HINT"), Particle("2", 0, 0, "PARTICLE_COMMON_HINT")}));
    c.push_back(Particle("ObsParticleA", 64, 52, "PARTICLE_COMMON_HINT"));
    c.push_back(Particle("ObsParticleB", 64, 52, "PARTICLE_COMMON_HINT"));
    // The search lists are written on the exploration panel, where its
    // gradient lies under them.
    scene.variables = {{"TrophyTutorial", "COMMON_TROPHY_TUTORIAL"}, {"ListBarColor", "CEC4AC"}};
    return scene;
}

// A cog on transparent ground filling its square: teeth round a wheel with a
// hole, the wheel in the gear's brown and its outline lighter, so that it
// reads as a gear and its square's corners stay clear.
void PaintCog(Canvas& canvas, int teeth) {
    constexpr std::uint32_t kBody = 0xFF604020, kEdge = 0xFFC09050;
    const float centre = static_cast<float>(canvas.width) / 2, outer = centre - 1;
    const float root = outer * 0.74f, hole = outer * 0.22f;
    const auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return false;
        const float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < hole || distance > outer) return false;
        if (distance <= root) return true;
        const float turn = (std::atan2(dy, dx) + 3.14159265f) / 6.2831853f * static_cast<float>(teeth);
        return turn - std::floor(turn) < 0.5f;
    };
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            if (!inside(x, y)) {
                canvas.Set(x, y, 0);
                continue;
            }
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            canvas.Set(x, y, edge ? kEdge : kBody);
        }
}

ResourceRow Image(const char* id, const std::string& file, const std::string& options = "") {
    return {ResourceKind::Image, id, "images/hud/" + file, options};
}

}  // namespace

ContentSet HudContent() {
    ContentSet set;
    set.images = {
        {"images/hud/Note.png", 64, 64, Fill::Ellipse, 0xFFE0D0A0, 0xFF806040, "Note"},
        {"images/hud/NoteOver.png", 64, 64, Fill::Ellipse, 0xFFF8ECC8, 0xFFA08060, "Note"},
        {"images/hud/Hat.png", 64, 64, Fill::Ellipse, 0xFFE0B0FF, 0xFF7030B0, "Cup"},
        {"images/hud/HatOver.png", 64, 64, Fill::Ellipse, 0xFFF0D0FF, 0xFF9050D0, "Cup"},
        {"images/hud/Compass.png", 80, 80, Fill::Ellipse, 0xFFFFE070, 0xFFB07810, "Hint"},
        {"images/hud/CompassGlow.png", 112, 112, Fill::Ellipse, 0xA0FFF0A0, 0x00FFD040, ""},
        {"images/hud/CompassLight.png", 14, 14, Fill::Ellipse, 0xFFFFFFC0, 0xFFFFC040, ""},
        // As tall as the end button's words, so its label is drawn as large.
        {"images/hud/HintText.png", 140, 44, Fill::Frame, 0xFF503820, 0xFFFFE080, "Hint ready"},
        {"images/hud/HintTextFader.png", 140, 44, Fill::Flat, 0x00000000, 0, ""},
        {"images/hud/Question.png", 64, 64, Fill::Ellipse, 0xFF80C0FF, 0xFF2060B0, "?"},
        {"images/hud/QuestionOver.png", 64, 64, Fill::Ellipse, 0xFFB0D8FF, 0xFF4080D0, "?"},
        {"images/hud/EndButton.png", 128, 48, Fill::Frame, 0xFF403060, 0xFFC0A0FF, ""},
        {"images/hud/EndButtonOver.png", 128, 48, Fill::Frame, 0xFF504078, 0xFFE0C8FF, ""},
        {"images/hud/EndButtonDown.png", 128, 48, Fill::Frame, 0xFF302048, 0xFFC0A0FF, ""},
        {"images/hud/FinishText.png", 120, 44, Fill::Flat, 0x00000000, 0, "Finish"},
        {"images/hud/SkipText.png", 120, 44, Fill::Flat, 0x00000000, 0, "Skip"},
        {"images/hud/LeaveText.png", 120, 44, Fill::Flat, 0x00000000, 0, "Leave"},
        {"images/hud/Menu.png", 96, 40, Fill::Frame, 0xFF604020, 0xFFE0B070, "Menu"},
        {"images/hud/MenuOver.png", 96, 40, Fill::Frame, 0xFF805030, 0xFFFFD090, "Menu"},
        {"images/hud/MenuDown.png", 96, 40, Fill::Frame, 0xFF402010, 0xFFE0B070, "Menu"},
        // Opaque: the menu and the question lie over the screen's texts and pointers.
        {"images/hud/MenuSquare.png", 360, 300, Fill::Frame, 0xFF301C10, 0xFFC09050, ""},
        // The items' own buttons draw their frames: the place behind them stays clear.
        {"images/hud/MenuItem.png", 220, 48, Fill::Flat, 0x00000000, 0, ""},
        {"images/hud/Settings.png", 220, 48, Fill::Frame, 0xFF503820, 0xFFD0A060, "Settings"},
        {"images/hud/SettingsOver.png", 220, 48, Fill::Frame, 0xFF704C28, 0xFFF0C080, "Settings"},
        {"images/hud/SettingsDown.png", 220, 48, Fill::Frame, 0xFF302010, 0xFFD0A060, "Settings"},
        // The search lists are written on the bar's panel, a light ground (the
        // scene's "ListBarColor"): a light list colour gives way to black.
        {"images/hud/PanelE.png", 1024, 64, Fill::Gradient, 0xF0E4DCC8, 0xF0B8AC90, ""},
        {"images/hud/PanelS.png", 1024, 64, Fill::Gradient, 0xC0182430, 0xE0040C18, ""},
        {"images/hud/Progress.png", 490, 20, Fill::Gradient, 0xFF60E0A0, 0xFF208050, ""},
        // Frames round the bar's cells: the items show through.
        {"images/hud/PanelGear.png", 4 * kCellFrameWidth, kCellFrameHeight, Fill::Frame, 0x00604020, 0xFFC09050, "",
         {}, 4},
        {"images/hud/PanelSweep.png", 4 * kCellFrameWidth, kCellFrameHeight, Fill::Frame, 0x80A08060, 0xFFE0C090, ""},
        {"images/hud/Gear.png", 56, 56, Fill::Flat, 0, 0, "", [](Canvas& canvas) { PaintCog(canvas, 10); }},
        {"images/hud/GearSmall.png", 28, 28, Fill::Flat, 0, 0, "", [](Canvas& canvas) { PaintCog(canvas, 7); }},
        // Wide enough for the cup and the longest trophy name in the default font.
        {"images/hud/TrophyFrame.png", 480, 96, Fill::Frame, 0xF8302010, 0xFFE0C080, ""},
        {"images/hud/TrophyCup.png", 64, 64, Fill::Ellipse, 0xFFF8E080, 0xFFB08020, "Cup"},
    };
    set.sounds = {
        {"sounds/common/MenuClick.wav", Wave::Sine, 1000, 60},
        {"sounds/common/GuiOver.wav", Wave::Sine, 1400, 30},
        {"sounds/common/Highlight.wav", Wave::Chirp, 1200, 150},
        {"sounds/common/OnTimeEnd.ogg", Wave::Chirp, 400, 400},
    };
    set.resourceLists = {{"properties/HudResources.xml",
                          {{"CommonGame1",
                            {
                                Image("IMAGE_GUI_NOTE", "Note.png"),
                                Image("IMAGE_GUI_NOTE_H", "NoteOver.png"),
                                Image("IMAGE_GUI_HAT", "Hat.png"),
                                Image("IMAGE_GUI_HAT_H", "HatOver.png"),
                                Image("IMAGE_GUI_COMPASS", "Compass.png"),
                                Image("IMAGE_GUI_COMPASS_GLOW", "CompassGlow.png"),
                                Image("IMAGE_GUI_COMPASS_LIGHT", "CompassLight.png"),
                                Image("IMAGE_GUI_HINT_TEXT", "HintText.png"),
                                Image("IMAGE_GUI_HINT_TEXT_FADER", "HintTextFader.png"),
                                Image("IMAGE_GUI_QUESTION", "Question.png"),
                                Image("IMAGE_GUI_QUESTION_H", "QuestionOver.png"),
                                Image("IMAGE_GUI_MINIGAME_END_B", "EndButton.png"),
                                Image("IMAGE_GUI_MINIGAME_END_BO", "EndButtonOver.png"),
                                Image("IMAGE_GUI_MINIGAME_END_BP", "EndButtonDown.png"),
                                Image("IMAGE_GUI_FINISH_TEXT", "FinishText.png"),
                                Image("IMAGE_GUI_SKIP_TEXT", "SkipText.png"),
                                Image("IMAGE_GUI_LEAVE_TEXT", "LeaveText.png"),
                                Image("IMAGE_GUI_MENU_B_ON", "Menu.png"),
                                Image("IMAGE_GUI_MENU_B_PRESS", "MenuDown.png"),
                                Image("IMAGE_GUI_MENU_B", "MenuOver.png"),
                                Image("IMAGE_GUI_MENU_SQUARE", "MenuSquare.png"),
                                Image("IMAGE_GUI_MENU_ITEM", "MenuItem.png"),
                                // The continue, exit, yes and no buttons' pictures are the main menu's (ShellContent.cpp, MenuContent.cpp).
                                Image("IMAGE_GUI_IGM_SETTINGS", "Settings.png"),
                                Image("IMAGE_GUI_IGM_SETTINGS_O", "SettingsOver.png"),
                                Image("IMAGE_GUI_IGM_SETTINGS_P", "SettingsDown.png"),
                                Image("IMAGE_GUI_PANEL_E", "PanelE.png"),
                                Image("IMAGE_GUI_PANEL_S", "PanelS.png"),
                                Image("IMAGE_GUI_PROGRESS", "Progress.png"),
                                Image("IMAGE_GUI_PANEL_GEAR", "PanelGear.png", "cols=\"4\" anim=\"once\" framedelay=\"6\""),
                                Image("IMAGE_GUI_PANEL_SWEEP", "PanelSweep.png",
                                      "cols=\"4\" anim=\"once\" framedelay=\"6\""),
                                Image("IMAGE_GUI_GEAR", "Gear.png"),
                                Image("IMAGE_GUI_GEAR_SMALL", "GearSmall.png"),
                                Image("IMAGE_GUI_TROPHY_FRAME", "TrophyFrame.png"),
                                Image("IMAGE_GUI_TROPHY_CUP", "TrophyCup.png"),
                                {ResourceKind::Sound, "SND_COMMON_HIGHLIGHT", "sounds/common/Highlight", ""},
                                {ResourceKind::Sound, "SND_COMMON_ON_TIME_END", "sounds/common/OnTimeEnd", ""},
                                {ResourceKind::Particle, "PARTICLE_COMMON_ON_TIME_END", "particles/OnTimeEnd.xml", ""},
                            }}}}};
    set.stringTables = {{"properties/localized/Hud.xml",
                         {{"COMMON_NOTE", "Notebook"},
                          {"COMMON_TROPHIES", "Trophies"},
                          {"COMMON_QUESTION", "What now?"},
                          {"COMMON_MENU", "Menu"},
                          {"COMMON_CONTINUE", "Continue"},
                          // Asked before the game screen is left, from the menu or by closing the window.
                          {"COMMON_LEAVE_QUESTION", "Leave the game?"},
                          {"COMMON_TROPHY_TUTORIAL", "A new trophy! Click the trophy button to see all you have earned."}}}};
    set.scenes = {MenuScene()};
    set.particles = {
        {"particles/HintClick.xml", "Spark.png", 50, 5.7f, 0.4f, 0.9f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f,
         0xFFFFFFA0, 0x00FFD040, true},
        {"particles/HintPick.xml", "Spark.png", 50, 5.7f, 0.4f, 0.9f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f,
         0xFFA0FFFF, 0x0040D0FF, true},
        {"particles/HintOnInventory.xml", "Spark.png", 50, 5.7f, 0.4f, 0.9f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f,
         0xFFFFFFFF, 0x00FFE080, true},
        {"particles/HintOnMinigame.xml", "Spark.png", 50, 5.7f, 0.4f, 0.9f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f,
         0xFFFFC0FF, 0x00FF60C0, true},
        {"particles/OnTimeEnd.xml", "Spark.png", 80, 3.2f, 0.3f, 0.6f, 0.0f, 6.3f, 20.0f, 60.0f, 0.6f, 0.1f,
         0xFFFF8040, 0x00FF2000, true},
    };
    return set;
}

}  // namespace Placeholders
