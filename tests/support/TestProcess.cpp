/*
 * Starts the running test binary again for a single test, and finds or shows X11 windows by title.
 * RunTestProcess and StartTestProcess share Start, which builds the child's environment and then
 * forks and executes. The first blocks until the child ends, while the second returns a process id
 * for WaitTestProcess to poll and reap. The window functions open a display connection of their
 * own on each call and keep nothing between calls.
 */
#include "support/TestProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// Starts the test with its standard error going into `errorPipe` when that is open.
pid_t Start(const std::string& fullName, const Environment& environment, int errorPipe)
{
    // Everything is made before the fork: between fork and exec a child of a
    // process with threads may only make plain system calls.
    std::vector<std::string> variables;
    // Overridden variables are left out of the inherited copy, because a name present twice would
    // leave it to the child's lookup which value counts.
    const auto replaced = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('='));
        // A shard of this program's tests may not hold the one test.
        if (name == "GTEST_TOTAL_SHARDS" || name == "GTEST_SHARD_INDEX" || name == "GTEST_SHARD_STATUS_FILE")
            return true;
        return std::any_of(environment.begin(), environment.end(),
                           [&](const auto& variable) { return variable.first == name; });
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            variables.emplace_back(*entry);
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    // These pointers refer to the strings' own buffers, so `variables` must not change from here
    // until the exec.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = "test-process", all = "--gtest_also_run_disabled_tests", filter = "--gtest_filter=" + fullName;
    char* argv[] = {program.data(), all.data(), filter.data(), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        // The copy on descriptor 2 survives the exec, while the pipe's own descriptors close there
        // through O_CLOEXEC.
        if (errorPipe >= 0 && dup2(errorPipe, 2) < 0)
            _exit(127);
        // Names the running binary whatever the working folder is. If the exec fails, the caller
        // sees exit code 127, not -1.
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    return child < 0 ? -1 : child;
}

}  // namespace

int RunTestProcess(const std::string& fullName, const Environment& environment, std::string* errorOutput)
{
    int errors[2] = {-1, -1};
    if (errorOutput && pipe2(errors, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = Start(fullName, environment, errors[1]);
    // While this process held the write end open, the read below would never meet the end of the
    // output.
    if (errors[1] >= 0)
        close(errors[1]);
    if (errorOutput) {
        errorOutput->clear();
        char buffer[4096];
        ssize_t got = 0;
        // The pipe is drained before waitpid: a child that filled it would block in its write
        // while this process waited for it to end.
        while (child > 0 && (got = read(errors[0], buffer, sizeof buffer)) != 0) {
            if (got > 0)
                errorOutput->append(buffer, static_cast<std::size_t>(got));
            else if (errno != EINTR)
                break;
        }
        close(errors[0]);
    }
    if (child < 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

pid_t StartTestProcess(const std::string& fullName, const Environment& environment)
{
    return Start(fullName, environment, -1);
}

int WaitTestProcess(pid_t process, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(process, &status, WNOHANG);
        // A child ended by signal 9, for example, gives 128 + 9 = 137.
        if (done == process)
            return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        if (done < 0)
            return -1;
        // Checked after the poll, so even a wait of 0 seconds notices a child that has already
        // ended.
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return -1;
}

namespace {

// Searches depth first and stops at the first exact match. The recursion matters because a window
// manager may put a titled window inside a frame of its own.
bool HasWindowTitled(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool same = title == name;
        XFree(name);
        if (same)
            return true;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = HasWindowTitled(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// A window that goes while it is looked at is no error of the test.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

bool DisplayHasWindowTitled(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto previous = XSetErrorHandler(IgnoreXError);
    const bool found = HasWindowTitled(display, DefaultRootWindow(display), title);
    // Closing still delivers outstanding errors, so the process-wide handler is put back only
    // afterwards.
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return found;
}

void ShowWindowTitledUntilEnded(const std::string& title)
{
    if (Display* display = XOpenDisplay(nullptr)) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 80, 1, 0, 0xFFFFFF);
        XStoreName(display, window, title.c_str());
        XMapWindow(display, window);
        // Sends the buffered requests; without it the window might never appear, as pause() does
        // not flush them.
        XSync(display, False);
    }
    for (;;)
        pause();
}

}  // namespace TestSupport
