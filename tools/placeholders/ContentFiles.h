#pragma once
// The files the generator writes, by path relative to the data folder, and
// the files of a folder it does not write (run leftovers, stray copies).
#include "ContentTables.h"

#include <string>
#include <vector>

namespace Placeholders {

// Every path the sets write, in the order the generator writes them (a font
// writes its definition and its glyph picture).
std::vector<std::string> ContentPaths(const std::vector<ContentSet>& sets);

// The regular files under `folder` (paths relative to it, with '/') that are
// not among `written` and are not the folder's own "README.md", sorted.
std::vector<std::string> FilesNotWritten(const std::string& folder, const std::vector<std::string>& written);

}  // namespace Placeholders
