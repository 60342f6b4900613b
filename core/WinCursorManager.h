#pragma once
// The cursor manager over the platform's cursor calls, with the program's own
// pointing-hand and open-hand cursors.
#include "core/ICursorManager.h"
#include "platform/WinTypes.h"

namespace Tesmi {

class WinCursorManager : public ICursorManager {
public:
    virtual ~WinCursorManager() = default;

    void Init() override;
    void Shutdown() override;
    bool IsCursorVisible() override;
    // Drive the system display counter to the threshold, not by one step.
    void ShowCursor() override;
    void HideCursor() override;
    void SetDefaultCursor() override;
    // Kinds outside 0..11 give the standard arrow.
    void SetCursor(CursorType type) override;

private:
    HCURSOR mHandCursor = nullptr;
    HCURSOR mDragCursor = nullptr;
};

}  // namespace Tesmi
