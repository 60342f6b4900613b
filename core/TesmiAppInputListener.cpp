#include "core/TesmiAppInputListener.h"

#include "core/InputManager.h"
#include "core/TesmiAppBase.h"

namespace Tesmi {

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kKeyC = 67;
constexpr int kKeyD = 68;
constexpr int kKeyT = 84;
constexpr int kF1 = 112;
constexpr int kF2 = 113;
constexpr int kF3 = 114;
constexpr int kF4 = 115;
constexpr int kF10 = 121;
constexpr int kF11 = 122;

const char kDebugKeyHelp[] =
    "F2 - Enable/Disable profiler\nF3 - Show FPS\nCtrl+F4 - switch update multiplayer\n"
    "Ctrl + C, F5(handheld) - Show/Hide Console\nF10 - Dump textures to bitmaps\n"
    "F11 - Dump textures to txt file";

}  // namespace

bool TesmiAppInputListener::IsShiftDown() const { return mManager && mManager->IsShiftDown(); }
bool TesmiAppInputListener::IsControlDown() const { return mManager && mManager->IsControlDown(); }
bool TesmiAppInputListener::IsAltDown() const { return mManager && mManager->IsAltDown(); }

void TesmiAppInputListener::OnKeyDown(int key) {
    if (!mApp) return;
    if (IsControlDown() && IsShiftDown() && key == kTab) mApp->CycleFillMode();
    if (IsAltDown() && key == kEnter) {
        mApp->ToggleFullscreenWanted();
        return;
    }
    if (IsAltDown() && IsControlDown() && key == kKeyD) {
        mDevelopmentKeys = !mDevelopmentKeys;
        return;
    }
    if (mDevelopmentKeys) HandleDebugKey(key);
}

void TesmiAppInputListener::HandleDebugKey(int key) {
    switch (key) {
        case kF1: mApp->DebugTrace(kDebugKeyHelp); break;
        case kF3: mApp->ToggleShowFps(); break;
        case kF4:
            if (IsControlDown()) mApp->ToggleSpeedFactor();
            break;
        case kF11:
            if (!IsShiftDown()) mApp->DumpMemoryInfo();
            break;
        case kF2: mApp->ToggleProfiler(); break;
        case kF10: mApp->DumpTextures(); break;
        case kKeyT:
            if (IsControlDown()) mApp->DumpTextures();
            break;
        case kKeyC: break;  // no debug console exists to show or hide
        default: break;
    }
}

}  // namespace Tesmi
