#pragma once
// Run-time library loading in the shape of the Windows calls. There are no
// real libraries: stand-ins register the functions they export under a
// library file name, and LoadLibraryA finds a library when any function is
// registered under its name (compared without regard to letter case).
#include "platform/WinTypes.h"

#include <string>

using HMODULE = HINSTANCE;
using FARPROC = void (*)();

HMODULE LoadLibraryA(LPCSTR fileName);
// nullptr when the library has no function of that name.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// The program's own module for nullptr; other names are not known.
HMODULE GetModuleHandleA(LPCSTR moduleName);

namespace Platform {

// Registers a function under a library for as long as the object lives.
// Stand-ins declare one per export at namespace scope; tests may add their own.
class LibraryExport {
public:
    LibraryExport(std::string library, std::string function, FARPROC proc);
    ~LibraryExport();
    LibraryExport(const LibraryExport&) = delete;
    LibraryExport& operator=(const LibraryExport&) = delete;

    const std::string& Library() const { return mLibrary; }
    const std::string& Function() const { return mFunction; }
    FARPROC Proc() const { return mProc; }

private:
    std::string mLibrary;
    std::string mFunction;
    FARPROC mProc;
};

}  // namespace Platform
