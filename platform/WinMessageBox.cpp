#include "platform/WinMessageBox.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// The widest glyph of the box's font, and the box's frame and padding.
constexpr int kWidestGlyph = 12;
constexpr int kBoxMargin = 80;
constexpr std::size_t kMinColumns = 20;
constexpr std::size_t kMaxColumns = 100;
// Until video is started the screen's width is not known; no smaller screen is supported.
constexpr int kAssumedScreenWidth = 1024;

std::mutex gHandlerMutex;
Platform::MessageBoxHandler gHandler;

Platform::MessageBoxHandler CurrentHandler() {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    return gHandler;
}

int ScreenWidth() {
    SDL_Rect bounds;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0) return bounds.w;
    return kAssumedScreenWidth;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the first line of `line` ends, for a line longer than `columns`;
// `skip` is set when the break is a space that is dropped.
std::size_t BreakAt(const std::string& line, std::size_t columns, bool& skip) {
    const std::size_t space = line.rfind(' ', columns);
    if (space != std::string::npos && space > 0) {
        skip = true;
        return space;
    }
    skip = false;
    const std::size_t separator = line.find_last_of("/\\", columns - 1);
    if (separator != std::string::npos && separator + 1 < line.size()) return separator + 1;
    std::size_t at = columns;
    while (at > 1 && IsContinuationByte(line[at])) --at;
    return at;
}

void AppendWrapped(std::string line, std::size_t columns, std::string& out) {
    while (line.size() > columns) {
        bool skip = false;
        const std::size_t at = BreakAt(line, columns, skip);
        const std::size_t kept = skip ? line.find_last_not_of(' ', at) : at - 1;
        out.append(line, 0, kept == std::string::npos ? 0 : kept + 1);
        out += '\n';
        std::size_t rest = at;
        if (skip) rest = std::min(line.find_first_not_of(' ', at), line.size());
        line.erase(0, rest);
    }
    out += line;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    if (auto handler = CurrentHandler()) return handler(owner, body, title, type);

    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const std::string wrapped = Platform::WrapMessageText(body, Platform::MessageColumnsFor(ScreenWidth()));
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), wrapped.c_str(), nullptr) != 0)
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

std::string WrapMessageText(const std::string& text, std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        AppendWrapped(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns,
                      out);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::size_t MessageColumnsFor(int screenWidth) {
    const int columns = (screenWidth - kBoxMargin) / kWidestGlyph;
    return std::clamp<std::size_t>(columns > 0 ? static_cast<std::size_t>(columns) : 0, kMinColumns, kMaxColumns);
}

}  // namespace Platform
