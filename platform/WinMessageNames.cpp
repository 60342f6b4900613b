// Registered window messages. The first process to register a name owns it
// through an abstract-namespace datagram socket named after it, which no
// child process keeps (closed on exec, and at once in a child forked without
// one, such as a message box's), so the name is free again as soon as its
// owner is gone; a later process learns that the name exists
// (ERROR_ALREADY_EXISTS) and its
// broadcasts of the message are sent over that socket to the owner, whose
// queue hands them to every window. Names are the user's and the display's
// own, as window messages reach only the windows of one desktop: another
// user, or the same user on another display, registers the name afresh.
#include "platform/WinError.h"
#include "platform/WinWindowInternal.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>

namespace {

struct RegisteredName {
    UINT id = 0;
    sockaddr_un address{};
    socklen_t addressLength = 0;
    int ownerSocket = -1;  // open while this process owns the name
};

std::map<std::wstring, RegisteredName>& Names() {
    static std::map<std::wstring, RegisteredName> names;
    return names;
}

struct Notification {
    std::uint64_t wParam;
    std::int64_t lParam;
};

// The display the windows are shown on; empty without one.
std::string DisplayName() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return std::string();
}

void MakeAddress(const std::wstring& name, RegisteredName& entry) {
    std::string path = "Tesmi.Message." + std::to_string(getuid()) + "." + DisplayName() + ".";
    for (wchar_t c : name) path += (c > 0 && c < 0x80 && c != '/') ? static_cast<char>(c) : '_';
    entry.address.sun_family = AF_UNIX;
    const size_t length = std::min(path.size(), sizeof(entry.address.sun_path) - 1);
    // A leading zero byte puts the name in the abstract namespace.
    std::memcpy(entry.address.sun_path + 1, path.data(), length);
    entry.addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// The sockets of the names this process owns, each stored as its number + 1
// (0: a free place), for a forked child to close without touching the map.
constexpr int kMaxOwnedNames = 64;
std::atomic<int> gOwnedSockets[kMaxOwnedNames];

// In a forked child, before it returns from the fork: plain system calls only.
void CloseOwnedNamesInChild() {
    for (std::atomic<int>& slot : gOwnedSockets) {
        const int stored = slot.exchange(0);
        if (stored > 0) close(stored - 1);
    }
}

bool RememberOwnedSocket(int fd) {
    static const int registered = pthread_atfork(nullptr, nullptr, CloseOwnedNamesInChild);
    if (registered != 0) return false;
    for (std::atomic<int>& slot : gOwnedSockets) {
        int expected = 0;
        if (slot.compare_exchange_strong(expected, fd + 1)) return true;
    }
    return false;
}

bool ClaimName(RegisteredName& entry) {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&entry.address), entry.addressLength) != 0) {
        close(fd);
        return false;
    }
    RememberOwnedSocket(fd);
    entry.ownerSocket = fd;
    return true;
}

}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) return 0;
    auto& names = Names();
    auto found = names.find(name);
    if (found != names.end()) {
        SetLastError(ERROR_SUCCESS);
        return found->second.id;
    }
    RegisteredName& entry = names[name];
    entry.id = static_cast<UINT>(0xC000 + names.size() - 1);
    MakeAddress(name, entry);
    SetLastError(ClaimName(entry) ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return entry.id;
}

namespace Platform {

void SendToNameOwner(UINT message, WPARAM wParam, LPARAM lParam) {
    for (auto& [name, entry] : Names()) {
        if (entry.id != message || entry.ownerSocket >= 0) continue;
        int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        Notification note{wParam, lParam};
        sendto(fd, &note, sizeof note, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&entry.address),
               entry.addressLength);
        close(fd);
    }
}

void CollectInstanceNotifications(std::vector<MSG>& out) {
    for (auto& [name, entry] : Names()) {
        if (entry.ownerSocket < 0) continue;
        Notification note;
        while (recv(entry.ownerSocket, &note, sizeof note, 0) == static_cast<ssize_t>(sizeof note)) {
            for (HWND window : AllWindows()) {
                out.push_back(MSG{window, entry.id, static_cast<WPARAM>(note.wParam),
                                  static_cast<LPARAM>(note.lParam), 0, POINT{0, 0}});
            }
        }
    }
}

}  // namespace Platform
