// The game shell's content: the main menu's scene, background, button
// pictures and labels, the pointer hint's frame and mouse pictures, and the
// font of the inventory's stack counts.
#include "ContentTables.h"

namespace Placeholders {
namespace {

ClipRow Element(const char* element, const char* name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A button's place and its label drawn over it; a text clip's place lies
// above the middle of its line.
std::vector<ClipRow> MenuButton(const char* clip, float y, const char* label) {
    return {Element("clip", clip, 0, y, ""),
            Element("text", (std::string(clip) + "_label").c_str(), 0, y - 14,
                    std::string("sText=\"L#") + label + "\" sFont=\"FONT_DEFAULT\"")};
}

SceneFile MainMenuScene() {
    SceneFile scene;
    scene.path = "properties/SceneMainMenu.xml";
    std::vector<ClipRow> buttons = MenuButton("button1", -50, "MENU_PLAY");
    for (ClipRow& row : MenuButton("button3", 50, "MENU_QUIT")) buttons.push_back(std::move(row));
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_MAINMENU_BACKGROUND\""),
        Element("text", "Title", 512, 140, "sText=\"L#MENU_TITLE\" sFont=\"FONT_DEFAULT\""),
        Element("clip", "Menu", 512, 420, "", std::move(buttons)),
    };
    return scene;
}

}  // namespace

ContentSet ShellContent() {
    ContentSet set;
    set.images = {
        {"images/menu/Background.png", 1024, 768, Fill::Gradient, 0xFF20142E, 0xFF5A3A6E, ""},
        {"images/menu/Button.png", 240, 60, Fill::Frame, 0xFF6A4A20, 0xFFE0C080, ""},
        {"images/menu/ButtonOver.png", 240, 60, Fill::Frame, 0xFF8A6430, 0xFFFFE0A0, ""},
        {"images/menu/ButtonDown.png", 240, 60, Fill::Frame, 0xFF4A3010, 0xFFE0C080, ""},
        {"images/common/PointingFrame.png", 96, 96, Fill::Frame, 0x60FFFFFF, 0xFFFFD040, ""},
        {"images/common/Mouse1.png", 40, 56, Fill::Ellipse, 0xFFF0F0F0, 0xFF909090, "1"},
        {"images/common/Mouse2.png", 40, 56, Fill::Ellipse, 0xFFF0F0F0, 0xFF909090, "2"},
        {"images/common/Mouse3.png", 40, 56, Fill::Ellipse, 0xFFF0F0F0, 0xFF909090, "3"},
    };
    set.fonts = {{"fonts/ItemCount14.txt", 14}};
    set.resourceLists = {{"properties/ShellResources.xml",
                          {{"CommonGame2",
                            {
                                {ResourceKind::Image, "IMAGE_MAINMENU_BACKGROUND", "images/menu/Background.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_IGM_CONTINUE", "images/menu/Button.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_IGM_CONTINUE_O", "images/menu/ButtonOver.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_IGM_CONTINUE_P", "images/menu/ButtonDown.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_POINTING_FRAME", "images/common/PointingFrame.png",
                                 ""},
                                {ResourceKind::Image, "IMAGE_GUI_MOUSE1", "images/common/Mouse1.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_MOUSE2", "images/common/Mouse2.png", ""},
                                {ResourceKind::Image, "IMAGE_GUI_MOUSE3", "images/common/Mouse3.png", ""},
                                {ResourceKind::Font, "FONT_ITEM_COUNT", "fonts/ItemCount14.txt", ""},
                            }}}}};
    set.stringTables = {{"properties/localized/Menu.xml",
                         {{"MENU_TITLE", "Velmorrow"}, {"MENU_PLAY", "Play"}, {"MENU_QUIT", "Quit"}}}};
    set.scenes = {MainMenuScene()};
    return set;
}

}  // namespace Placeholders
