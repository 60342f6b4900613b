/*
 * Sends formatted text to standard output and levelled lines to a log file in the data folder.
 * WriteLogLine opens and closes the file for each line, under a lock that also guards its start
 * state.
 */
#include "core/DebugLog.h"

#include "core/FileUtils.h"
#include "platform/WinTime.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace Tesmi {

namespace {

const char* LevelLetter(int level) {
    switch (level) {
        case kLogDebug: return "D";
        case kLogInfo: return "I";
        case kLogWarning: return "W";
        case kLogError: return "E";
        default: return " ";
    }
}

}  // namespace

int DebugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = std::vprintf(format, args);
    va_end(args);
    return result;
}

void WriteLogLine(int level, const char* text) {
    static std::mutex sLock;
    static bool sStarted = false;
    static DWORD sStartMs = 0;
    std::lock_guard<std::mutex> hold(sLock);

    DWORD now = timeGetTime();
    const std::string path = GetDataFolder() + "log.txt";
    // The first successful open truncates the old log; until one succeeds, later calls try "w"
    // again.
    FILE* file = OpenCFile(path, sStarted ? "a" : "w");
    if (!file) return;
    if (!sStarted) {
        sStarted = true;
        sStartMs = now;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps. An elapsed 83450 prints
    // as 1:23.45.
    DWORD elapsed = now - sStartMs;
    std::fprintf(file, "[%3u:%02u.%02u]:%s: %s\n", elapsed / 60000, (elapsed / 1000) % 60, (elapsed / 10) % 100,
                 LevelLetter(level), text ? text : "");
    std::fflush(file);
    std::fclose(file);
}

}  // namespace Tesmi
