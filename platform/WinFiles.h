#pragma once
// File and folder calls of the Windows C runtime and kernel, over POSIX.
// Paths may use "\" or "/" as separators; "\" is turned into "/". Folders
// are created private to the user (mode 0700).
#include "platform/WinLibrary.h"

#include <cstdio>
#include <string>

using errno_t = int;

int _chdir(const char* path);  // 0 on success, -1 on failure
int _mkdir(const char* path);  // 0 when created, -1 otherwise (also when it exists)
// The working folder into `buffer` of `size` bytes; with a null buffer a
// block of the needed size is allocated with malloc. nullptr when it does
// not fit (errno ERANGE) or cannot be read.
char* _getcwd(char* buffer, int size);
errno_t fopen_s(FILE** file, const char* path, const char* mode);

// The working folder and its length; when the buffer is too small nothing is
// written and the size needed, with the terminating zero, is returned.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);
// The running program's file path (for the program's own module only). A
// path that does not fit is cut to size - 1 characters and size is returned.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

namespace Platform {
// A path with every "\" turned into "/".
std::string NativePath(const char* path);
}  // namespace Platform
