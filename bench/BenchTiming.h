#pragma once
// Timing helpers shared by the benchmark programs.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

// Wall time of one call, in milliseconds.
inline double Millis(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Wall time of one call in milliseconds, and the calling thread's CPU time
// in it (in `cpu`): what the call waited for is the difference.
inline double Millis(const std::function<void()>& work, double* cpu) {
    const auto threadNow = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    const double startCpu = threadNow();
    const double wall = Millis(work);
    *cpu = threadNow() - startCpu;
    return wall;
}

// The middle value (the upper one of an even count); the list must not be empty.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The plain baseline of a save: the bytes written to the file in one call and
// made durable, as a program without the game's archive would do.
inline bool WriteAndSync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The plain baseline of a durable replace, as a program without the game's
// archive would make it: the bytes written to a new file beside `path` in one
// call and made durable, renamed over `path`, and the folder made durable so
// that the rename is.
inline bool ReplaceAndSync(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".new";
    if (!WriteAndSync(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The process's resident memory now and at its peak in kB, from the
// system's record; false when it cannot be read.
inline bool ReadMemory(long& residentKb, long& peakKb) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    residentKb = peakKb = -1;
    while (std::fgets(line, sizeof line, status)) {
        std::sscanf(line, "VmRSS: %ld", &residentKb);
        std::sscanf(line, "VmHWM: %ld", &peakKb);
    }
    std::fclose(status);
    return residentKb >= 0 && peakKb >= 0;
}

inline void PrintMemory(const std::string& location)
{
    long resident = 0, peak = 0;
    if (ReadMemory(resident, peak))
        std::printf("%s up: resident %ld kB, peak resident %ld kB\n", location.c_str(), resident, peak);
}

}  // namespace Bench
