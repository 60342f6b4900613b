#pragma once
// The application's global keys: Alt+Enter toggles the full-screen wish,
// Ctrl+Alt+D switches the development keys, which then toggle the frame-rate
// display, the update speed, the profiler and the diagnostic reports.
#include "core/InputListenerInterface.h"

namespace Tesmi {

class TesmiAppBase;

class TesmiAppInputListener : public InputListenerInterface {
public:
    explicit TesmiAppInputListener(TesmiAppBase* app) : mApp(app) {}

    void OnKeyDown(int key) override;
    bool AreDevelopmentKeysEnabled() const { return mDevelopmentKeys; }

private:
    void HandleDebugKey(int key);
    bool IsShiftDown() const;
    bool IsControlDown() const;
    bool IsAltDown() const;

    TesmiAppBase* mApp;
    bool mDevelopmentKeys = false;
};

}  // namespace Tesmi
