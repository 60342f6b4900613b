#pragma once
// The global service registry: owns every platform service and manager,
// hands out shared-pointer copies of them, and runs the program's life from
// start-up through the main loop to shutdown, each in a fixed order.
#include <memory>

namespace Tesmi {

class IApplication;
class OSServices;
class InputManager;
class ICursorManager;
class IMainLoop;
class MusicInterface;
class SoundManager;
class IZoomManager;
class Renderer;
class ResourceManager;
class IConfiguration;

class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    // Shuts down first when that has not happened, then releases what is left.
    // A registry destroyed while its run or shutdown is still under way (the
    // process leaving through exit() from inside them, as on a lost display)
    // releases nothing: the interrupted frames still use every service.
    virtual ~System();

    // Creates the services and the application, prepares the per-user data
    // folder and the settings, starts the services, runs the main loop when
    // the application accepts its arguments, and shuts down. Returns -1 when
    // no application was made, else 0.
    virtual int Run(int count, char** arguments);
    // Fills the platform service slots; opens no device, window or file.
    virtual void CreatePlatformObjects() = 0;
    // Shuts the services down and releases every slot, the renderer last. A
    // call made while a shutdown is under way does nothing.
    virtual void Shutdown();

    static std::shared_ptr<IApplication> GetApplication();
    static std::shared_ptr<OSServices> GetOSServices();
    static std::shared_ptr<InputManager> GetInputManager();
    static std::shared_ptr<ICursorManager> GetCursorManager();
    static std::shared_ptr<IMainLoop> GetMainLoop();
    static std::shared_ptr<MusicInterface> GetMusicInterface();
    static std::shared_ptr<SoundManager> GetSoundManager();
    static std::shared_ptr<IZoomManager> GetZoomManager();
    static std::shared_ptr<Renderer> GetRenderer();
    // The renderer without taking a share of it, for callers that use it only
    // while the registry holds it (the drawing path, once per image).
    static Renderer* PeekRenderer();
    static std::shared_ptr<ResourceManager> GetResourceManager();
    static std::shared_ptr<IConfiguration> GetConfiguration();
    static std::shared_ptr<System> GetSystem();

protected:
    // Makes the application into its slot (the game's factory by default).
    virtual void CreateApplication();
    // Makes the settings store; the data folder is set by then.
    virtual void CreateConfiguration();

    std::shared_ptr<IApplication> mApplication;
    std::shared_ptr<OSServices> mOSServices;
    std::shared_ptr<InputManager> mInputManager;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<IMainLoop> mMainLoop;
    std::shared_ptr<MusicInterface> mMusicInterface;
    std::shared_ptr<SoundManager> mSoundManager;
    std::shared_ptr<IZoomManager> mZoomManager;
    std::shared_ptr<Renderer> mRenderer;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<IConfiguration> mConfiguration;

private:
    void SetUpDataFolder();
    // Hands every slot over to a holder that is never freed.
    void AbandonSlots();

    bool mRunning = false;
    bool mShuttingDown = false;
};

// The one registry, made during static initialisation; the plain pointer is
// what the accessors read.
extern std::shared_ptr<System> gSystemPtr;
extern System* gSystem;

}  // namespace Tesmi
