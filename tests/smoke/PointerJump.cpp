#include "PointerJump.h"

#include <X11/Xlib.h>

namespace Smoke {

bool JumpPointerOnDesktop(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    // The server has moved the pointer, and sent its motion event, before this returns.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace Smoke
