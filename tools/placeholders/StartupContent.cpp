// The start-up road's content: the logo splash list and its pictures, the
// title and in-game loading screens' pictures, the four resource lists with
// the groups "TitleScreen" and "WowScreen", the four atlas sets, the text
// tables read before the window opens, the second resource list the loading
// reads, the intro's sound and the music set list.
#include "ContentTables.h"

namespace Placeholders {
namespace {

ClipRow Element(const char* element, const char* name, float x, float y, std::string attributes = "",
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// Two short splashes: the first by resource id, the second by file path on a coloured ground.
const char kSplashList[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Splashscreens>\n"
    "  <Splashscreen path=\"IMAGE_SPLASH_MAKER\" FadeIn=\"0.25\" Stay=\"0.5\" FadeOut=\"0.25\" PosX=\"312\" "
    "PosY=\"284\"/>\n"
    "  <Splashscreen path=\"images/splash/Engine.png\" FadeIn=\"0.25\" Stay=\"0.5\" FadeOut=\"0.25\" PosX=\"362\" "
    "PosY=\"309\" R=\"24\" G=\"40\" B=\"72\"/>\n"
    "</Splashscreens>\n";

// The music sets: the main menu's plays its one track once or twice in a
// row; each cutscene's set is named after its file.
SceneFile SetList() {
    SceneFile scene;
    scene.path = "properties/SetList.xml";
    scene.clips = {Element("clip", "TMenuScreen", 0, 0, "", {Element("clip", "MUSIC_MENU", 1, 2)}),
                   Element("clip", "CutsceneMainMenu", 0, 0, "", {Element("clip", "InOrder", 0, 0, "")}),
                   Element("clip", "Credits", 0, 0, "", {Element("clip", "InOrder", 0, 0, "")})};
    return scene;
}

}  // namespace

ContentSet StartupContent() {
    ContentSet set;
    set.images = {
        {"images/splash/Maker.png", 400, 200, Fill::Ellipse, 0xFFE0C060, 0xFF806020, "Sarnwick"},
        {"images/splash/Engine.png", 300, 150, Fill::Frame, 0xFF30507A, 0xFFB0D0F0, "Tesmi"},
        {"images/loading/Logo.png", 512, 256, Fill::Ellipse, 0xFFF0E0B0, 0xFF907040, "Sarnwick"},
        {"images/loading/TitleBackground.png", 1024, 768, Fill::Gradient, 0xFF101830, 0xFF304870, "Velmorrow"},
        {"images/loading/TitleBar.png", 400, 24, Fill::Flat, 0xFFE8C050, 0, ""},
        {"images/loading/TitleBarBorder.png", 440, 40, Fill::Frame, 0xFF202020, 0xFFE8E0C0, ""},
        {"images/loading/GameBackground.png", 1024, 768, Fill::Gradient, 0xFF182010, 0xFF486030, "Loading"},
        {"images/loading/GameBar.png", 400, 24, Fill::Flat, 0xFF60C060, 0, ""},
        {"images/loading/GameBarBorder.png", 440, 40, Fill::Frame, 0xFF202020, 0xFFC0E0C0, ""},
        {"images/intro/Title.png", 512, 128, Fill::Frame, 0xFF402060, 0xFFE0C0FF, "Velmorrow"},
        // Darker than the bubbles' ground, so a bubble's frame reads as part of its box.
        {"images/common/FrameBorder.png", 16, 16, Fill::Flat, 0xFF100C08, 0, ""},
        {"images/common/FrameCorner.png", 16, 16, Fill::Ellipse, 0xFF181410, 0xFF080604, ""},
        {"images/minigames/Background.png", 1024, 768, Fill::Gradient, 0xFF202020, 0xFF505050, ""},
        {"images/common/LoadMark.png", 16, 16, Fill::Flat, 0xFFFFFFFF, 0, ""},
    };
    set.sounds = {
        {"sounds/intro/GameEnter.ogg", Wave::Chirp, 440, 400},
        {"music/Menu.ogg", Wave::Sine, 262, 2000},
    };
    set.resourceLists = {
        {"properties/TavikRennow_res.xml",
         {{"TitleScreen",
           {
               {ResourceKind::Image, "IMAGE_SPLASH_MAKER", "images/splash/Maker.png", ""},
               {ResourceKind::Image, "IMAGE_LOAD_SCR_LOGO_KELVAR", "images/loading/Logo.png", ""},
               {ResourceKind::Image, "IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO", "images/loading/TitleBackground.png", ""},
               {ResourceKind::Image, "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR", "images/loading/TitleBar.png", ""},
               {ResourceKind::Image, "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER",
                "images/loading/TitleBarBorder.png", ""},
           }},
          {"WowScreen", {{ResourceKind::Image, "IMAGE_INTRO_TITLE", "images/intro/Title.png", ""}}},
          {"CommonGame1",
           {
               {ResourceKind::Image, "IMAGE_LOAD_SCR_BCKG_WITH_LOGO", "images/loading/GameBackground.png", ""},
               {ResourceKind::Image, "IMAGE_LOADING_SCREEN_LOAD_BAR", "images/loading/GameBar.png", ""},
               {ResourceKind::Image, "IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER", "images/loading/GameBarBorder.png",
                ""},
               {ResourceKind::Image, "IMAGE_GUI_FRAME_BORDER_UPPER", "images/common/FrameBorder.png", ""},
               {ResourceKind::Image, "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT", "images/common/FrameCorner.png", ""},
           }}}},
        // The hidden-object lists write with the bubbles' letters.
        {"properties/TavikRennow_res_fonts.xml",
         {{"CommonGame2", {{ResourceKind::Font, "FONT_HIDDEN_LIST", "fonts/HintSans18.txt", ""}}}}},
        {"properties/TavikRennow_res_mgBackgr.xml",
         {{"MinigameBackgrounds",
           {{ResourceKind::Image, "IMAGE_MG_BACKGROUND", "images/minigames/Background.png", ""}}}}},
        {"properties/TavikRennow_res_sounds.xml",
         {{"WowScreen", {{ResourceKind::Sound, "SOUND_LOAD_SCR_GAME_ENTER", "sounds/intro/GameEnter", ""}}},
          {"CommonGame2", {{ResourceKind::Music, "MUSIC_MENU", "music/Menu.ogg", ""}}}}},
        {"properties/2DGame_res2.xml",
         {{"Game2", {{ResourceKind::Image, "IMAGE_GUI_LOAD_MARK", "images/common/LoadMark.png", ""}}}}},
    };
    set.atlasSets = {
        {"properties/atlases/TitleScreen_atlas.xml",
         {{512, 64,
           {{"images/loading/TitleBar.png", 0, 0, {"IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR"}}}}}},
        {"properties/atlases/WowScreen_atlas.xml",
         {{512, 128, {{"images/intro/Title.png", 0, 0, {"IMAGE_INTRO_TITLE"}}}}}},
        {"properties/atlases/Common_atlas_1.xml",
         {{512, 64, {{"images/loading/GameBar.png", 0, 0, {"IMAGE_LOADING_SCREEN_LOAD_BAR"}}}}}},
        {"properties/atlases/Common_atlas_2.xml",
         {{64, 16,
           {{"images/common/FrameBorder.png", 0, 0, {"IMAGE_GUI_FRAME_BORDER_UPPER"}},
            {"images/common/FrameCorner.png", 32, 0, {"IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT"}}}}}},
    };
    set.stringTables = {
        {"properties/localized/TeamNames.xml", {{"TEAM_MAKER", "Sarnwick"}, {"TEAM_ENGINE", "Tesmi"}}},
        {"properties/localized/Common.xml",
         {{"TITLE_OF_THE_GAME", "Velmorrow (demo)"}, {"COMMON_MINIGAME_POINTER_CONTEXT", "Play"}}},
    };
    set.scenes = {SetList()};
    set.textFiles = {{"Splashscreen.xml", kSplashList}};
    return set;
}

}  // namespace Placeholders
