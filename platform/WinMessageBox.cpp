#include "platform/WinMessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <mutex>

namespace {

std::mutex gHandlerMutex;
Platform::MessageBoxHandler gHandler;

Platform::MessageBoxHandler CurrentHandler() {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    return gHandler;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    if (auto handler = CurrentHandler()) return handler(owner, body, title, type);

    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}

namespace Platform {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    MessageBoxHandler previous = std::move(gHandler);
    gHandler = std::move(handler);
    return previous;
}

}  // namespace Platform
