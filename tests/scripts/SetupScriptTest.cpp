// scripts/setup run against stand-ins for the package tools: every package
// is reported missing, and apt-get records its arguments and answers as the
// case says.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "support/TestSupport.h"
#include "scripts/StandInTools.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::TempDir;
using TestSupport::WriteFile;

std::string SetupScript() { return TestSupport::DemoDataFolder() + "/../scripts/setup"; }

using StandInTools::WriteTool;

// Lines of the text that contain the part.
int CountLines(const std::string& text, const std::string& part) {
    // A line adds one to the count however often the part occurs in it.
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// Both cases make the first apt-get call fail and differ in its message alone. The script has to
// tell them apart by that text: a held lock means another try, anything else ends the run with
// apt-get's own code.
TEST(SetupScript, WaitsForThePackageManagersLockButNotForOtherFailures) {
    const struct {
        const char* name;
        const char* firstFailure;  // stderr of apt-get's first call, which fails with 100
        int exitCode;
        int updates;
    } cases[] = {
        {"lock held", "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)", 0, 2},
        {"other failure", "E: The repository is not signed.", 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bin = dir.File("bin"), calls = dir.File("calls");
        WriteTool(bin + "/dpkg-query", "exit 1\n");
        WriteTool(bin + "/sudo", "exec \"$@\"\n");
        // The marker file makes just the first call fail: that call creates it and exits with 100,
        // and later calls find it and succeed.
        WriteTool(bin + "/apt-get",
                  "echo \"$*\" >> '" + calls + "'\n"
                  "if [ ! -e '" + dir.File("failed") + "' ]; then\n"
                  "  touch '" + dir.File("failed") + "'\n"
                  "  echo '" + c.firstFailure + "' >&2\n"
                  "  exit 100\n"
                  "fi\n");
        const std::string command = "PATH='" + bin + "':\"$PATH\" '" + SetupScript() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(c.exitCode, WEXITSTATUS(status));
        const std::string log = ReadFile(calls);
        EXPECT_EQ(c.updates, CountLines(log, " update")) << log;
        if (c.exitCode != 0) {
            // After a failed update nothing may be installed.
            EXPECT_EQ(0, CountLines(log, " install")) << log;
            continue;
        }
        EXPECT_EQ(1, CountLines(log, " install")) << log;
        // Three calls carry the option: the failed update, the repeated one and the install.
        EXPECT_EQ(3, CountLines(log, "-o DPkg::Lock::Timeout=")) << "apt-get itself waits for the dpkg lock";
        // The blanks on both sides match the package as a whole argument with another one after
        // it.
        EXPECT_EQ(1, CountLines(log, " libsdl2-dev ")) << log;
    }
}

}  // namespace
