#include "resources/PakPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace Tesmi {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Length of the current folder plus separator when the drive path starts
// with it (separators alike, letter case ignored), else 0.
size_t CurrentFolderPrefixLength(const char* path) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd))) return 0;
    std::string prefix = std::string(cwd) + "\\";
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char a = path[i], b = prefix[i];
        if (a == '\0') return 0;
        const bool same = (IsSeparator(a) && IsSeparator(b)) ||
                          std::toupper(static_cast<unsigned char>(a)) ==
                              std::toupper(static_cast<unsigned char>(b));
        if (!same) return 0;
    }
    return prefix.size();
}

bool IsParentSegment(const char* p) {
    return p[0] == '.' && p[1] == '.' && (p[2] == '\0' || IsSeparator(p[2]));
}

// Drops the segment before the trailing separator of out; false when there is
// none to drop (a leading separator or another "..").
bool DropLastSegment(std::string& out) {
    if (out.empty() || out.back() != '\\') return false;
    const size_t end = out.size() - 1;
    const size_t sep = end == 0 ? std::string::npos : out.rfind('\\', end - 1);
    const size_t begin = sep == std::string::npos ? 0 : sep + 1;
    const std::string segment = out.substr(begin, end - begin);
    if (segment.empty() || segment == "..") return false;
    out.resize(begin);
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring letter case; the
// smallest such name when several differ only in case, so the choice does not
// depend on the folder's listing order.
bool FindFolded(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (!any || found > e->d_name) found = e->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

}  // namespace

std::string NormalizePakPath(const char* path) {
    if (path[0] == '.' && path[1] == '\\') path += 2;
    if (path[0] != '\0' && path[1] == ':') path += CurrentFolderPrefixLength(path);

    std::string out;
    out.reserve(std::strlen(path));
    bool afterSeparator = false;
    for (const char* p = path; *p; ++p) {
        if (IsSeparator(*p)) {
            if (!afterSeparator) out += '\\';
            afterSeparator = true;
        } else if (afterSeparator && IsParentSegment(p) && DropLastSegment(out)) {
            ++p;  // the separator after ".." is collapsed into the one kept
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
            afterSeparator = false;
        }
    }
    return out;
}

std::string ResolvePlainPath(const std::string& path) {
    std::string unix = path;
    for (char& c : unix)
        if (c == '\\') c = '/';
    if (unix.empty() || Exists(unix)) return unix;

    // Walk the segments; out holds the resolved part so far, ending in "/".
    std::string out;
    bool matching = true;
    size_t pos = 0;
    while (pos <= unix.size()) {
        size_t next = unix.find('/', pos);
        if (next == std::string::npos) next = unix.size();
        std::string name = unix.substr(pos, next - pos);
        if (matching && !name.empty() && name != "." && name != ".." &&
            !Exists(out + name)) {
            std::string folded;
            if (FindFolded(out, name, folded)) name = folded;
            else matching = false;  // the rest does not exist: keep it as written
        }
        out += name;
        if (next < unix.size()) out += '/';
        pos = next + 1;
    }
    return out;
}

bool PlainFolderExists(const std::string& path) {
    struct stat st;
    return stat(ResolvePlainPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::FILE* OpenPlainFile(const std::string& path, const char* mode) {
    std::string cmode = mode;
    for (char& c : cmode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A file opened for reading as written is the one the resolution would
    // find (a path that exists resolves to itself), so the look-up waits for
    // a failed open; a mode that writes never creates a file before it.
    if (cmode.find_first_of("wa+") == std::string::npos) {
        std::string slashed = path;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        if (std::FILE* file = std::fopen(slashed.c_str(), cmode.c_str())) return file;
    }
    return std::fopen(ResolvePlainPath(path).c_str(), cmode.c_str());
}

}  // namespace Tesmi
