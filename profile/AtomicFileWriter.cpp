#include "profile/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Tesmi {

namespace {

// With a test hook installed the bytes go in blocks of this size, so that a
// test can stop the process part way through the file; otherwise the whole
// file goes in one write.
constexpr std::size_t kHookedBlockSize = 512;

AtomicWriteHook sHook = nullptr;
int sFailingStep = -1;

class StepCounter {
public:
    // False when the step is the one a test made fail.
    bool operator()() {
        if (sHook) sHook(mStep);
        return mStep++ != sFailingStep;
    }

private:
    int mStep = 0;
};

bool WriteAll(int fd, const std::string& bytes, StepCounter& step) {
    const std::size_t blockSize = sHook ? kHookedBlockSize : bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!step()) return false;
        // The system may take less than asked; the rest follows.
        const std::size_t block = std::min(blockSize, bytes.size() - done);
        const ssize_t written = ::write(fd, bytes.data() + done, block);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Opens a new file of a name no other writer uses, "<path>.<process>.<n>.tmp"
// in the path's folder, so that writers of one file, in this process or
// another, never share a temporary file. -1 when none can be made.
int CreateTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> sCounter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + "." + std::to_string(::getpid()) + "." + std::to_string(sCounter++) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process number in a temporary file's name when `name` is
// "<target>.<process>.<n>.tmp" as CreateTemporary makes them (decimal numbers
// without leading zeros) and `target` is the given one, or any when `target`
// is empty; 0 when the name is not such a file's.
pid_t TemporaryOwner(const std::string& name, const std::string& target) {
    static const std::string kSuffix = ".tmp";
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return 0;
    const std::string rest = name.substr(0, name.size() - kSuffix.size());
    // Reads the decimal number that ends at `end` back to its dot; npos when none.
    auto numberBefore = [&rest](std::size_t end, unsigned long long* value) {
        std::size_t first = end;
        while (first > 0 && rest[first - 1] >= '0' && rest[first - 1] <= '9') --first;
        if (first == end || end - first > 18 || first == 0 || rest[first - 1] != '.') return std::string::npos;
        if (rest[first] == '0' && end - first > 1) return std::string::npos;
        *value = std::stoull(rest.substr(first, end - first));
        return first - 1;
    };
    unsigned long long counter = 0, process = 0;
    const std::size_t counterDot = numberBefore(rest.size(), &counter);
    if (counterDot == std::string::npos) return 0;
    const std::size_t processDot = numberBefore(counterDot, &process);
    if (processDot == std::string::npos || processDot == 0) return 0;
    if (!target.empty() && rest.compare(0, processDot, target) != 0) return 0;
    if (process == 0 || process > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) return 0;
    return static_cast<pid_t>(process);
}

// Whether a process of that number runs (or has not yet been waited for);
// one that exists but belongs to someone else counts as running.
bool ProcessRuns(pid_t process) {
    if (process == ::getpid()) return true;
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

void RemoveStale(const std::string& folder, const std::string& target) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const pid_t owner = TemporaryOwner(name, target);
        if (owner == 0 || ProcessRuns(owner)) continue;
        const std::string path = folder + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(listing);
}

}  // namespace

namespace {

// The files and folders whose dead writers' temporary files this process
// looked for: each is looked for once, at the first write of a file (unless
// its whole folder was looked through), so that later writes do not list the
// folder again.
class CleanedPlaces {
public:
    static CleanedPlaces& Get() {
        static auto* places = new CleanedPlaces;  // kept to the end: writers may run late
        return *places;
    }
    void AddFolder(const std::string& folder) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.insert(WithoutTrailingSlashes(folder));
    }
    // True the first time for a file whose folder was not looked through.
    bool FirstWriteOf(const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        std::lock_guard<std::mutex> lock(mMutex);
        return mFiles.insert(path).second && !mFolders.count(WithoutTrailingSlashes(folder));
    }

private:
    static std::string WithoutTrailingSlashes(std::string folder) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder.empty() ? "." : folder;
    }

    std::mutex mMutex;
    std::unordered_set<std::string> mFiles, mFolders;
};

// The number of completed writes of each path, for tests that check how often
// a file is written.
struct WriteCounts {
    static std::mutex& Mutex() {
        static auto* mutex = new std::mutex;  // kept to the end: writers may run late
        return *mutex;
    }
    static std::unordered_map<std::string, int>& Of() {
        static auto* counts = new std::unordered_map<std::string, int>;
        return *counts;
    }
};

void CountWrite(const std::string& path) {
    std::lock_guard<std::mutex> lock(WriteCounts::Mutex());
    ++WriteCounts::Of()[path];
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string target = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!target.empty()) RemoveStale(folder, target);
}

void RemoveStaleTemporariesIn(const std::string& folder) {
    RemoveStale(folder, "");
    CleanedPlaces::Get().AddFolder(folder);
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
    sHook = hook;
}

void SetAtomicWriteFailure(int step) {
    sFailingStep = step;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, struct stat* written) {
    StepCounter step;
    if (!step()) return false;
    if (CleanedPlaces::Get().FirstWriteOf(path)) RemoveStaleTemporaries(path);
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, step);
    if (ok) ok = step() && ::fsync(fd) == 0;
    if (ok && written) ok = ::fstat(fd, written) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = step() && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    step();
    SyncFolderOf(path);
    CountWrite(path);
    return true;
}

int CompletedAtomicWrites(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(WriteCounts::Mutex());
    int count = 0;
    for (const auto& entry : WriteCounts::Of())
        if (entry.first == fileName || (entry.first.size() > fileName.size() &&
                                        entry.first.compare(entry.first.size() - fileName.size(), fileName.size(),
                                                            fileName) == 0 &&
                                        entry.first[entry.first.size() - fileName.size() - 1] == '/'))
            count += entry.second;
    return count;
}

}  // namespace Tesmi
