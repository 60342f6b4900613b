#pragma once
// The OS services over the platform layer. Holds the program's module handle
// and, once the main loop has made it, the main window.
#include "core/OSServices.h"
#include "platform/WinLibrary.h"

namespace Tesmi {

class WinServices : public OSServices {
public:
    WinServices();

    void Startup() override;
    void Shutdown() override;
    double GetTime() override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    std::wstring GetClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void Sleep(int milliseconds) override;
    void ShowMessage(const std::string& text) override;
    void IgnoreText(const std::string& text) override;
    void* Allocate(std::size_t size) override;
    int GetZero() override;

    void SetWindow(HWND window) { mWindow = window; }
    HWND GetWindow() const { return mWindow; }

private:
    HINSTANCE mInstance;
    HWND mWindow = nullptr;
};

}  // namespace Tesmi
