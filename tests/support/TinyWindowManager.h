#pragma once
// A private X server with a small reparenting window manager on it, for tests
// of how windows are placed where a window manager frames them. The server
// and the manager are processes of their own; the manager is a second start
// of the test program, which runs it before anything else.
#include <string>

#include <sys/types.h>

namespace TestSupport {

// The manager's title bar: the frame of a decorated window reaches this far
// above its client.
constexpr int kTinyTitleBar = 24;

class ManagedDisplay {
public:
    // Starts the server and the manager; Name() is empty when either failed.
    ManagedDisplay();
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    // The display name, such as ":5".
    const std::string& Name() const { return mName; }
    // Runs the named test of this program on the display in a process of its
    // own (disabled tests included); true when it passed.
    bool RunTest(const std::string& fullName) const;

private:
    pid_t mServer = -1;
    pid_t mManager = -1;
    std::string mName;
};

}  // namespace TestSupport
