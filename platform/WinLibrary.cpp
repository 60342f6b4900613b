/*
 * Keeps one mutex-guarded registry of exported functions and of the libraries loaded from it.
 * LibraryExport objects add and remove themselves; LoadLibraryA checks that some export carries
 * the requested name and hands out the address of a counted entry as the module handle.
 * GetProcAddress and FreeLibrary look that handle up again before using it, so one that is no
 * longer loaded fails instead of being dereferenced.
 */
#include "platform/WinLibrary.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A loaded library: its name and how many loads are not yet freed.
struct LoadedLibrary {
    std::string name;
    int references = 0;
};

struct Registry {
    std::mutex mutex;
    std::vector<const Platform::LibraryExport*> exports;
    std::list<LoadedLibrary> loaded;  // stable addresses serve as module handles

    bool Offers(const std::string& library) const {
        return std::any_of(exports.begin(), exports.end(),
                           [&](const auto* e) { return EqualNoCase(e->Library(), library); });
    }
    // Compares addresses without reading through the handle. The caller must hold the mutex for as
    // long as it uses the returned pointer.
    LoadedLibrary* Find(HMODULE module) {
        for (auto& library : loaded)
            if (reinterpret_cast<HMODULE>(&library) == module) return &library;
        return nullptr;
    }
};

// Function-local so that exports registered during static initialisation find it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Any non-null value distinct from library handles names the program itself.
int gProgramModule;

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (!registry.Offers(fileName)) return nullptr;
    auto it = std::find_if(registry.loaded.begin(), registry.loaded.end(),
                           [&](const LoadedLibrary& l) { return EqualNoCase(l.name, fileName); });
    // A repeated load finds the existing entry, so "A.dll" and then "a.DLL" give the same handle
    // with a count of 2.
    if (it == registry.loaded.end()) it = registry.loaded.insert(it, LoadedLibrary{fileName, 0});
    ++it->references;
    return reinterpret_cast<HMODULE>(&*it);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!procName) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    LoadedLibrary* library = registry.Find(module);
    if (!library) return nullptr;
    // Library names ignore letter case but function names must match exactly; with duplicates, the
    // export registered first wins.
    for (const auto* e : registry.exports)
        if (EqualNoCase(e->Library(), library->name) && e->Function() == procName) return e->Proc();
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    LoadedLibrary* library = registry.Find(module);
    if (!library) return FALSE;
    // The entry goes away with its last reference, and its handle stops being valid; the exports
    // stay registered, so the library can be loaded again.
    if (--library->references == 0)
        registry.loaded.remove_if([&](const LoadedLibrary& l) { return &l == library; });
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(&gProgramModule);
}

namespace Platform {

LibraryExport::LibraryExport(std::string library, std::string function, FARPROC proc)
    : mLibrary(std::move(library)), mFunction(std::move(function)), mProc(proc) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.exports.push_back(this);
}

// A static export can still reach the registry here: the registry was completed inside an export's
// constructor, so it is destroyed after that export.
LibraryExport::~LibraryExport() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.exports.erase(std::remove(registry.exports.begin(), registry.exports.end(), this),
                           registry.exports.end());
}

}  // namespace Platform
