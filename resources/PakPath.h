#pragma once
// Path forms used by the file layer.
#include <cstdio>
#include <string>

namespace Tesmi {

// The directory key of a path: upper case, "\" separators, runs of
// separators collapsed, a leading ".\" dropped, "x\..\" segments removed and
// a drive path inside the current folder made relative.
std::string NormalizePakPath(const char* path);

// The path of an existing plain file or folder for a content path written
// with "\" or "/" and in any letter case: each segment that does not exist as
// written is matched case-insensitively. Segments that match nothing are kept
// as written (so a path for a new file still resolves its folders).
std::string ResolvePlainPath(const std::string& path);

// Whether a folder exists for a content path resolved as above.
bool PlainFolderExists(const std::string& path);

// Opens a plain file by its content path (resolved as above); the mode is
// taken in either letter case. Null when it does not open.
std::FILE* OpenPlainFile(const std::string& path, const char* mode);

// Tests only: hears each look these functions take on disk (a path's status,
// a folder's listing, a file's opening) with its path and whether it found
// it. Null (the default) hears nothing.
enum class PlainLook { Stat, List, Open };
using PlainLookHook = void (*)(PlainLook look, const char* path, bool found);
void SetPlainLookHook(PlainLookHook hook);

}  // namespace Tesmi
