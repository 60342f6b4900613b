#pragma once
// Platform data handed to the renderer when its device is made.
#include "platform/WinTypes.h"

namespace Tesmi {

class OsData {
public:
    virtual ~OsData() = default;
};

class OsWinData : public OsData {
public:
    explicit OsWinData(HWND window) : mWindow(window) {}
    HWND mWindow;
};

}  // namespace Tesmi
