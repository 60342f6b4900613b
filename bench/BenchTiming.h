#pragma once
// Timing helpers shared by the benchmark programs.
#include <fcntl.h>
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

// The process's resident memory now and at its peak, from the system's record.
inline void PrintMemory(const std::string& location)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return;
    char line[256];
    std::string rss, peak;
    while (std::fgets(line, sizeof line, status)) {
        const std::string text = line;
        if (text.rfind("VmRSS:", 0) == 0)
            rss = text.substr(6);
        if (text.rfind("VmHWM:", 0) == 0)
            peak = text.substr(6);
    }
    std::fclose(status);
    const auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t\n") + 1);
        return s;
    };
    std::printf("%s up: resident %s, peak resident %s\n", location.c_str(), trim(rss).c_str(), trim(peak).c_str());
}

}  // namespace Bench
