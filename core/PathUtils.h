#pragma once
// Text operations on paths. Both "/" and "\" are separators everywhere;
// each operation says which one it writes.
#include <string>

namespace Tesmi {

// The text after the last separator (the whole path without one); with
// dropExtension, only up to the last "." after that separator.
std::string GetFileNamePart(const std::string& path, bool dropExtension);
// The text up to the last separator, with it when keepSeparator; empty
// when the path has no separator.
std::string GetFolderPart(const std::string& path, bool keepSeparator);
// The path before its last "." unless that "." is the first character or
// follows another "."; separators are not considered.
std::string RemoveExtension(const std::string& path);
// The path without one final separator.
std::string RemoveTrailingSeparator(const std::string& path);
// Equal ignoring letter case and separators (a/b, a\b, a//b and ab match).
bool PathsEqual(const std::string& a, const std::string& b);
// When the path holds "./" or ".\": drops "." parts and folds "x/.." pairs,
// joining with "\" (leading, trailing and doubled separators are lost).
void CollapsePath(std::string& path);
// The path taken relative to the base folder; a path with a drive letter is
// returned unchanged. Writes "\" when either text holds one, else "/".
std::string ResolvePath(const std::string& path, const std::string& baseFolder);
// ResolvePath against the working folder.
std::string GetFullPath(const std::string& path);
// The path relative to the base folder, as ".\" followed by "..\" steps and
// the path's own text; empty when the texts share no first character.
std::string MakeRelativePath(const std::string& baseFolder, const std::string& path);

}  // namespace Tesmi
