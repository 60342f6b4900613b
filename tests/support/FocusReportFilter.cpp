#include "support/FocusReportFilter.h"

#include <SDL.h>

namespace TestSupport {
namespace {

int HoldBackFocusAndSizeReports(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

FocusReportFilter::FocusReportFilter() { SDL_SetEventFilter(&HoldBackFocusAndSizeReports, nullptr); }

FocusReportFilter::~FocusReportFilter() { SDL_SetEventFilter(nullptr, nullptr); }

}  // namespace TestSupport
