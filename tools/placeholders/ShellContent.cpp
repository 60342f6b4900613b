// The game shell's content: the main menu's background and button pictures
// (its scene and texts are in MenuContent.cpp; the in-game menu's Continue
// item shares the button pictures), the pointer hint's frame and mouse
// pictures, and the font of the inventory's stack counts.
#include <cmath>

#include "Canvas.h"
#include "ContentTables.h"

namespace Placeholders {
namespace {

// A computer mouse seen from above, its left button lit: the tutorial's
// pointer shows which button to press. A dark outline round a light body,
// the buttons over the top two fifths split down the middle.
void PaintMouse(Canvas& canvas) {
    const double rx = canvas.width / 2.0 - 1, ry = canvas.height / 2.0 - 1;
    const double cx = canvas.width / 2.0, cy = canvas.height / 2.0;
    const int buttonsEnd = canvas.height * 2 / 5;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = dx * dx + dy * dy;
            if (d > 1.0) {
                canvas.Set(x, y, 0);
                continue;
            }
            const bool rim = d > 0.78 || (y < buttonsEnd && std::abs(x + 0.5 - cx) < 1.5) ||
                             (y >= buttonsEnd - 1 && y <= buttonsEnd);
            const bool leftButton = y < buttonsEnd && x + 0.5 < cx;
            canvas.Set(x, y, rim ? 0xFF202020 : leftButton ? 0xFFFFC020 : 0xFFF0F0F0);
        }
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
        {"images/common/Mouse1.png", 40, 56, Fill::Flat, 0xFFF0F0F0, 0, "", &PaintMouse},
        {"images/common/Mouse2.png", 40, 56, Fill::Flat, 0xFFF0F0F0, 0, "", &PaintMouse},
        {"images/common/Mouse3.png", 40, 56, Fill::Flat, 0xFFF0F0F0, 0, "", &PaintMouse},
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
    return set;
}

}  // namespace Placeholders
