#pragma once
// Runs the engine demo the way the program does (registry, window, main
// loop, renderer, sound, settings, shutdown) on a scripted clock, handing
// every drawn frame to a script that reads the frame back and injects input.
#include "platform/TestClock.h"
#include "shell/GameApp.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Smoke {

class DemoRun {
public:
    static constexpr int kFrameMs = 16;
    // A run that has not quit by then is ended by force and fails.
    static constexpr int kMaxFrames = 1200;

    // Called after each drawn frame with its number, counted from 1.
    using FrameScript = std::function<void(DemoRun& run, int frame)>;

    // Starts the program in contentFolder, as `scripts/play` does in data/,
    // with the command line's arguments (the engine demo screen's switch by
    // default). Returns the registry's exit code.
    int Run(const std::string& contentFolder, FrameScript script,
            const std::string& arguments = Tesmi::GameApp::kEngineDemoSwitch);

    Tesmi::GameApp& App() const { return *mApp; }
    bool HitFrameLimit() const { return mHitFrameLimit; }

    // The back buffer's pixels (0xAARRGGBB, rows top first) of the frame just drawn.
    std::vector<std::uint32_t> ReadFrame(int& width, int& height) const;
    // Mouse and window events as the platform delivers them, in window pixels.
    void MoveMouse(int x, int y) const;
    // MoveMouse that also moves the display's shared pointer there: only for
    // a test that runs alone on the display.
    void PointAt(int x, int y) const;
    // The display's pointer jumps to the window pixel as another client of
    // the display moves it; no event is pushed. False without a display.
    bool JumpPointer(int x, int y) const;
    void PressMouse(int x, int y, bool down) const;
    // Typed text, as the platform delivers it (UTF-8, at most 31 bytes).
    void TypeText(const char* utf8) const;
    void CloseWindow() const;

private:
    class ScriptedApp;
    class Registry;

    void OnFrameDrawn();

    Platform::TestClock mClock{1000};
    FrameScript mScript;
    Tesmi::GameApp* mApp = nullptr;
    int mFrame = 0;
    int mFramesPastLoading = 0;  // the frames counted against kMaxFrames
    bool mHitFrameLimit = false;
};

}  // namespace Smoke
