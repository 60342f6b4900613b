#pragma once
// The main loop: owns the window and drives every frame.
namespace Tesmi {

class IMainLoop {
public:
    virtual ~IMainLoop() = default;

    virtual void Init() {}
    // Runs frames until the application quits; the arguments are not used.
    virtual void Run(int count, char** arguments) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsFullscreen() = 0;
    virtual void SetPaused(bool paused) { mPaused = paused; }

protected:
    bool mPaused = false;
};

}  // namespace Tesmi
