#include "profile/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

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

}  // namespace

void SetAtomicWriteHook(AtomicWriteHook hook) {
    sHook = hook;
}

void SetAtomicWriteFailure(int step) {
    sFailingStep = step;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    StepCounter step;
    if (!step()) return false;
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, step);
    if (ok) ok = step() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = step() && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    step();
    SyncFolderOf(path);
    return true;
}

}  // namespace Tesmi
