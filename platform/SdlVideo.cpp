#include "platform/SdlVideo.h"

#include <SDL.h>
#include <mutex>

namespace Platform {

bool EnsureSdlVideo() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace Platform
