/*
 * Answers requests for time, screen size, clipboard, sleep and message boxes through the platform
 * layer. Startup and Shutdown belong together, since each timeBeginPeriod must be matched by a
 * timeEndPeriod with the same value.
 */
#include "core/WinServices.h"

#include "core/StringUtils.h"
#include "platform/Desktop.h"
#include "platform/WinMessageBox.h"
#include "platform/WinTime.h"

#include <cstdlib>

namespace Tesmi {

WinServices::WinServices() : mInstance(GetModuleHandleA(nullptr)) {}

void WinServices::Startup() { timeBeginPeriod(1); }

void WinServices::Shutdown() { timeEndPeriod(1); }

// Dividing by 1000.0 keeps the fraction: 1500 milliseconds give 1.5 seconds.
double WinServices::GetTime() { return timeGetTime() / 1000.0; }

int WinServices::GetScreenWidth() {
    int width, height;
    Platform::GetDesktopSize(width, height);
    return width;
}

int WinServices::GetScreenHeight() {
    int width, height;
    Platform::GetDesktopSize(width, height);
    return height;
}

std::wstring WinServices::GetClipboardText() {
    std::wstring text;
    Platform::GetClipboardUnicodeText(text);
    return text;
}

void WinServices::SetClipboardText(const std::string& text) {
    Platform::SetClipboardUnicodeText(StringToWString(text));
}

// A negative value cast to DWORD would become a huge wait, and -1 would mean forever, so it is
// raised to 0.
void WinServices::Sleep(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0)); }

void WinServices::ShowMessage(const std::string& text) {
    // With mWindow as owner, the main window is disabled while the box is open.
    MessageBoxA(mWindow, text.c_str(), "2D Game Message", MB_OK);
}

void WinServices::IgnoreText(const std::string&) {}

void* WinServices::Allocate(std::size_t size) { return std::malloc(size); }

int WinServices::GetZero() { return 0; }

}  // namespace Tesmi
