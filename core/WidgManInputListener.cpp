/*
 * Passes input events straight to the widget manager, keeping only the mouse position, because
 * button events arrive without one and borrow that of the last move.
 */
#include "core/WidgManInputListener.h"

#include "graphics/widgets/WidgetManager.h"

namespace Tesmi {

void WidgManInputListener::OnKeyDown(int key) { mWidgetManager->KeyDown(key); }

void WidgManInputListener::OnKeyUp(int key) { mWidgetManager->KeyUp(key); }

void WidgManInputListener::OnCharInput(wchar_t character) { mWidgetManager->CharInput(character); }

void WidgManInputListener::OnMouseMove(float x, float y, float /*viewX*/, float /*viewY*/) {
    // Stored before forwarding, since LastX and LastY read these fields; they cut toward zero, so
    // 10.9 goes out as 10.
    mLastX = x;
    mLastY = y;
    mWidgetManager->MouseMove(LastX(), LastY());
}

void WidgManInputListener::OnMouseWheel(float notches) { mWidgetManager->MouseWheel(notches); }

void WidgManInputListener::OnMouseLeave() { mWidgetManager->MouseLeftWindow(); }

void WidgManInputListener::Down(int code) { mWidgetManager->MouseDown(LastX(), LastY(), code); }

void WidgManInputListener::Up(int code) { mWidgetManager->MouseUp(LastX(), LastY(), code); }

}  // namespace Tesmi
