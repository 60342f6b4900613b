#pragma once
// The main loop: owns the window and drives every frame.
namespace Tesmi {

class IApplication;

class IMainLoop {
public:
    virtual ~IMainLoop() = default;

    // Ends the process when another instance of the application runs and it
    // wants to be the only one. Called before anything is written; Init
    // makes sure of it too.
    virtual void EnsureSingleInstance(IApplication&) {}
    virtual void Init() {}
    // Runs frames until the application quits; the arguments are not used.
    virtual void Run(int count, char** arguments) = 0;
    // Puts the window's settings into the configuration without writing it,
    // so that the application's shutdown writes them with its own in one
    // write. Called before the application shuts down.
    virtual void StoreWindowSettings() {}
    virtual void Shutdown() = 0;
    virtual bool IsFullscreen() = 0;
    virtual void SetPaused(bool paused) { mPaused = paused; }

protected:
    bool mPaused = false;
};

}  // namespace Tesmi
