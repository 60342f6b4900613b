// The thread's message queue: SDL events turned into window messages, window
// timers, and dispatch to window procedures.
#include "platform/WinKeys.h"
#include "platform/d3d9/D3D9.h"
#include "platform/WinTime.h"
#include "platform/WinWindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace {

// A repeating timer; due is a timeGetTime value in milliseconds that may wrap past zero, so it
// must be compared by signed difference.
struct Timer {
    HWND window;
    UINT_PTR id;
    DWORD period;
    DWORD due;
};

// Messages wait here in order, the next one at the front. Neither the queue nor the timer list has
// a lock, so the functions that touch them must run on one thread.
std::deque<MSG> gQueue;
std::vector<Timer> gTimers;

// Stamps the message with the time it is queued, not the time SDL recorded for the event; the
// cursor point is left at 0,0.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, timeGetTime(), POINT{0, 0}};
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    gQueue.push_back(MakeMessage(window, message, wParam, lParam));
}

}  // namespace

namespace Platform {

// Returns 0 for a key with no mapping, which PostKey takes as a reason to drop the event. Letters
// map to their capitals whatever the Shift state: SDLK_c gives 'A' + 2 = 0x43.
UINT VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 has its own case below. Keypad 3
    // gives 0x60 + 1 + 2 = 0x63.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

}  // namespace Platform

namespace {

// Key messages are "system" ones while Alt is held, and for F10 and Alt itself.
void PostKey(HWND window, const SDL_KeyboardEvent& key) {
    UINT vk = Platform::VirtualKeyOf(key.keysym.sym);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    // The release of Alt itself may arrive with the modifier already cleared, so the key code is
    // tested as well.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    const bool system = alt || vk == VK_F10;
    // Bits 0 to 15 hold a repeat count of 1 and bits 16 to 23 the low byte of SDL's scan code,
    // which is not the PC keyboard's numbering.
    LPARAM lParam = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
    // Bit 29 tells that Alt is held. F10 alone sends a system message without this bit, and
    // DefWindowProcW checks the bit for Alt+F4.
    if (alt) lParam |= LPARAM{1} << 29;
    // Bit 30 means the key was already down before this message, which holds for auto-repeat and
    // for a release; bit 31 below marks the release.
    if (!down || key.repeat) lParam |= LPARAM{1} << 30;
    if (!down) lParam |= LPARAM{1} << 31;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(window, message, vk, lParam);
}

// Typed text as UTF-16 units. Text typed with Ctrl or Alt held is left to
// TranslateMessage, which makes the control and system characters.
void PostText(HWND window, const char* utf8) {
    if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p;
        // The lead byte gives the number of continuation bytes, and the next line strips its
        // length bits. For E2 82 AC, extra is 2 and c starts as 2, then becomes 0x82 and finally
        // 0x20AC.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
        ++p;
        // Stops at the first byte that is not a continuation, including the terminating zero, so a
        // sequence cut short cannot carry the pointer past the end of the text.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
        // Code points above 0xFFFF take two messages, high surrogate first. U+1F600 leaves 0xF600
        // after the subtraction, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            Post(window, WM_CHAR, 0xD800 + (c >> 10), 1);
            Post(window, WM_CHAR, 0xDC00 + (c & 0x3FF), 1);
        } else {
            Post(window, WM_CHAR, c, 1);
        }
    }
}

// Buttons come from the caller's SDL mask, while Shift and Ctrl are read from SDL's current state.
WPARAM MouseKeyFlags(Uint32 buttons) {
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

// Posts left, right and middle buttons; events of further buttons are dropped.
void PostMouseButton(HWND window, const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    UINT message = 0;
    switch (button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
    }
    Post(window, message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)), MAKELPARAM(button.x, button.y));
}

void PostWheel(HWND window, const SDL_MouseWheelEvent& wheel) {
    int delta = wheel.y * WHEEL_DELTA;
    // SDL reports reversed values for a flipped wheel; negating them restores the usual sign,
    // positive for a turn away from the user.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
    int x, y, left, top;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowPosition(window->sdl, &left, &top);
    // The delta is cut to 16 bits before the shift so that a negative one does not spread its sign
    // over the higher bits: -120 becomes 0xFF88 in the high word.
    WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) | MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr));
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here, so the
    // window's position is added to the pointer's position within it.
    Post(window, WM_MOUSEWHEEL, wParam, MAKELPARAM(left + x, top + y));
}

