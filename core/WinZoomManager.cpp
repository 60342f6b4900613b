/*
 * Supplies the fixed game size and full default view; Init sets its two fields before the base
 * class's Init runs.
 */
#include "core/WinZoomManager.h"

namespace Tesmi {

void WinZoomManager::Init() {
    mTransformsEnabled = true;
    mSourceScale = 1.0;
    IZoomManager::Init();
}

void WinZoomManager::GetGameSize(int& width, int& height) {
    width = kGameWidth;
    height = kGameHeight;
}

ZoomView WinZoomManager::GetDefaultView() {
    const RectD whole(0, 0, kGameWidth, kGameHeight);
    return ZoomView{whole, whole};
}

}  // namespace Tesmi
