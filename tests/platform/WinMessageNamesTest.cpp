#include "platform/WinError.h"
#include "platform/WinWindow.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A registration made by another process of the given user on the given
// display, after this process registered the name: whether it found the
// name taken. The process is forked before this one registers, so it starts
// without the name.
struct OtherProcess {
    const char* what;
    std::string display;
    uid_t user;
    bool expectTaken;
    pid_t pid = -1;
};

TEST(RegisteredMessageNames, AreTakenOnlyForTheSameUserAndDisplay) {
    const char* display = std::getenv("DISPLAY");
    const std::string ownDisplay = display ? display : "";
    std::vector<OtherProcess> others = {
        {"same user and display", ownDisplay, getuid(), true},
        {"another display", ownDisplay + "7", getuid(), false},
    };
    // Only the superuser can start a process as another user.
    if (getuid() == 0) others.push_back({"another user", ownDisplay, 65534, false});

    const std::wstring name = L"NotifyNamesTest" + std::to_wstring(getpid());
    int go[2];
    ASSERT_EQ(0, pipe(go));
    for (OtherProcess& other : others) {
        other.pid = fork();
        ASSERT_GE(other.pid, 0);
        if (other.pid == 0) {
            char byte;
            if (read(go[0], &byte, 1) != 1) _exit(3);
            setenv("DISPLAY", other.display.c_str(), 1);
            if (other.user != getuid() && setuid(other.user) != 0) _exit(4);
            const UINT id = RegisterWindowMessageW(name.c_str());
            _exit(id == 0 ? 5 : GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
        }
    }
    ASSERT_NE(0u, RegisterWindowMessageW(name.c_str()));
    EXPECT_EQ(DWORD{ERROR_SUCCESS}, GetLastError()) << "the first registration owns the name";
    for (size_t i = 0; i < others.size(); ++i) ASSERT_EQ(1, write(go[1], "x", 1));
    for (const OtherProcess& other : others) {
        int status = 0;
        ASSERT_EQ(other.pid, waitpid(other.pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << other.what;
        EXPECT_EQ(other.expectTaken ? 1 : 0, WEXITSTATUS(status)) << other.what;
    }
    close(go[0]);
    close(go[1]);
}

}  // namespace
