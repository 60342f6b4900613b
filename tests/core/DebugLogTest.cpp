/*
 * Tests the two debug outputs: formatted text to standard output, and timed lines in log.txt
 * inside the data folder. The log test redirects the global data folder to a temporary one and
 * drives time with a test clock, so its output is exact.
 */
#include "core/DebugLog.h"

#include "core/FileUtils.h"
#include "platform/TestClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Tesmi;

TEST(DebugLog, DebugPrintfWritesToStandardOutput) {
    testing::internal::CaptureStdout();
    int written = DebugPrintf("Loading boost::function failed - Can't find function info named '%s'\n", "X::mY");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Loading boost::function failed - Can't find function info named 'X::mY'\n");
    EXPECT_EQ(written, static_cast<int>(out.size()));
}

TEST(DebugLog, LogLinesCarryTimeSinceFirstLineAndLevelLetter) {
    TestSupport::TempDir dir;
    // The data folder is shared by the whole process, so it is put back at the end for later
    // tests.
    const std::string previousFolder = GetDataFolder();
    SetDataFolder(dir.Path());
    // A log left by an earlier run is replaced by the first line of this one.
    TestSupport::WriteFile(dir.File("log.txt"), "old run\n");
    Platform::TestClock clock(5000);

    WriteLogLine(kLogInfo, "start");
    // 61234 ms is 1 minute and 1.234 seconds, shown cut to hundredths as 1:01.23.
    clock.Advance(61234);
    WriteLogLine(kLogError, "late");
    clock.Advance(60 * 60000);
    WriteLogLine(kLogDebug, "d");
    WriteLogLine(kLogWarning, "w");
    // A level without a letter prints a blank in its place.
    WriteLogLine(7, "other");

    EXPECT_EQ(TestSupport::ReadFile(dir.File("log.txt")),
              "[  0:00.00]:I: start\n"
              "[  1:01.23]:E: late\n"
              "[ 61:01.23]:D: d\n"
              "[ 61:01.23]:W: w\n"
              "[ 61:01.23]: : other\n");
    SetDataFolder(previousFolder);
}
