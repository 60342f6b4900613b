#pragma once
// The input manager fed by the main loop's queued window messages.
#include "core/InputManager.h"
#include "platform/WinTypes.h"

namespace Tesmi {

class Win32InputManager : public InputManager {
public:
    // A keyboard or mouse message taken from the main loop's event queue.
    virtual void HandleWindowMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window) = 0;
};

}  // namespace Tesmi
