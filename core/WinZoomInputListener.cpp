#include "core/WinZoomInputListener.h"

#include "core/IZoomManager.h"

namespace Tesmi {

namespace {

constexpr float kPanStep = 5.0f;
constexpr double kZoomStep = 0.05;

int ZoomDirection(int key) {
    switch (key) {
        case 43: case 61: case 107: case 187: return 1;   // '+', '=', pad plus, main plus
        case 45: case 95: case 109: case 189: return -1;  // '-', '_', pad minus, main minus
        default: return 0;
    }
}

}  // namespace

void WinZoomInputListener::OnKeyDown(int key) {
    if (!mZoom) return;
    if (key >= 37 && key <= 40) {  // Left, Up, Right, Down
        float x = 0, y = 0;
        mZoom->GetCenter(x, y);
        if (key == 37) x -= kPanStep;
        if (key == 38) y -= kPanStep;
        if (key == 39) x += kPanStep;
        if (key == 40) y += kPanStep;
        mZoom->SetCenter(x, y);
        mZoom->Recalculate();
        return;
    }
    if (const int direction = ZoomDirection(key)) {
        mZoom->SetZoom(mZoom->GetZoom() + direction * kZoomStep);
        mZoom->Recalculate();
    }
}

}  // namespace Tesmi
