#pragma once
// Thin wrappers over the platform's file, folder and timer calls, the
// per-user application-data folder, and the data folder that every per-user
// file lives in. Failures are reported only through results.
#include "platform/ShellFolder.h"
#include "platform/WinLibrary.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tesmi {

void SetTimerResolution();    // 1 ms timer resolution for the process
void ResetTimerResolution();  // undoes SetTimerResolution
void SleepMs(int milliseconds);

int ChangeDir(const std::string& path);  // 0 on success, -1 on failure
// Writes the working folder into buffer and answers its length; 0 (with an
// empty text when there is room for one) when it does not fit or cannot be read.
int GetCurrentDir(int bufferLength, char* buffer);
bool SetCurrentDir(const std::string& path);
bool MakeDir(const std::string& path);  // true only when the folder was created
bool DeleteFileByName(const std::string& path);
FILE* OpenCFile(const std::string& path, const std::string& mode);  // null on failure

// Looks up "SHGetFolderPathA" in the library. Found: module receives the
// library, to be freed by the caller. Otherwise both answers are null.
PFNSHGETFOLDERPATHA LoadShFolderFunc(const char* libraryFileName, HMODULE& module);

// The running program's file name without folder and extension, and its
// folder without a trailing separator; at any length.
std::string GetProgramName();
std::string GetProgramFolder();
// The working folder, at any length.
std::string GetCurrentFolder();

// The user's application-data folder without a trailing separator. Falls
// back to the program's folder rather than answering empty, so that nothing
// is ever placed at the file-system root.
std::string GetAppDataFolder();
// Creates every missing folder along the path; existing ones are no harm.
void MakeFolderPath(const std::string& path);
// Opens the folder to all users of the machine. There are no access lists
// here: the folder stays private (mode 0700); true when it exists.
bool GrantFolderAccess(const std::string& folder);
// Moves a file that could not be read out of the way as "<path>.bad", or as
// "<path>.bad2", "<path>.bad3", ... when that is taken, so that no file kept
// earlier is overwritten. Answers the name the file now has; empty when it
// could not be moved.
std::string KeepFileAside(const std::string& path);

// A damaged file of the player's that was kept aside and that the player
// has not been told of yet: the id of the text that tells what it held and
// the name it is kept under.
struct KeptAsideFile {
    std::string textId;
    std::string keptPath;
};
// Remembers a kept file until TakeKeptAsideFiles hands it to the screen
// that tells the player. Any thread.
void NoteKeptAsideFile(const std::string& textId, const std::string& keptPath);
// The files noted since the last call, oldest first; the list is emptied.
std::vector<KeptAsideFile> TakeKeptAsideFiles();
bool HasKeptAsideFiles();
// Stores the data folder, appending "\" to a non-empty folder that does not
// end in a separator. Set once at start-up, before other threads run.
void SetDataFolder(const std::string& folder);
std::string GetDataFolder();

}  // namespace Tesmi
