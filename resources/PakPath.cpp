#include "resources/PakPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Tesmi {
namespace {

PlainLookHook sLookHook = nullptr;

// The look-ups on disk, each told to the test hook when one is set.
int StatPath(const char* path, struct stat* st) {
    const int result = stat(path, st);
    if (sLookHook) sLookHook(PlainLook::Stat, path, result == 0);
    return result;
}

DIR* OpenFolder(const char* path) {
    DIR* dir = opendir(path);
    if (sLookHook) sLookHook(PlainLook::List, path, dir != nullptr);
    return dir;
}

std::FILE* OpenFile(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    if (sLookHook) sLookHook(PlainLook::Open, path, file != nullptr);
    return file;
}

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
    return StatPath(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring letter case; the
// smallest such name when several differ only in case, so the choice does not
// depend on the folder's listing order.
bool FindFolded(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = OpenFolder(folder.empty() ? "." : folder.c_str());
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
// folder's time stamp instead of a walk over the path. A folder is found in
// its parent's listing, so each folder on the way is listed once and a
// missing one is looked for once; a folder that is not there is watched
// through its nearest existing parent, where it would have to appear first.
// A listing taken in the same clock tick as its folder's last change is
// taken again at the next miss, since a change in that tick would not move
// the stamp.
class FolderListings {
public:
    enum class Result { Found, Missing, Unknown };

    // path uses "/" separators; found receives the path on disk.
    Result Find(const std::string& path, std::string& found) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || HasDotSegment(path)) return Result::Unknown;
        std::string key;
        if (!KeyOf(slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash), key))
            return Result::Unknown;

        std::lock_guard<std::mutex> lock(mMutex);
        Listing& listing = Current(key, false);
        if (Lookup(listing, name, found)) return Result::Found;
        Listing& again = Current(key, true);
        if (again.unlistable) return Result::Unknown;
        return Lookup(again, name, found) ? Result::Found : Result::Missing;
    }

    // Whether the folder is there (path with "/" separators); Unknown for a
    // path with "." or ".." segments.
    Result FindFolder(const std::string& path, std::string& found) {
        std::string key;
        if (path.empty() || HasDotSegment(path) || !KeyOf(path, key)) return Result::Unknown;
        std::lock_guard<std::mutex> lock(mMutex);
        const Listing& listing = Current(key, true);
        if (!listing.exists) return Result::Missing;
        found = listing.onDisk;
        return Result::Found;
    }

private:
    // The absolute folder, without doubled or trailing separators.
    static bool KeyOf(const std::string& folder, std::string& key) {
        std::string absolute = folder;
        if (folder.empty() || folder[0] != '/') {
            char cwd[4096];
            if (!getcwd(cwd, sizeof(cwd))) return false;
            absolute = folder.empty() ? std::string(cwd) : std::string(cwd) + "/" + folder;
        }
        key.clear();
        key.reserve(absolute.size());
        for (char c : absolute)
            if (c != '/' || key.empty() || key.back() != '/') key += c;
        if (key.size() > 1 && key.back() == '/') key.pop_back();
        return true;
    }

    struct Listing {
        bool taken = false;
        bool exists = false;
        bool unlistable = false;
        bool settled = false;  // the anchor's stamp was older than the listing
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
        std::string actual;
        if (!Named(listing, name, actual)) return false;
        found = listing.onDisk == "/" ? "/" + actual : listing.onDisk + "/" + actual;
        return true;
    }

    // The entry of the listing named `name`, as written or else in other letter case.
    static bool Named(const Listing& listing, const std::string& name, std::string& actual) {
        if (listing.names.count(name)) {
            actual = name;
            return true;
        }
        auto it = listing.folded.find(LowerCase(name));
        if (it == listing.folded.end()) return false;
        actual = it->second;
        return true;
    }

    // Whether the folder, or for a folder not there its nearest existing
    // parent, kept its stamp since the listing.
    static bool Unchanged(const Listing& listing) {
        if (!listing.settled) return false;
        struct stat st;
        return StatPath(listing.anchor.c_str(), &st) == 0 && st.st_mtim.tv_sec == listing.stamp.tv_sec &&
               st.st_mtim.tv_nsec == listing.stamp.tv_nsec;
    }

    // Whether a stamp read at `now` (the coarse clock, read before the stamp)
    // can no longer be shared by a later change: it lies in an earlier tick.
    // A file system that keeps whole seconds gets two seconds.
    static bool Settled(const timespec& stamp, const timespec& now) {
        if (stamp.tv_nsec == 0) return now.tv_sec - stamp.tv_sec > 2;
        return stamp.tv_sec < now.tv_sec || (stamp.tv_sec == now.tv_sec && stamp.tv_nsec < now.tv_nsec);
    }