void PostWindowEvent(HWND window, const SDL_WindowEvent& event) {
    int width, height;
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            Platform::LearnFrame(window);
            Platform::RememberNormalRect(window);
            Post(window, WM_MOVE, 0, MAKELPARAM(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            D3D9Stand::NoteWindowPictureLost();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            D3D9Stand::NoteWindowPictureLost();
            Platform::RememberNormalRect(window);
            // The size is asked from SDL because a restored event, which shares this case, carries
            // no size in its data.
            SDL_GetWindowSize(window->sdl, &width, &height);
            Post(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            D3D9Stand::NoteWindowPictureLost();
            SDL_GetWindowSize(window->sdl, &width, &height);
            Post(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(width, height));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool gained = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // NoteFocus decides whether the change is worth a message; a focus event for which it
            // returns false posts nothing.
            if (Platform::NoteFocus(window, gained)) Post(window, WM_ACTIVATEAPP, gained ? 1 : 0, 0);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            // Posts a request rather than destroying the window, so its procedure may refuse;
            // DefWindowProcW is what turns WM_CLOSE into destruction.
            Post(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            Post(window, WM_DISPLAYCHANGE, 0, 0);
            break;
        default:
            break;
    }
}

HWND EventWindow(Uint32 windowId) {
    HWND window = Platform::WindowFromSdlId(windowId);
    return window;
}

// Events whose window id has no known window are dropped, since a null result from EventWindow
// fails each test below. SDL_QUIT has no window and goes to all of them.
void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (HWND window = EventWindow(event.window.windowID)) PostWindowEvent(window, event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (HWND window = EventWindow(event.key.windowID)) PostKey(window, event.key);
            break;
        case SDL_TEXTINPUT:
            if (HWND window = EventWindow(event.text.windowID)) PostText(window, event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (HWND window = EventWindow(event.motion.windowID))
                Post(window, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state), MAKELPARAM(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWND window = EventWindow(event.button.windowID)) PostMouseButton(window, event.button);
            break;
        case SDL_MOUSEWHEEL:
            if (HWND window = EventWindow(event.wheel.windowID)) PostWheel(window, event.wheel);
            break;
        case SDL_QUIT:
            // A request from outside (a signal, the session ending) closes
            // every window as a click on its close box would.
            for (HWND window : Platform::AllWindows()) Post(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void PostDueTimers() {
    const DWORD now = timeGetTime();
    for (Timer& timer : gTimers) {
        // The signed difference stays right when the clock wraps: with now 0xFFFFFFF0 and due 0x10
        // it is -32, not yet due. This holds for periods below 2^31 ms.
        if (static_cast<std::int32_t>(now - timer.due) < 0) continue;
        Post(timer.window, WM_TIMER, timer.id, 0);
        // Counts from now rather than from the old due time, so missed ticks do not pile up. A 100
        // ms timer due at 1000 and checked at 1350 posts once and is next due at 1450.
        timer.due = now + timer.period;
    }
}

// Gathers new work in a fixed order: SDL events, then messages from other processes, then timers,
// so input is handled ahead of ticks. Without SDL video the last two still run.
void Refill() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) TranslateSdlEvent(event);
    }
    std::vector<MSG> notifications;
    Platform::CollectInstanceNotifications(notifications);
    gQueue.insert(gQueue.end(), notifications.begin(), notifications.end());
    PostDueTimers();
}

// A null window accepts messages of any window, and a 0,0 range accepts any message; otherwise
// both ends of the range are included.
bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    if (window && message.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message.message >= filterMin && message.message <= filterMax;
}

}  // namespace

namespace Platform {

// Clears both lists for a window that is going away: leftover timers would go on posting WM_TIMER
// to it, and leftover messages would still name its handle.
void ForgetWindowMessages(HWND window) {
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(), [&](const MSG& m) { return m.hwnd == window; }),
                 gQueue.end());
    gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.window == window; }),
                  gTimers.end());
}

}  // namespace Platform

