#include "resources/PakPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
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

std::string LowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Listings of the folders that reads look into, so that a content file is
// found from memory: a candidate name that is not there (an image tried with
// each extension, a file tried in each search folder) costs one look at its
// folder's time stamp instead of a walk over the path. A listing taken while
// its folder had just changed is taken again at the next miss, since a change
// in the same clock tick would not move the stamp.
class FolderListings {
public:
    enum class Result { Found, Missing, Unknown };

    // path uses "/" separators; found receives the path on disk.
    Result Find(const std::string& path, std::string& found) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || HasDotSegment(path)) return Result::Unknown;
        std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (slash == 0) folder = "/";
        if (path[0] != '/') {
            char cwd[4096];
            if (!getcwd(cwd, sizeof(cwd))) return Result::Unknown;
            folder = folder.empty() ? std::string(cwd) : std::string(cwd) + "/" + folder;
        }

        std::lock_guard<std::mutex> lock(mMutex);
        Listing& listing = mListings[folder];
        if (!listing.taken) Take(listing, folder);
        if (Lookup(listing, name, found)) return Result::Found;
        if (!Unchanged(listing)) Take(listing, folder);
        if (listing.unlistable) return Result::Unknown;
        return Lookup(listing, name, found) ? Result::Found : Result::Missing;
    }

private:
    struct Listing {
        bool taken = false;
        bool exists = false;
        bool unlistable = false;
        bool settled = false;  // the folder's stamp was old when it was listed
        timespec stamp{};
        std::string onDisk;
        std::string anchor;  // the folder whose stamp is watched
        std::unordered_set<std::string> names;
        std::unordered_map<std::string, std::string> folded;  // lower case -> smallest name
    };

    static bool HasDotSegment(const std::string& path) {
        size_t begin = 0;
        while (begin <= path.size()) {
            size_t end = path.find('/', begin);
            if (end == std::string::npos) end = path.size();
            const size_t length = end - begin;
            if ((length == 1 && path[begin] == '.') || (length == 2 && path.compare(begin, 2, "..") == 0))
                return true;
            begin = end + 1;
        }
        return false;
    }

    static bool Lookup(const Listing& listing, const std::string& name, std::string& found) {
        if (!listing.exists || listing.unlistable) return false;
        std::string actual = name;
        if (!listing.names.count(name)) {
            auto it = listing.folded.find(LowerCase(name));
            if (it == listing.folded.end()) return false;
            actual = it->second;
        }
        found = listing.onDisk == "/" ? "/" + actual : listing.onDisk + "/" + actual;
        return true;
    }

    // Whether the folder, or for a folder not there its nearest existing
    // parent (where it would have to appear first), kept its stamp.
    static bool Unchanged(const Listing& listing) {
        if (!listing.settled) return false;
        struct stat st;
        return stat(listing.anchor.c_str(), &st) == 0 && st.st_mtim.tv_sec == listing.stamp.tv_sec &&
               st.st_mtim.tv_nsec == listing.stamp.tv_nsec;
    }

    static void Take(Listing& listing, const std::string& folder) {
        listing = Listing{};
        listing.taken = true;
        listing.onDisk = ResolvePlainPath(folder);
        listing.anchor = listing.onDisk;
        struct stat st;
        bool found = stat(listing.anchor.c_str(), &st) == 0;
        listing.exists = found && S_ISDIR(st.st_mode);
        while (!found) {
            const size_t slash = listing.anchor.find_last_of('/');
            if (slash == std::string::npos || slash == 0) return;
            listing.anchor.resize(slash);
            found = stat(listing.anchor.c_str(), &st) == 0;
        }
        listing.stamp = st.st_mtim;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        listing.settled = now.tv_sec - st.st_mtim.tv_sec > 2;
        if (!listing.exists) return;
        DIR* dir = opendir(listing.onDisk.c_str());
        if (!dir) {
            listing.unlistable = true;
            return;
        }
        while (const dirent* e = readdir(dir)) {
            const std::string entry = e->d_name;
            if (entry == "." || entry == "..") continue;
            listing.names.insert(entry);
            auto [it, added] = listing.folded.emplace(LowerCase(entry), entry);
            if (!added && entry < it->second) it->second = entry;
        }
        closedir(dir);
    }

    std::mutex mMutex;
    std::unordered_map<std::string, Listing> mListings;
};

FolderListings& Listings() {
    static auto* listings = new FolderListings;  // kept to the end: loader threads may read late
    return *listings;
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
    const std::string cmode = LowerCase(mode);
    // A read finds its file in its folder's listing (as written first, then
    // in other letter case); a mode that writes never creates a file before
    // the resolution has found its folders.
    if (cmode.find_first_of("wa+") == std::string::npos) {
        std::string slashed = path;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        std::string found;
        switch (Listings().Find(slashed, found)) {
            case FolderListings::Result::Found:
                if (std::FILE* file = std::fopen(found.c_str(), cmode.c_str())) return file;
                break;  // gone since its folder was listed: look it up as written
            case FolderListings::Result::Missing: return nullptr;
            case FolderListings::Result::Unknown: break;
        }
        if (std::FILE* file = std::fopen(slashed.c_str(), cmode.c_str())) return file;
    }
    return std::fopen(ResolvePlainPath(path).c_str(), cmode.c_str());
}

}  // namespace Tesmi
