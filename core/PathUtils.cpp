/*
 * Cuts, compares and joins paths purely as text, with no look at the disk; only GetFullPath asks
 * for outside state, the working folder. ResolvePath is the core: it splits off the base's drive,
 * walks the leading parts of the path against the base folder through StepUp, and puts drive,
 * folder and remaining text together again. Comparisons go through Lower, so letter case does not
 * count in them.
 */
#include "core/PathUtils.h"

#include "core/FileUtils.h"
#include "core/StringUtils.h"

#include <cctype>
#include <vector>

namespace Tesmi {

namespace {

const char* const kSeparators = "\\/";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(const std::string& path) { return path.size() > 1 && path[1] == ':'; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool OnlySeparatorsFrom(const std::string& text, size_t index) {
    for (; index < text.size(); ++index)
        if (!IsSeparator(text[index])) return false;
    return true;
}

// Applies one ".." to a folder that ends in a separator: removes its last
// component, or appends another ".." when that component is already "..".
void StepUp(std::string& folder, char separator) {
    // The folder must not be empty, or size() - 1 wraps. For "a\b\" last is 3 and start is 2, so
    // "b\" is erased and "a\" stays; "..\" grows to "..\..\"; a lone "\" becomes empty, which ends
    // the loop in ResolvePath.
    size_t last = folder.size() - 1;
    size_t previous = last == 0 ? std::string::npos : folder.find_last_of(kSeparators, last - 1);
    size_t start = previous == std::string::npos ? 0 : previous + 1;
    if (folder.compare(start, last - start, "..") == 0) {
        folder += "..";
        folder += separator;
    } else {
        folder.erase(start);
    }
}

}  // namespace

std::string GetFileNamePart(const std::string& path, bool dropExtension) {
    size_t separator = path.find_last_of(kSeparators);
    size_t start = separator == std::string::npos ? 0 : separator + 1;
    size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "a.b/c" gives "c".
    if (dropExtension && dot != std::string::npos && dot >= start) return path.substr(start, dot - start);
    return path.substr(start);
}

std::string GetFolderPart(const std::string& path, bool keepSeparator) {
    size_t separator = path.find_last_of(kSeparators);
    if (separator == std::string::npos) return {};
    return path.substr(0, keepSeparator ? separator + 1 : separator);
}

std::string RemoveExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '.') return path;
    return path.substr(0, dot);
}

std::string RemoveTrailingSeparator(const std::string& path) {
    if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

bool PathsEqual(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool skipA = IsSeparator(a[i]), skipB = IsSeparator(b[j]);
        if (skipA) ++i;
        if (skipB) ++j;
        // Skipping may have reached the end of either text, so the bounds are tested again before
        // characters are compared.
        if (skipA || skipB) continue;
        if (Lower(a[i]) != Lower(b[j])) return false;
        ++i;
        ++j;
    }
    // One text has ended; the other may hold only separators from here, so "a/" equals "a" but
    // "ab" does not.
    return OnlySeparatorsFrom(a, i) && OnlySeparatorsFrom(b, j);
}

void CollapsePath(std::string& path) {
    if (path.find("./") == std::string::npos && path.find(".\\") == std::string::npos) return;
    std::vector<std::string> parts;
    SplitString(path, parts, kSeparators);
    size_t i = 0;
    while (i < parts.size()) {
        if (parts[i] == ".") {
            parts.erase(parts.begin() + i);
        } else if (parts[i] == ".." && i > 0 && parts[i - 1] != "..") {
            // Removes the name and the ".." after it, then steps back so that i is the part that
            // followed them. With a, b, .., .., c the first fold leaves a, .., c and the second
            // leaves c.
            parts.erase(parts.begin() + i - 1, parts.begin() + i + 1);
            --i;
        } else {
            ++i;
        }
    }
    std::string joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) joined += '\\';
        joined += parts[k];
    }
    path = joined;
}

std::string ResolvePath(const std::string& path, const std::string& baseFolder) {
    if (HasDrive(path)) return path;
    const char separator =
        (path.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos) ? '\\' : '/';

    std::string drive;
    std::string folder = baseFolder;
    if (HasDrive(folder)) {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    // StepUp and the appends below rely on a folder that ends in a separator.
    if (!folder.empty() && !IsSeparator(folder.back())) folder += separator;

    std::string rest = path;
    // Only leading "." and ".." parts are folded; the first ordinary name ends the walk and the
    // rest is kept as written. "..\a\..\b" against "c\d" gives "c\a\..\b". Climbing past the base
    // empties the folder, and the remaining ".." parts stay in the result.
    while (!folder.empty()) {
        size_t cut = rest.find_first_of(kSeparators);
        if (cut == std::string::npos) break;
        std::string part = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (part == "..") {
            StepUp(folder, separator);
        } else if (part.empty()) {  // the rest was rooted
            // The base folder is dropped but its drive is kept: "/x" against "C:\a" gives "C:\x".
            folder.assign(1, separator);
            break;
        } else if (part != ".") {
            folder += part;
            folder += separator;
            break;
        }
    }

    std::string result = drive + folder + rest;
    const char other = separator == '\\' ? '/' : '\\';
    for (char& c : result)
        if (c == other) c = separator;
    return result;
}

std::string GetFullPath(const std::string& path) { return ResolvePath(path, GetCurrentFolder()); }

std::string MakeRelativePath(const std::string& baseFolder, const std::string& path) {
    size_t common = 0;
    while (common < baseFolder.size() && common < path.size() &&
           Lower(baseFolder[common]) == Lower(path[common]))
        ++common;
    if (common == 0) return {};

    // Back to the separator at or before the first difference; without one,
    // the whole path is kept.
    size_t i = common;
    while (i != std::string::npos && (i >= path.size() || !IsSeparator(path[i]))) --i;
    // Without a separator i has wrapped to npos, and i + 1 wraps back to 0.
    std::string result = path.substr(i + 1);

    // One "..\" for every folder of the base below that separator.
    size_t j = i + 1;
    // For base "c:\a\b\" and path "c:\a\d\x.txt", j starts at 5 and finds one separator, giving
    // ".\..\d\x.txt". A base folder counts only when a separator follows it.
    while (j < baseFolder.size()) {
        size_t separator = baseFolder.find_first_of(kSeparators, j);
        if (separator == std::string::npos) break;
        result = "..\\" + result;
        j = separator + 1;
        if (j < baseFolder.size() && IsSeparator(baseFolder[j])) ++j;
    }
    return ".\\" + result;
}

}  // namespace Tesmi
