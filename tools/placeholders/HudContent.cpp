// The in-game HUD's content: its scene with the hint, question and trophy
// buttons and the two wheels the hint effect spins, the pictures of the
// buttons, and the particles with which hints point at their targets. The
// resource rows are among the common resources (DemoRoomContent.cpp).
#include "ContentTables.h"

namespace Placeholders {
namespace {

ClipRow Element(const char* element, const char* name, float x, float y, std::string attributes) {
    return {ClipKind::Element, name, x, y, std::move(attributes), {}, element};
}

// A button's description: its pictures by the id stem.
StructRow ButtonDescription(const char* name, const std::string& stem) {
    return {name, {{"Image", stem}, {"OverImage", stem + "_OVER"}, {"OnImage", stem + "_DOWN"}}};
}

// A hint particle that lasts as long as the spiral and the circling do.
ParticleRow HintEffect(const char* path, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", 50, 5.7f, 0.4f, 0.9f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f, start, end, true};
}

SceneFile MenuScene() {
    SceneFile scene;
    scene.path = "properties/Menu.xml";
    scene.clips = {
        Element("ImageEx", "Wheel1_1", 912, 36, "Path=\"IMAGE_HUD_WHEEL\""),
        Element("ImageEx", "Wheel1_2", 940, 66, "Path=\"IMAGE_HUD_WHEEL_SMALL\""),
        Element("clip", "QuestionButton", 40, 36, ""),
        Element("clip", "HintButton", 912, 36, ""),
        Element("clip", "TrophyButton", 984, 36, ""),
        // The minigame panel's exit and end buttons.
        {ClipKind::Element, "ExMin", 984, 120, "", {Element("clip", "Button", 0, 0, "")}, "clip"},
        {ClipKind::Element, "MinigameEndButt", 900, 700, "",
         {{ClipKind::Element, "ButtonClip", 0, 0, "", {Element("clip", "Button", 0, 0, "")}, "clip"}}, "clip"},
    };
    scene.structs = {
        ButtonDescription("QuestionButton", "IMAGE_HUD_QUESTION"),
        ButtonDescription("HintButton", "IMAGE_HUD_HINT"),
        ButtonDescription("TrophyButton", "IMAGE_HUD_TROPHY"),
    };
    return scene;
}

}  // namespace

ContentSet HudContent() {
    ContentSet set;
    set.images = {
        {"images/hud/Hint.png", 64, 64, Fill::Ellipse, 0xFFFFE070, 0xFFB07810, "Hint"},
        {"images/hud/HintOver.png", 64, 64, Fill::Ellipse, 0xFFFFF0B0, 0xFFD09830, "Hint"},
        {"images/hud/HintDown.png", 64, 64, Fill::Ellipse, 0xFFD0B040, 0xFF805808, "Hint"},
        {"images/hud/Question.png", 64, 64, Fill::Ellipse, 0xFF80C0FF, 0xFF2060B0, "?"},
        {"images/hud/QuestionOver.png", 64, 64, Fill::Ellipse, 0xFFB0D8FF, 0xFF4080D0, "?"},
        {"images/hud/QuestionDown.png", 64, 64, Fill::Ellipse, 0xFF6098D0, 0xFF104080, "?"},
        {"images/hud/Trophy.png", 64, 64, Fill::Ellipse, 0xFFE0B0FF, 0xFF7030B0, "Cup"},
        {"images/hud/TrophyOver.png", 64, 64, Fill::Ellipse, 0xFFF0D0FF, 0xFF9050D0, "Cup"},
        {"images/hud/TrophyDown.png", 64, 64, Fill::Ellipse, 0xFFC090E0, 0xFF502090, "Cup"},
        {"images/hud/Wheel.png", 80, 80, Fill::Frame, 0xFF604020, 0xFFC09050, ""},
        {"images/hud/WheelSmall.png", 28, 28, Fill::Frame, 0xFF604020, 0xFFC09050, ""},
    };
    set.sounds = {
        {"sounds/common/MenuClick.wav", Wave::Sine, 1000, 60},
        {"sounds/common/GuiOver.wav", Wave::Sine, 1400, 30},
    };
    set.scenes = {MenuScene()};
    set.particles = {
        HintEffect("particles/HintClick.xml", 0xFFFFFFA0, 0x00FFD040),
        HintEffect("particles/HintPick.xml", 0xFFA0FFFF, 0x0040D0FF),
        HintEffect("particles/HintOnInventory.xml", 0xFFFFFFFF, 0x00FFE080),
        HintEffect("particles/HintOnMinigame.xml", 0xFFFFC0FF, 0x00FF60C0),
    };
    return set;
}

}  // namespace Placeholders
