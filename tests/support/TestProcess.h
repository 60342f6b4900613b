#pragma once
// Runs one test of this test program in a fresh process of its own: a process
// that shares nothing with this one (no display connection, no audio device,
// no registered names), as a second start of a program does.
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the test `fullName` ("Suite.Name", disabled tests included) with the
// variables added to its environment and waits for it. Returns its exit code,
// or -1 when it could not be started or did not exit by itself. The process
// runs the one test whole, whatever shard of the tests this process runs.
// With `errorOutput`, what the process wrote to standard error is kept there.
int RunTestProcess(const std::string& fullName, const Environment& environment = {},
                   std::string* errorOutput = nullptr);

// The same, without waiting: the process's id, or -1 when it could not start.
pid_t StartTestProcess(const std::string& fullName, const Environment& environment = {});
// Waits up to `seconds` for a process started so: its exit code, 128 + the
// signal that ended it, or -1 when it was still running (it is then killed).
int WaitTestProcess(pid_t process, double seconds);

// Whether a window with that title is on the display of DISPLAY, at any depth.
bool DisplayHasWindowTitled(const std::string& title);
// Maps a window with that title on the display of DISPLAY and keeps it there
// until the process is ended: a stand-in for a message box's process.
[[noreturn]] void ShowWindowTitledUntilEnded(const std::string& title);

}  // namespace TestSupport
