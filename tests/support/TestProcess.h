#pragma once
// Runs one test of this test program in a fresh process of its own: a process
// that shares nothing with this one (no display connection, no audio device,
// no registered names), as a second start of a program does.
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the test `fullName` ("Suite.Name", disabled tests included) with the
// variables added to its environment and waits for it. Returns its exit code,
// or -1 when it could not be started or did not exit by itself. The process
// runs the one test whole, whatever shard of the tests this process runs.
int RunTestProcess(const std::string& fullName, const Environment& environment = {});

}  // namespace TestSupport