// Setting a timer that exists restarts it with the new period, because the old one is removed
// first. The callback argument is ignored; ticks arrive as WM_TIMER messages, the first after
// elapseMs.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC) {
    KillTimer(window, id);
    gTimers.push_back(Timer{window, id, elapseMs, timeGetTime() + elapseMs});
    return id;
}

// Removes the timer but not a WM_TIMER it has already queued, so a last tick may still arrive
// afterwards.
BOOL KillTimer(HWND window, UINT_PTR id) {
    auto it = std::remove_if(gTimers.begin(), gTimers.end(),
                             [&](const Timer& t) { return t.window == window && t.id == id; });
    BOOL found = it != gTimers.end() ? TRUE : FALSE;
    gTimers.erase(it, gTimers.end());
    return found;
}

// Returns at once whether or not a message is found. The queue is refilled when it has run empty,
// so a timer adds at most one tick per refill and cannot flood a slow reader.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    if (gQueue.empty()) Refill();
    auto it = std::find_if(gQueue.begin(), gQueue.end(),
                           [&](const MSG& m) { return Matches(m, window, filterMin, filterMax); });
    if (it == gQueue.end()) return FALSE;
    // Copied before the erase below, which invalidates the iterator. Without PM_REMOVE the message
    // stays queued and the next matching call finds it again.
    if (message) *message = *it;
    if (removeMessage & PM_REMOVE) gQueue.erase(it);
    return TRUE;
}

// Makes the characters that PostText does not deliver: the control keys, Ctrl+letter and
// Alt+letter. Modifiers are read from SDL's current state, not from the message.
BOOL TranslateMessage(const MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    const UINT vk = static_cast<UINT>(message->wParam);
    const SDL_Keymod mod = SDL_GetModState();
    WPARAM character = 0;
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
        character = vk;
    } else if (vk >= 'A' && vk <= 'Z') {
        if (message->message == WM_SYSKEYDOWN) {
            character = (mod & KMOD_SHIFT) ? vk : vk - 'A' + 'a';
        } else if (mod & KMOD_CTRL) {
            // Ctrl+A to Ctrl+Z become control codes 1 to 26; Ctrl+C gives 'C' - 'A' + 1 = 3.
            character = vk - 'A' + 1;
        }
    }
    // Plain letters end here, because their WM_CHAR comes from SDL's text input; making one here
    // too would type them twice.
    if (character == 0) return FALSE;
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Goes to the front so that the character is handled right after its key press, ahead of input
    // already waiting.
    gQueue.push_front(MakeMessage(message->hwnd, charMessage, character, message->lParam));
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    // The window may have been destroyed since the message was copied from the queue, so it is
    // checked before its procedure is read.
    if (!message || !IsWindow(message->hwnd)) return 0;
    return message->hwnd->proc(message->hwnd, message->message, message->wParam, message->lParam);
}

// Calls the window procedure directly and returns its result, ahead of whatever is still queued;
// the procedure may be re-entered when it sends to its own window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    return window->proc(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (HWND target : Platform::AllWindows()) Post(target, message, wParam, lParam);
        // Reaches the process that owns the message's name. SendToNameOwner skips names owned by
        // this process, so the windows posted to above do not get the message twice.
        Platform::SendToNameOwner(message, wParam, lParam);
        return TRUE;
    }
    // A null window is accepted: the message is queued without a target, and PeekMessageW finds it
    // when called with a null window.
    if (window && !IsWindow(window)) return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

// Alt+F4 passes through WM_SYSCOMMAND and WM_CLOSE to DestroyWindow. Each step is sent back to the
// window's own procedure, which can stop the chain by handling that message itself.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the window to close.
            if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29))) SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // Windows keeps the low four bits of a system command for its own use, so they are
            // masked off before comparing.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) SDL_EnableScreenSaver();
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_QUERYOPEN:
            // A non-zero answer lets a minimized window open; for WM_ERASEBKGND below it says the
            // background needs no further erasing.
            return TRUE;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}
