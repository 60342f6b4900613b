/*
 * Turns key presses into changes of the zoom manager's centre or zoom, each followed by
 * Recalculate. The manager is held by a plain pointer, so it must outlive the listener.
 */
#include "core/WinZoomInputListener.h"

#include "core/IZoomManager.h"
#include "platform/WinKeys.h"

namespace Tesmi {

namespace {

constexpr float kPanStep = 5.0f;
constexpr double kZoomStep = 0.05;

int ZoomDirection(int key) {
    switch (key) {
        case '+': case '=': case VK_ADD: case VK_OEM_PLUS: return 1;
        case '-': case '_': case VK_SUBTRACT: case VK_OEM_MINUS: return -1;
        default: return 0;
    }
}

}  // namespace

void WinZoomInputListener::OnKeyDown(int key) {
    if (!mZoom) return;
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
        float x = 0, y = 0;
        mZoom->GetCenter(x, y);
        if (key == VK_LEFT) x -= kPanStep;
        if (key == VK_UP) y -= kPanStep;
        if (key == VK_RIGHT) x += kPanStep;
        if (key == VK_DOWN) y += kPanStep;
        // The centre is not limited here.
        mZoom->SetCenter(x, y);
        mZoom->Recalculate();
        return;
    }
    // A direction of 0 means the key is not a zoom key. Otherwise one press moves the zoom by
    // 0.05, so 0.0 becomes 0.05 on plus.
    if (const int direction = ZoomDirection(key)) {
        mZoom->SetZoom(mZoom->GetZoom() + direction * kZoomStep);
        mZoom->Recalculate();
    }
}

}  // namespace Tesmi
