/*
 * Creates the global registry during static initialization and fills it with the platform's
 * services when CreatePlatformObjects is called.
 */
#include "core/WinSystem.h"

#include "core/Win32InputManager.h"
#include "core/WinCursorManager.h"
#include "core/WinMainLoop.h"
#include "core/WinServices.h"
#include "core/WinZoomManager.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "resources/AudiereMusicInterface.h"
#include "resources/DSoundManager.h"

namespace Tesmi {

std::shared_ptr<System> gSystemPtr = std::make_shared<WinSystem>();
// Doesn't own the registry. It must stay below gSystemPtr, because globals in one file are
// initialized in the order of their definitions.
System* gSystem = gSystemPtr.get();

void WinSystem::CreatePlatformObjects() {
    mOSServices = std::make_shared<WinServices>();
    mInputManager = std::make_shared<Win32InputManager>();
    mCursorManager = std::make_shared<WinCursorManager>();
    // Constructing the loop already installs its signal handlers and sets gWinMainLoop.
    mMainLoop = std::make_shared<WinMainLoop>();
    mMusicInterface = std::make_shared<AudiereMusicInterface>();
    mSoundManager = std::make_shared<DSoundManager>();
    mZoomManager = std::make_shared<WinZoomManager>();
    mRenderer = std::make_shared<D3D9Renderer>();
}

}  // namespace Tesmi
