/*
 * Finds the per-user data folder from the environment or the user database and serves it through
 * SHGetFolderPathA. The same function is exported under two library names. Relative paths from
 * either source are passed over.
 */
#include "platform/ShellFolder.h"

#include "platform/WinLibrary.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return {};
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// Empty when no folder is known; never the file-system root.
std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        std::string folder = WithoutTrailingSlashes(xdg);
        // A value of only slashes is empty by now and falls through to the home folder.
        if (!folder.empty()) return folder;
    }
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return WithoutTrailingSlashes(home) + "/.local/share";
}

const Platform::LibraryExport kShell32Export(
    "shell32.dll", "SHGetFolderPathA", reinterpret_cast<FARPROC>(&SHGetFolderPathA));
const Platform::LibraryExport kShFolderExport(
    "shfolder.dll", "SHGetFolderPathA", reinterpret_cast<FARPROC>(&SHGetFolderPathA));

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path || folder != CSIDL_APPDATA) return E_INVALIDARG;
    path[0] = '\0';
    std::string found = UserDataFolder();
    // At most 259 characters fit, since the terminator needs the last byte; on failure path
    // already holds an empty string.
    if (found.empty() || found.size() >= static_cast<size_t>(MAX_PATH)) return E_FAIL;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return S_OK;
}
