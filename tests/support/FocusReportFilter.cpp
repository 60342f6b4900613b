/*
 * Installs an SDL event filter for the lifetime of one object; SDL passes it each event, including
 * those from SDL_PushEvent, before queueing it.
 */
#include "support/FocusReportFilter.h"

#include <SDL.h>

namespace TestSupport {
namespace {

bool IsFocusOrSizeReport(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

bool IsServerPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: return event.motion.which != kScriptedMouseId;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.which != kScriptedMouseId;
        case SDL_MOUSEWHEEL: return event.wheel.which != kScriptedMouseId;
        // Crossing events carry no mouse id, so enter and leave count as the server's even when a
        // script pushes them.
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE;
        default: return false;
    }
}

// Returning 0 makes SDL drop the event, 1 lets it into the queue. A pushed motion with id 0x5C
// passes; one with id 0 is dropped if the flag is set.
int HoldBackReports(void* scriptedPointerOnly, SDL_Event* event) {
    if (IsFocusOrSizeReport(*event)) return 0;
    if (*static_cast<bool*>(scriptedPointerOnly) && IsServerPointerEvent(*event)) return 0;
    return 1;
}

}  // namespace

FocusReportFilter::FocusReportFilter(bool scriptedPointerOnly) : mScriptedPointerOnly(scriptedPointerOnly) {
    // SDL keeps this member's address, so the object must stay in place until its destructor runs.
    SDL_SetEventFilter(&HoldBackReports, &mScriptedPointerOnly);
}

// Clears the filter without restoring an earlier one, so filters must not overlap.
FocusReportFilter::~FocusReportFilter() { SDL_SetEventFilter(nullptr, nullptr); }

}  // namespace TestSupport
