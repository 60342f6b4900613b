#include "core/FrameworkApp.h"

#include "platform/WinTime.h"

namespace Tesmi {

void FrameworkApp::Draw() {
    Sleep(10);
}

}  // namespace Tesmi
