// scripts/tracer-failures picks, from ctest's record of its last run, the
// failed tests whose output shows the leak checker's own tracer failing:
// the only failures scripts/test runs again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

using TestSupport::TempDir;
using TestSupport::WriteFile;

std::string Script() { return TestSupport::DemoDataFolder() + "/../scripts/tracer-failures"; }

// One test's section of LastTest.log as ctest writes it.
std::string Section(int number, const std::string& name, const std::string& output, bool passed) {
    // The total stays at 4 even in the log of two sections further down.
    const std::string n = std::to_string(number) + "/4";
    return n + " Testing: " + name + "\n" + n + " Test: " + name + "\nCommand: \"tests_x\" \"--gtest_filter=" +
           name + "\"\nOutput:\n----------------------------------------------------------\n" + output +
           "\n<end of output>\nTest time =   0.10 sec\n----------------------------------------------------------\n" +
           (passed ? "Test Passed.\n" : "Test Failed.\n") + "\"" + name +
           "\" end time: Dec 12 13:33 UTC\n----------------------------------------------------------\n\n";
}

// Returns what the script prints. The two markers keep a pipe that could not be opened and a
// non-zero exit apart from an empty result, so "" means that the script ended well and picked
// nothing.
std::string Picked(const std::string& folder) {
    std::string out;
    FILE* pipe = popen(("'" + Script() + "' '" + folder + "'").c_str(), "r");
    if (!pipe) return "<no run>";
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    return pclose(pipe) == 0 ? out : "<failed>" + out;
}

// Four sections cover a pass, a tracer failure, a failed check and a crash. The first log is then
// read again with a shorter list of failures, and a second log covers programs run as one test.
TEST(TracerFailures, PicksOnlyFailuresShowingTheTracerFailing) {
    TempDir dir;
    // The test itself reports OK before the leak checker breaks down, so the failure says nothing
    // about the tested code.
    const std::string tracer =
        "[       OK ] A.Passes (12 ms)\n==77==LeakSanitizer has encountered a fatal error.\n"
        "==77==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1";
    WriteFile(dir.File("LastTest.log"),
              "Start testing: Dec 12 13:33 UTC\n----------------------------------------------------------\n" +
                  Section(1, "Suite.Fine", "[  PASSED  ] 1 test.", true) +
                  Section(2, "Suite.TracerFailed", tracer, false) +
                  Section(3, "Suite.Fails", "Expected equality of these values", false) +
                  Section(4, "Suite.Crashes", "Segmentation fault", false) + "End testing: Dec 12 13:33 UTC\n");
    // ctest lists failures as number:name, and the script prints its picks in the same form.
    WriteFile(dir.File("LastTestsFailed.log"), "2:Suite.TracerFailed\n3:Suite.Fails\n4:Suite.Crashes\n");
    EXPECT_EQ("2:Suite.TracerFailed\n", Picked(dir.Path()));

    // The log still shows the tracer failing in test 2, but the list no longer names that test, so
    // nothing is picked.
    WriteFile(dir.File("LastTestsFailed.log"), "3:Suite.Fails\n");
    EXPECT_EQ("", Picked(dir.Path()));

    // A program run whole: a test of it failed, and the tracer failed at its end.
    WriteFile(dir.File("LastTest.log"),
              "Start testing: Dec 12 13:33 UTC\n----------------------------------------------------------\n" +
                  Section(1, "tests_x", "[  FAILED  ] A.Fails (3 ms)\n" + tracer, false) +
                  Section(2, "tests_y_1_of_2", "[  PASSED  ] 2 tests.\n" + tracer, false) +
                  "End testing: Dec 12 13:33 UTC\n");
    // Both outputs hold the tracer's message. tests_x also has a FAILED line of its own, which
    // another run must not hide, so just the second program is picked.
    WriteFile(dir.File("LastTestsFailed.log"), "1:tests_x\n2:tests_y_1_of_2\n");
    EXPECT_EQ("2:tests_y_1_of_2\n", Picked(dir.Path()));

    // With neither log present the script must still exit with 0, or the result would start with
    // "<failed>".
    TempDir empty;
    EXPECT_EQ("", Picked(empty.Path())) << "no run recorded";
}

}  // namespace
