// The program's one-instance name and its message box's process: no child
// keeps the name past the program's end, and a stop signal ends the program
// with its box.
#include "core/WinMainLoop.h"
#include "platform/WinError.h"
#include "platform/WinMessageBox.h"
#include "platform/WinWindow.h"
#include "support/TestProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* kBoxTestNameVariable = "TESMI_TEST_INSTANCE_NAME";
constexpr const char* kBoxTestChildFileVariable = "TESMI_TEST_CHILD_FILE";
constexpr const char* kBoxTestTitleVariable = "TESMI_TEST_BOX_TITLE";
constexpr const char* kBoxTestLoopSignalsVariable = "TESMI_TEST_LOOP_SIGNALS";

std::wstring BoxTestWideName(const char* name)
{
    return std::wstring(name, name + std::string(name).size());
}

// Takes the name from the variable; false (and a failed test) when another process has it.
bool BoxTestTakeInstanceName()
{
    const char* name = std::getenv(kBoxTestNameVariable);
    if (!name) {
        ADD_FAILURE() << "no name given";
        return false;
    }
    EXPECT_NE(0u, RegisterWindowMessageW(BoxTestWideName(name).c_str()));
    EXPECT_EQ(DWORD{ERROR_SUCCESS}, GetLastError()) << "another process holds the name";
    return GetLastError() == ERROR_SUCCESS;
}

// Polls the display until a window of that title is there (or gone); false when it did not come (or go).
bool BoxTestWindowShownWithin(const std::string& title, bool shown, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (TestSupport::DisplayHasWindowTitled(title) != shown) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Run as a game that owns the name and forks a child that keeps everything
// the game had, as a message box's process does; the game then ends and the
// child lives on. Its id goes to the file named by a variable.
TEST(MessageBoxProcess, DISABLED_OwnsTheNameAndLeavesAChild)
{
    ASSERT_TRUE(BoxTestTakeInstanceName());
    const char* file = std::getenv(kBoxTestChildFileVariable);
    ASSERT_TRUE(file);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Away from the test's output, which would otherwise stay open.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        for (;;)
            pause();
    }
    std::ofstream(file) << child;
}

// Run as a later start: it must take the name.
TEST(MessageBoxProcess, DISABLED_TakesTheName)
{
    BoxTestTakeInstanceName();
}

TEST(MessageBoxProcess, ANameIsFreeOnceItsOwnerEndedThoughItsChildLivesOn)
{
    TestSupport::TempDir dir;
    const std::string name = "NotifyOrphanTest" + std::to_string(getpid());
    const std::string file = dir.File("child");
    ASSERT_EQ(0, TestSupport::RunTestProcess("MessageBoxProcess.DISABLED_OwnsTheNameAndLeavesAChild",
                                             {{kBoxTestNameVariable, name}, {kBoxTestChildFileVariable, file}}));
    pid_t child = 0;
    std::ifstream(file) >> child;
    ASSERT_GT(child, 0);
    EXPECT_EQ(0, kill(child, 0)) << "the child lives on";
    EXPECT_EQ(0, TestSupport::RunTestProcess("MessageBoxProcess.DISABLED_TakesTheName", {{kBoxTestNameVariable, name}}))
        << "a start after the owner's end takes the name over";
    kill(child, SIGKILL);
}

// Run as a game that owns the name and shows a start-up error's box, with
// the main loop's stop signals or with none of its own. Closed by the
// signal, the box returns and the game ends as after its OK.
TEST(MessageBoxProcess, DISABLED_ShowsAnErrorBox)
{
    ASSERT_TRUE(BoxTestTakeInstanceName());
    const char* title = std::getenv(kBoxTestTitleVariable);
    ASSERT_TRUE(title);
    std::unique_ptr<Tesmi::WinMainLoop> loop;
    if (std::getenv(kBoxTestLoopSignalsVariable))
        loop = std::make_unique<Tesmi::WinMainLoop>();
    // As SDL shows a box on this display: from a child it forks and waits
    // for through any signal.
    const Platform::BoxShow previous =
        Platform::SetBoxShow([](UINT, const std::string& caption, const std::string&) {
            const pid_t box = fork();
            if (box == 0)
                TestSupport::ShowWindowTitledUntilEnded(caption);
            int status = 0;
            while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
            }
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        });
    MessageBoxA(nullptr, "A start-up error waits for its OK.", title, MB_OK | MB_ICONERROR);
    Platform::SetBoxShow(previous);
}

// SIGTERM while the box is up ends the game and its box (the box's own
// process too, which would otherwise stay on screen), and the name is free
// for the next start.
TEST(MessageBoxProcess, AStopSignalEndsTheGameWithItsBox)
{
    const struct {
        const char* what;
        bool loopSignals;
        int exitCode;
    } cases[] = {
        // The box returns and the game ends as after its OK.
        {"under the main loop's signals", true, 0},
        {"under the default signals", false, 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "NotifyBoxTest" + std::to_string(getpid()) + (c.loopSignals ? "L" : "D");
        const std::string title = "Start-up error " + name;
        TestSupport::Environment environment = {{kBoxTestNameVariable, name}, {kBoxTestTitleVariable, title}};
        if (c.loopSignals)
            environment.push_back({kBoxTestLoopSignalsVariable, "1"});
        const pid_t game = TestSupport::StartTestProcess("MessageBoxProcess.DISABLED_ShowsAnErrorBox", environment);
        ASSERT_GT(game, 0);
        if (!BoxTestWindowShownWithin(title, true, 60)) {
            TestSupport::WaitTestProcess(game, 0);
            FAIL() << "the box never showed";
        }
        ASSERT_EQ(0, kill(game, SIGTERM));
        EXPECT_EQ(c.exitCode, TestSupport::WaitTestProcess(game, 20)) << "the game ended";
        EXPECT_TRUE(BoxTestWindowShownWithin(title, false, 10)) << "the box went with the game";
        EXPECT_EQ(0, TestSupport::RunTestProcess("MessageBoxProcess.DISABLED_TakesTheName", {{kBoxTestNameVariable, name}}))
            << "no box keeps the name";
    }
}

}  // namespace
