#pragma once
// State shared by the window and message stand-ins (not for engine code).
#include "platform/WinWindow.h"

#include <cstdint>
#include <vector>

struct HWND__ {
    SDL_Window* sdl = nullptr;
    std::uint32_t sdlId = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT normal{};  // client rectangle while shown normally
    // The frame a window manager put around the client, as last seen while
    // the window was framed (0 without a manager or before it was shown).
    int frameLeft = 0;
    int frameTop = 0;
    // A framed window placed before its frame was known, and where its
    // client was to stand.
    bool placedBlind = false;
    POINT wanted{};
};

namespace Platform {

// Every live top-level window, oldest first.
const std::vector<HWND>& AllWindows();
// The window of an SDL window id; null when there is none.
HWND WindowFromSdlId(std::uint32_t id);
// Records the normal rectangle after SDL reported a move or resize.
void RememberNormalRect(HWND window);
// Notes the frame of a framed window once SDL knows it.
void LearnFrame(HWND window);
// Follows SDL's keyboard focus: the window becomes or stops being the
// foreground one; false when that was the case already.
bool NoteFocus(HWND window, bool gained);
// Called when a window goes away, so its timers and queued messages go too.
void ForgetWindowMessages(HWND window);
// The virtual-key code key messages carry for a key of SDL's; 0 for a key
// they leave out.
UINT VirtualKeyOf(std::int32_t sdlKey);
// Sends a broadcast of a registered message to the process that owns its name.
void SendToNameOwner(UINT message, WPARAM wParam, LPARAM lParam);
// The instance notifications received since the last call, as messages for
// every window; called when the queue is refilled.
void CollectInstanceNotifications(std::vector<MSG>& out);

}  // namespace Platform
