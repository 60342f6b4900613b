#pragma once
// The shell's special-folder lookup, exported by "shell32.dll" and
// "shfolder.dll" for run-time lookup (platform/WinLibrary.h).
#include "platform/WinTypes.h"

constexpr int MAX_PATH = 260;
constexpr int CSIDL_APPDATA = 0x1A;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

using PFNSHGETFOLDERPATHA = HRESULT (*)(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// CSIDL_APPDATA is the per-user data folder: $XDG_DATA_HOME when it is an
// absolute path, else the home folder's ".local/share". Writes the folder,
// without a trailing separator, into `path` (MAX_PATH bytes). Fails with
// E_FAIL when no home folder is known or the folder does not fit, and with
// E_INVALIDARG for other folder kinds.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
