/*
 * Turns key presses into calls on the application object. OnKeyDown tests the modifier
 * combinations first and passes what is left to HandleDebugKey, but only while the development
 * keys are switched on. Modifier state comes from the input manager at the moment of the press.
 */
#include "core/TesmiAppInputListener.h"

#include "core/InputManager.h"
#include "core/TesmiAppBase.h"
#include "platform/WinKeys.h"

namespace Tesmi {

namespace {

const char kDebugKeyHelp[] =
    "F2 - Enable/Disable profiler\nF3 - Show FPS\nCtrl+F4 - switch update multiplayer\n"
    "Ctrl + C, F5(handheld) - Show/Hide Console\nF10 - Dump textures to bitmaps\n"
    "F11 - Dump textures to txt file";

}  // namespace

// Without a manager every modifier reads as released, so combinations cannot fire.
bool TesmiAppInputListener::IsShiftDown() const { return mManager && mManager->IsShiftDown(); }
bool TesmiAppInputListener::IsControlDown() const { return mManager && mManager->IsControlDown(); }
bool TesmiAppInputListener::IsAltDown() const { return mManager && mManager->IsAltDown(); }

void TesmiAppInputListener::OnKeyDown(int key) {
    if (!mApp) return;
    if (IsControlDown() && IsShiftDown() && key == VK_TAB) mApp->CycleFillMode();
    if (IsAltDown() && key == VK_RETURN) {
        mApp->ToggleFullscreenWanted();
        return;
    }
    // Letter keys arrive as their upper-case character codes. Returning here keeps the switching
    // press itself away from HandleDebugKey.
    if (IsAltDown() && IsControlDown() && key == 'D') {
        mDevelopmentKeys = !mDevelopmentKeys;
        return;
    }
    if (mDevelopmentKeys) HandleDebugKey(key);
}

// Relies on OnKeyDown having checked mApp for null.
void TesmiAppInputListener::HandleDebugKey(int key) {
    switch (key) {
        case VK_F1: mApp->DebugTrace(kDebugKeyHelp); break;
        case VK_F3: mApp->ToggleShowFps(); break;
        case VK_F4:
            if (IsControlDown()) mApp->ToggleSpeedFactor();
            break;
        case VK_F11:
            if (!IsShiftDown()) mApp->DumpMemoryInfo();
            break;
        case VK_F2: mApp->ToggleProfiler(); break;
        case VK_F10: mApp->DumpTextures(); break;
        // Ctrl+T does the same as F10.
        case 'T':
            if (IsControlDown()) mApp->DumpTextures();
            break;
        case 'C': break;  // no debug console exists to show or hide
        default: break;
    }
}

}  // namespace Tesmi
