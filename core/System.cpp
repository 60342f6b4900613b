#include "core/System.h"

#include "core/CreateGameApp.h"
#include "core/FileUtils.h"
#include "core/IApplication.h"
#include "core/ICursorManager.h"
#include "core/IMainLoop.h"
#include "core/IZoomManager.h"
#include "core/OSServices.h"
#include "graphics/Renderer.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"

#include <malloc.h>

#include <vector>

namespace Tesmi {

System::~System() {
    if (mRunning || mShuttingDown) {
        AbandonSlots();
        return;
    }
    if (mMainLoop) Shutdown();
    mConfiguration.reset();
    mResourceManager.reset();
    mRenderer.reset();
    mZoomManager.reset();
    mSoundManager.reset();
    mMusicInterface.reset();
    mMainLoop.reset();
    mCursorManager.reset();
    mInputManager.reset();
    mOSServices.reset();
    mApplication.reset();
}

void System::CreateApplication() {
    CreateGameApp(mApplication);
}

void System::CreateConfiguration() {
    mConfiguration = std::make_shared<ProfileManager>();
}

void System::SetUpDataFolder() {
    std::string folder = GetAppDataFolder() + "/" + mApplication->GetCompanyName() + "/" +
                         mApplication->GetProductName();
    MakeFolderPath(folder);
    GrantFolderAccess(folder);
    SetDataFolder(folder + "/");
}

namespace {
// What registries destroyed in the middle of their run left behind; a global
// root, so the leak checker does not count it.
std::vector<std::shared_ptr<void>>* sAbandonedSlots = nullptr;
}  // namespace

void System::AbandonSlots() {
    if (!sAbandonedSlots) sAbandonedSlots = new std::vector<std::shared_ptr<void>>;
    for (std::shared_ptr<void> slot :
         {std::shared_ptr<void>(mConfiguration), std::shared_ptr<void>(mResourceManager),
          std::shared_ptr<void>(mRenderer), std::shared_ptr<void>(mZoomManager), std::shared_ptr<void>(mSoundManager),
          std::shared_ptr<void>(mMusicInterface), std::shared_ptr<void>(mMainLoop),
          std::shared_ptr<void>(mCursorManager), std::shared_ptr<void>(mInputManager),
          std::shared_ptr<void>(mOSServices), std::shared_ptr<void>(mApplication)})
        if (slot) sAbandonedSlots->push_back(std::move(slot));
}

int System::Run(int count, char** arguments) {
    // Blocks of a megabyte and more (decoded pictures, held until their
    // texture is made) come from the system and go back to it when freed:
    // without a fixed threshold the allocator raises it to the size of the
    // first large block freed, and later ones stay in the heap after use.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // A fixed threshold also fixes the one for giving the heap's free top
    // back, at 128 KiB: the memory a frame takes and frees (much of it the
    // GL driver's) went back to the system at every frame's start, with the
    // cost of the system taking the pages away from every processor. Kept up
    // to this much, no frame gives memory back; more is given back as before.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    // Cleared on every way out of the run.
    struct RunningScope {
        explicit RunningScope(bool& flag) : running(flag) { running = true; }
        ~RunningScope() { running = false; }
        bool& running;
    } running(mRunning);
    CreatePlatformObjects();
    mResourceManager = std::make_shared<ResourceManager>();
    CreateApplication();
    if (!mApplication) return -1;

    ChangeDir(GetProgramFolder());
    // A second instance ends here, before it makes any folder.
    if (mMainLoop) mMainLoop->EnsureSingleInstance(*mApplication);
    SetUpDataFolder();
    CreateConfiguration();

    if (mOSServices) mOSServices->Startup();
    if (mCursorManager) mCursorManager->Init();
    if (mZoomManager) mZoomManager->Init();

    try {
        if (mApplication->HandleArguments(count, arguments) && mMainLoop) {
            mMainLoop->Init();
            mMainLoop->Run(1, arguments);
        }
    } catch (...) {
        // A failed start-up still closes down in order, while the services
        // and the archive machinery the shutdown saves through are alive.
        Shutdown();
        throw;
    }
    Shutdown();
    return 0;
}

void System::Shutdown() {
    if (mShuttingDown) return;
    mShuttingDown = true;
    if (mMainLoop) mMainLoop->StoreWindowSettings();
    if (mApplication) mApplication->Shutdown();
    if (mMainLoop) mMainLoop->Shutdown();
    if (mZoomManager) mZoomManager->Shutdown();
    if (mCursorManager) mCursorManager->Shutdown();
    if (mOSServices) mOSServices->Shutdown();

    // Everything that may hold textures goes while the renderer still exists.
    mMainLoop.reset();
    mApplication.reset();
    mResourceManager.reset();
    mOSServices.reset();
    mInputManager.reset();
    mCursorManager.reset();
    mConfiguration.reset();
    mMusicInterface.reset();
    mSoundManager.reset();
    mZoomManager.reset();
    // The device goes last, just before the renderer itself.
    if (mRenderer) mRenderer->ReleaseDevice();
    mRenderer.reset();
    mShuttingDown = false;
}

std::shared_ptr<IApplication> System::GetApplication() { return gSystem ? gSystem->mApplication : nullptr; }
std::shared_ptr<OSServices> System::GetOSServices() { return gSystem ? gSystem->mOSServices : nullptr; }
std::shared_ptr<InputManager> System::GetInputManager() { return gSystem ? gSystem->mInputManager : nullptr; }
std::shared_ptr<ICursorManager> System::GetCursorManager() { return gSystem ? gSystem->mCursorManager : nullptr; }
std::shared_ptr<IMainLoop> System::GetMainLoop() { return gSystem ? gSystem->mMainLoop : nullptr; }
std::shared_ptr<MusicInterface> System::GetMusicInterface() { return gSystem ? gSystem->mMusicInterface : nullptr; }
std::shared_ptr<SoundManager> System::GetSoundManager() { return gSystem ? gSystem->mSoundManager : nullptr; }
std::shared_ptr<IZoomManager> System::GetZoomManager() { return gSystem ? gSystem->mZoomManager : nullptr; }
std::shared_ptr<Renderer> System::GetRenderer() { return gSystem ? gSystem->mRenderer : nullptr; }
Renderer* System::PeekRenderer() { return gSystem ? gSystem->mRenderer.get() : nullptr; }
std::shared_ptr<ResourceManager> System::GetResourceManager() { return gSystem ? gSystem->mResourceManager : nullptr; }
std::shared_ptr<IConfiguration> System::GetConfiguration() { return gSystem ? gSystem->mConfiguration : nullptr; }
std::shared_ptr<System> System::GetSystem() { return gSystemPtr; }

}  // namespace Tesmi
