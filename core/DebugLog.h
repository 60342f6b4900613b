#pragma once
// Debugging outlets: DebugPrintf writes to standard output; WriteLogLine
// appends a time-stamped line to "log.txt" in the data folder.
namespace Tesmi {

// Log levels and their letters in a log line.
enum LogLevel { kLogDebug = 0, kLogInfo = 1, kLogWarning = 2, kLogError = 3 };

// printf-style output to standard output; answers what vprintf answers.
int DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends "[mmm:ss.hh]:L: text" to the log, the time counted from the first
// line of the run. The first line of a run starts a new file. The file is
// closed after every line, so the log survives a crash.
void WriteLogLine(int level, const char* text);

}  // namespace Tesmi
