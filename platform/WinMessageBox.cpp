#include "platform/WinMessageBox.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <new>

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

// SDL shows a box from a child process it forks (and waits for it, through
// any signal). A child forked while a box is shown is that box's process: it
// ends with the thread that shows the box, so no box outlives the program,
// and it writes its id where a stop signal's handler in the program can read
// it, in a page both share.
struct BoxProcess {
    std::atomic<pid_t> child{0};
    std::atomic<int> stopped{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read from a signal handler");

std::atomic<bool> gShowingBox{false};
// A stop signal came: no box shows any more.
volatile std::sig_atomic_t gStopped = 0;
std::atomic<pid_t> gShowingParent{0};
std::atomic<BoxProcess*> gBoxProcess{nullptr};

BoxProcess* SharedBoxProcess() {
    static BoxProcess* const shared = [] {
        void* page = mmap(nullptr, sizeof(BoxProcess), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return page == MAP_FAILED ? nullptr : new (page) BoxProcess;
    }();
    return shared;
}

// In every forked child, before it returns from the fork: plain system calls only.
void OnForkedChild() {
    if (!gShowingBox.load()) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gShowingParent.load()) _exit(1);  // the program ended before the line above
    BoxProcess* box = gBoxProcess.load();
    if (!box) return;
    box->child.store(getpid());
    if (box->stopped.load()) _exit(1);
}

bool ShowWithSdl(UINT type, const std::string& title, const std::string& text) {
    const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) == 0;
}

std::mutex gShowMutex;
Platform::BoxShow gShow = ShowWithSdl;

// True when the box was shown and closed by its button.
bool ShowBox(UINT type, const std::string& title, const std::string& text) {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, OnForkedChild); });
    Platform::BoxShow show;
    {
        std::lock_guard<std::mutex> lock(gShowMutex);
        show = gShow;
    }
    // One box at a time: it owns the shared record.
    static std::mutex one;
    std::lock_guard<std::mutex> lock(one);
    BoxProcess* box = SharedBoxProcess();
    if (gStopped || (box && box->stopped.load())) return false;
    if (box) box->child.store(0);
    gBoxProcess.store(box);
    gShowingParent.store(getpid());
    gShowingBox.store(true);
    const bool shown = show(type, title, text);
    gShowingBox.store(false);
    if (box) box->child.store(0);
    return shown && !(box && box->stopped.load());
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

    const std::string wrapped = Platform::WrapMessageText(body, Platform::MessageColumnsFor(ScreenWidth()));
    if (!ShowBox(type, title, wrapped)) std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}

namespace Platform {

void CloseMessageBoxesForStop() {
    gStopped = 1;
    BoxProcess* box = gBoxProcess.load();
    if (!box) return;
    box->stopped.store(1);
    const pid_t child = box->child.load();
    if (child > 0) kill(child, SIGKILL);
}

BoxShow SetBoxShow(BoxShow show) {
    std::lock_guard<std::mutex> lock(gShowMutex);
    BoxShow previous = std::move(gShow);
    gShow = show ? std::move(show) : BoxShow(ShowWithSdl);
    return previous;
}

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
