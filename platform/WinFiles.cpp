/*
 * Maps Windows-shaped file and folder calls onto POSIX ones. Paths from callers go through
 * NativePath, which turns backslashes into slashes. The two working-folder queries share
 * WorkingFolder but report a buffer that is too small differently.
 */
#include "platform/WinFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace Platform

namespace {

// The working folder at any length; empty when it cannot be read.
std::string WorkingFolder() {
    std::string buffer(256, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE means only that the buffer is too small, so it doubles from 256 to 512 and on;
        // other errors end the search.
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

}  // namespace

int _chdir(const char* path) { return chdir(Platform::NativePath(path).c_str()) == 0 ? 0 : -1; }

int _mkdir(const char* path) {
    // Mode 0700 gives access to the owner alone.
    return mkdir(Platform::NativePath(path).c_str(), 0700) == 0 ? 0 : -1;
}

char* _getcwd(char* buffer, int size) {
    std::string folder = WorkingFolder();
    if (folder.empty()) return nullptr;
    if (!buffer) {
        // With no buffer given, size is only a minimum, and the caller must free the result.
        size_t bytes = std::max(folder.size() + 1, static_cast<size_t>(std::max(size, 0)));
        buffer = static_cast<char*>(std::malloc(bytes));
        if (!buffer) return nullptr;
    } else if (size <= 0 || folder.size() + 1 > static_cast<size_t>(size)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return buffer;
}

errno_t fopen_s(FILE** file, const char* path, const char* mode) {
    if (!file) return EINVAL;
    *file = nullptr;
    if (!path || !mode) return EINVAL;
    *file = std::fopen(Platform::NativePath(path).c_str(), mode);
    return *file ? 0 : errno;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    std::string folder = WorkingFolder();
    if (folder.empty()) return 0;
    // For "/home" a short buffer yields 6, the size needed with its terminator, while success
    // yields 5, the length without it.
    if (!buffer || folder.size() + 1 > bufferLength) return static_cast<DWORD>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

BOOL SetCurrentDirectoryA(LPCSTR path) { return _chdir(path) == 0; }

BOOL DeleteFileA(LPCSTR path) { return unlink(Platform::NativePath(path).c_str()) == 0; }

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module && module != GetModuleHandleA(nullptr)) return 0;
    if (!fileName || size == 0) return 0;
    std::string path(4096, '\0');
    ssize_t length;
    // readlink cuts long paths silently, so a completely filled buffer may be incomplete and is
    // retried at twice the size.
    while ((length = readlink("/proc/self/exe", path.data(), path.size())) ==
           static_cast<ssize_t>(path.size()))
        path.resize(path.size() * 2);
    if (length <= 0) return 0;
    DWORD copied = std::min(static_cast<DWORD>(length), size - 1);
    std::memcpy(fileName, path.data(), copied);
    fileName[copied] = '\0';
    // A result equal to size tells the caller the path was cut: 10 characters into size 10 store 9
    // and return 10.
    return static_cast<DWORD>(length) < size ? copied : size;
}
