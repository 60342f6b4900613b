/*
 * Fills in the base's settings at construction and follows each base draw with a 10 ms sleep.
 */
#include "core/FrameworkApp.h"

#include "platform/WinTime.h"

namespace Tesmi {

FrameworkApp::FrameworkApp() {
    mCompanyName = "Sarnwick";
    mProductName = "Velmorrow";
    mWindowTitle = L"Velmorrow";
    mWidth = 1024;
    mHeight = 768;
    mUseBackRenderTarget = false;
}

void FrameworkApp::Draw() {
    TesmiAppBase::Draw();
    Sleep(10);
}

}  // namespace Tesmi
