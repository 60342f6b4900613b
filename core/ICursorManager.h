#pragma once
// Shape and visibility of the system mouse cursor over the main window.
#include "core/CursorType.h"

namespace Tesmi {

class ICursorManager {
public:
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual bool IsCursorVisible() = 0;
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
    virtual void SetDefaultCursor() = 0;
    virtual void SetCursor(CursorType type) = 0;

protected:
    // Owners delete the concrete class; never through this interface.
    ~ICursorManager() = default;
};

}  // namespace Tesmi
