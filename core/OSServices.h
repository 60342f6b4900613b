#pragma once
// The registry's operating-system services: clock, desktop size, clipboard,
// message box, sleeping and the timer resolution.
#include <cstddef>
#include <string>

namespace Tesmi {

class OSServices {
public:
    virtual ~OSServices() = default;

    // Raise the system timer resolution to 1 ms, and undo it.
    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
    // Seconds since system start, in steps of 0.001 s.
    virtual double GetTime() = 0;
    // Size of the primary desktop in pixels.
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    // The clipboard's text; empty when there is none.
    virtual std::wstring GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Modal message box with the text and a single OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void IgnoreText(const std::string& text) = 0;
    // Raw memory of `size` bytes from the general allocator (release with free).
    virtual void* Allocate(std::size_t size) = 0;
    virtual int GetZero() = 0;
};

}  // namespace Tesmi