    // The folder's listing, taken when it was not yet or, with `check`, when
    // its anchor's stamp moved since.
    Listing& Current(const std::string& folder, bool check) {
        Listing& listing = mListings[folder];
        if (!listing.taken || (check && !Unchanged(listing))) Take(listing, folder);
        return listing;
    }

    void Take(Listing& listing, const std::string& folder) {
        listing = Listing{};
        listing.taken = true;
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || folder == "/") {
            TakeAsWritten(listing, folder);
            return;
        }
        // As written; else found in its parent's listing, in other letter case.
        if (TakeFolder(listing, folder)) return;
        const std::string parentPath = slash == 0 ? "/" : folder.substr(0, slash);
        const std::string name = folder.substr(slash + 1);
        const Listing& parent = Current(parentPath, true);
        if (parent.unlistable) {
            TakeAsWritten(listing, folder);
            return;
        }
        std::string actual = name;
        const std::string onDisk = parent.onDisk == "/" ? "/" : parent.onDisk + "/";
        if (parent.exists && Named(parent, name, actual) && actual != name && TakeFolder(listing, onDisk + actual))
            return;
        // Not there (or no folder): it would appear in the parent first.
        listing = Listing{};
        listing.taken = true;
        listing.onDisk = onDisk + name;
        listing.anchor = parent.anchor;
        listing.stamp = parent.stamp;
        listing.settled = parent.settled && !parent.anchor.empty();
    }

    // The folder at that path on disk, listed; false when there is none.
    static bool TakeFolder(Listing& listing, const std::string& onDisk) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        struct stat st;
        if (StatPath(onDisk.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        listing.onDisk = onDisk;
        listing.anchor = onDisk;
        listing.stamp = st.st_mtim;
        listing.settled = Settled(st.st_mtim, now);
        listing.exists = true;
        List(listing);
        return true;
    }

    // A folder with no parent to find it in (the root, or a parent that
    // cannot be listed): found by its path, in other letter case if need be.
    static void TakeAsWritten(Listing& listing, const std::string& folder) {
        listing.onDisk = ResolvePlainPath(folder);
        listing.anchor = listing.onDisk;
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        struct stat st;
        bool found = StatPath(listing.anchor.c_str(), &st) == 0;
        listing.exists = found && S_ISDIR(st.st_mode);
        while (!found) {
            const size_t slash = listing.anchor.find_last_of('/');
            if (slash == std::string::npos || slash == 0) {
                listing.anchor.clear();
                return;
            }
            listing.anchor.resize(slash);
            found = StatPath(listing.anchor.c_str(), &st) == 0;
        }
        listing.stamp = st.st_mtim;
        listing.settled = Settled(st.st_mtim, now);
        if (listing.exists) List(listing);
    }

    static void List(Listing& listing) {
        DIR* dir = OpenFolder(listing.onDisk.c_str());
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

void SetPlainLookHook(PlainLookHook hook) { sLookHook = hook; }

namespace {

// A path with "." or ".." segments as the folder its part up to the last of
// them leads to on disk followed by the rest, so that the rest is found in
// the listings; the path as it is otherwise (or when that folder is not there).
std::string WithoutDotSegments(const std::string& path) {
    size_t rest = std::string::npos;
    for (size_t begin = 0; begin < path.size();) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) break;  // the last segment is the file's name
        const size_t length = end - begin;
        if ((length == 1 && path[begin] == '.') || (length == 2 && path.compare(begin, 2, "..") == 0))
            rest = end + 1;
        begin = end + 1;
    }
    if (rest == std::string::npos) return path;
    char* folder = realpath(path.substr(0, rest).c_str(), nullptr);
    if (!folder) return path;
    std::string out = folder;
    std::free(folder);
    return (out == "/" ? out : out + "/") + path.substr(rest);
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
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string found;
    switch (Listings().FindFolder(WithoutDotSegments(slashed), found)) {
        case FolderListings::Result::Found: return true;
        case FolderListings::Result::Missing: return false;
        case FolderListings::Result::Unknown: break;
    }
    struct stat st;
    return StatPath(ResolvePlainPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
        switch (Listings().Find(WithoutDotSegments(slashed), found)) {
            case FolderListings::Result::Found:
                if (std::FILE* file = OpenFile(found.c_str(), cmode.c_str())) return file;
                break;  // gone since its folder was listed: look it up as written
            case FolderListings::Result::Missing: errno = ENOENT; return nullptr;
            case FolderListings::Result::Unknown: break;
        }
        if (std::FILE* file = OpenFile(slashed.c_str(), cmode.c_str())) return file;
        // A path found nowhere as written is opened again only where the
        // resolution finds another spelling of it.
        const std::string resolved = ResolvePlainPath(path);
        return resolved == slashed ? nullptr : OpenFile(resolved.c_str(), cmode.c_str());
    }
    return OpenFile(ResolvePlainPath(path).c_str(), cmode.c_str());
}

}  // namespace Tesmi
