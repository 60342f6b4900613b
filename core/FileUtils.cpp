/*
 * Gives the rest of the program plain calls for files, folders, the working directory and
 * sleeping, turning platform results into simple values. The program's name and folder are both
 * cut from one full-path query, and that folder also stands in when the application-data folder
 * cannot be found. Two pieces of process-wide state live here: the data folder, held without a
 * lock, and the list of files kept aside, where every access takes a mutex.
 */
#include "core/FileUtils.h"

#include "core/PathUtils.h"
#include "platform/WinFiles.h"
#include "platform/WinTime.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace Tesmi {

namespace {

// Never destroyed: the registry saves settings from its own static
// destructor, which may run after this one's would have on exit().
std::string& DataFolder() {
    static std::string* folder = new std::string;
    return *folder;
}

// The program's full file path, growing the buffer until it fits.
std::string ProgramFilePath() {
    std::vector<char> buffer(MAX_PATH);
    while (true) {
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A length equal to the buffer's size means the path was cut short, so the buffer doubles
        // and the query runs again.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

void SetTimerResolution() { timeBeginPeriod(1); }

void ResetTimerResolution() { timeEndPeriod(1); }

// Negative times become 0 first, because -1 cast to DWORD would be its largest value and a huge
// wait.
void SleepMs(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0)); }

int ChangeDir(const std::string& path) { return _chdir(path.c_str()); }

int GetCurrentDir(int bufferLength, char* buffer) {
    // Without room for even a terminator the buffer is left untouched.
    if (!buffer || bufferLength <= 0) return 0;
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(bufferLength), buffer);
    // A result of bufferLength or more is the size needed: nothing was written.
    if (length == 0 || length >= static_cast<DWORD>(bufferLength)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(length);
}

bool SetCurrentDir(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != FALSE; }

bool MakeDir(const std::string& path) { return _mkdir(path.c_str()) == 0; }

bool DeleteFileByName(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

FILE* OpenCFile(const std::string& path, const std::string& mode) {
    FILE* file = nullptr;
    if (fopen_s(&file, path.c_str(), mode.c_str()) != 0) return nullptr;
    return file;
}

PFNSHGETFOLDERPATHA LoadShFolderFunc(const char* libraryFileName, HMODULE& module) {
    module = nullptr;
    HMODULE library = LoadLibraryA(libraryFileName);
    if (!library) return nullptr;
    auto function = reinterpret_cast<PFNSHGETFOLDERPATHA>(GetProcAddress(library, "SHGetFolderPathA"));
    // The library is released before failing, so a null answer leaves the caller nothing to free.
    if (!function) {
        FreeLibrary(library);
        return nullptr;
    }
    module = library;
    return function;
}

std::string GetProgramName() { return GetFileNamePart(ProgramFilePath(), true); }

std::string GetProgramFolder() { return GetFolderPart(ProgramFilePath(), false); }

std::string GetCurrentFolder() {
    // Given null, _getcwd allocates a buffer of the length it needs, which has to be freed once
    // copied.
    char* folder = _getcwd(nullptr, 0);
    if (!folder) return {};
    std::string result = folder;
    std::free(folder);
    return result;
}

std::string GetAppDataFolder() {
    HMODULE module = nullptr;
    PFNSHGETFOLDERPATHA getFolderPath = LoadShFolderFunc("shell32.dll", module);
    if (!getFolderPath) getFolderPath = LoadShFolderFunc("shfolder.dll", module);

    std::string folder;
    if (getFolderPath) {
        char buffer[MAX_PATH] = {};
        if (SUCCEEDED(getFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            folder = RemoveTrailingSeparator(buffer);
        // The library must stay loaded until the call has returned; module is set whenever
        // getFolderPath is.
        FreeLibrary(module);
    }
    return folder.empty() ? GetProgramFolder() : folder;
}

void MakeFolderPath(const std::string& path) {
    // Each separator ends a prefix to create: "a/b/c" makes "a", then "a/b", and the last call
    // adds the whole path. Results are ignored because MakeDir also fails for a folder that
    // exists.
    for (size_t i = path.find_first_of("\\/"); i != std::string::npos; i = path.find_first_of("\\/", i + 1))
        MakeDir(path.substr(0, i));
    MakeDir(path);
}

bool GrantFolderAccess(const std::string& folder) {
    struct stat info;
    return stat(Platform::NativePath(folder.c_str()).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string KeepFileAside(const std::string& path) {
    struct stat info;
    std::string target = path + ".bad";
    // lstat does not follow links, so a link with a missing target still counts as a taken name.
    // With ".bad" and ".bad2" present the result is ".bad3"; after ".bad9999" the search gives up
    // and the file stays where it is.
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) {
        if (n > 9999) return {};
        target = path + ".bad" + std::to_string(n);
    }
    return std::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
}

namespace {

// Allocated once and never freed, like the list below, so code that runs during exit can still use
// both.
std::mutex& KeptAsideMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::vector<KeptAsideFile>& KeptAsideFiles() {
    static std::vector<KeptAsideFile>* files = new std::vector<KeptAsideFile>;
    return *files;
}

}  // namespace

void NoteKeptAsideFile(const std::string& textId, const std::string& keptPath) {
    std::lock_guard<std::mutex> lock(KeptAsideMutex());
    KeptAsideFiles().push_back({textId, keptPath});
}

std::vector<KeptAsideFile> TakeKeptAsideFiles() {
    std::lock_guard<std::mutex> lock(KeptAsideMutex());
    // Swapping in an empty list under the lock puts a file noted at the same moment in this batch
    // or the next, not in both or neither.
    return std::exchange(KeptAsideFiles(), {});
}

// The answer can be outdated once the lock is released, so callers must accept an empty list from
// TakeKeptAsideFiles.
bool HasKeptAsideFiles() {
    std::lock_guard<std::mutex> lock(KeptAsideMutex());
    return !KeptAsideFiles().empty();
}

void SetDataFolder(const std::string& folder) {
    std::string& data = DataFolder();
    data = folder;
    // An empty folder stays empty, since a lone separator would point at the root.
    if (!data.empty() && data.back() != '\\' && data.back() != '/') data += '\\';
}

std::string GetDataFolder() { return DataFolder(); }

}  // namespace Tesmi
