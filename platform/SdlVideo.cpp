#include "platform/SdlVideo.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform {

namespace {

// Without a display SDL falls back to drivers that show nothing; a game
// window nobody can see is a failure unless the driver was asked for.
bool IsInvisibleFallback(const char* driver) {
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return !requested || !*requested;
}

}  // namespace

bool EnsureSdlVideo() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // A display that is not there now will not come; asking again only
    // repeats the driver's complaints.
    static bool refused = false;
    if (refused) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        refused = true;
        return false;
    }
    if (IsInvisibleFallback(SDL_GetCurrentVideoDriver())) {
        refused = true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fprintf(stderr, "No display to open a window on (set DISPLAY, or SDL_VIDEODRIVER to pick a driver).\n");
        return false;
    }
    return true;
}

}  // namespace Platform
