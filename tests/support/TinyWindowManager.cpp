/*
 * Gives tests an X display with a small reparenting window manager on it. ManagedDisplay forks
 * Xvfb, reads the display number from a pipe, then starts this same binary again as the manager
 * and waits for one byte saying that it has the root window. Only then is the display's name set,
 * which RunTest requires. In the manager process a static object enters the event loop before
 * main. There `mFrames` ties each client to its frame from its first map request until it is
 * unmapped or destroyed.
 */
#include "support/TinyWindowManager.h"

#include "support/TestProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Carries the number of the pipe descriptor to report on; its mere presence turns a start of the
// program into the manager.
const char* const kReadyVariable = "TESMI_TINY_WM_READY_FD";

// The manager's state: the frame of each managed client.
struct Frame {
    Window frame = 0;
    int top = 0;  // the client's offset in its frame: the title bar, or 0
};

// Handles events one at a time on a single connection. `mFrames` is keyed by the client window, so
// events about a window without an entry, such as a frame, are passed through or ignored.
class TinyWindowManager {
public:
    explicit TinyWindowManager(Display* display)
        : mDisplay(display),
          mRoot(DefaultRootWindow(display)),
          mMotifHints(XInternAtom(display, "_MOTIF_WM_HINTS", False)),
          mFrameExtents(XInternAtom(display, "_NET_FRAME_EXTENTS", False))
    {
    }

    bool TakeRoot()
    {
        // With the redirect selected, other clients' requests to map or configure top-level
        // windows arrive here as events instead of being carried out. The sync makes the server
        // process this before readiness is reported.
        XSelectInput(mDisplay, mRoot, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(mDisplay, False);
        return true;
    }

    [[noreturn]] void Run()
    {
        for (;;) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            switch (event.type) {
            case MapRequest:
                Manage(event.xmaprequest.window);
                break;
            case ConfigureRequest:
                Configure(event.xconfigurerequest);
                break;
            case PropertyNotify:
                if (event.xproperty.atom == mMotifHints)
                    Redecorate(event.xproperty.window);
                break;
            case UnmapNotify:
                Release(event.xunmap.window, true);
                break;
            case DestroyNotify:
                Release(event.xdestroywindow.window, false);
                break;
            default:
                break;
            }
            // Handlers such as Release only queue requests, so they are sent before the next wait.
            XFlush(mDisplay);
        }
    }

private:
    // A window is decorated unless its Motif hints ask for no decorations.
    bool Decorated(Window client)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool decorated = true;
        if (XGetWindowProperty(mDisplay, client, mMotifHints, 0, 5, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count >= 3) {
            // Xlib hands back format 32 data as an array of long, even where long has 64 bits.
            const long* hints = reinterpret_cast<const long*>(data);
            // Bit 2 of the flags says that the decorations field, hints[2], counts. Flags 2 with
            // decorations 0 means undecorated; flags 0 leaves the window decorated whatever
            // hints[2] holds.
            decorated = (hints[0] & 2) == 0 || hints[2] != 0;
        }
        if (data != nullptr)
            XFree(data);
        return decorated;
    }

    void SetExtents(Window client, int top)
    {
        // The order is left, right, top, bottom; only the title bar takes up room. Xlib expects
        // long elements for format 32 here too.
        const long extents[4] = {0, 0, top, 0};
        XChangeProperty(mDisplay, client, mFrameExtents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(extents), 4);
    }

    // Tells the client where it stands on the root, as a manager must after
    // moving only the frame.
    void TellPosition(Window client)
    {
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(mDisplay, client, &attributes))
            return;
        // The client's own x and y are relative to its frame, so its origin is translated to the
        // root: in a frame at (100, 50) it stands at (100, 50 + top).
        XTranslateCoordinates(mDisplay, client, mRoot, 0, 0, &x, &y, &child);
        XEvent notice{};
        notice.xconfigure.type = ConfigureNotify;
        notice.xconfigure.display = mDisplay;
        notice.xconfigure.event = client;
        notice.xconfigure.window = client;
        notice.xconfigure.x = x;
        notice.xconfigure.y = y;
        notice.xconfigure.width = attributes.width;
        notice.xconfigure.height = attributes.height;
        XSendEvent(mDisplay, client, False, StructureNotifyMask, &notice);
    }

    // The frame goes where the client asked to be, the client below its title bar.
    void Manage(Window client)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(mDisplay, client, &attributes))
            return;
        // A client that already has a frame is only mapped again; a second frame would replace the
        // entry of the first.
        if (attributes.override_redirect || mFrames.count(client)) {
            XMapWindow(mDisplay, client);
            return;
        }
        Frame frame;
        frame.top = Decorated(client) ? kTinyTitleBar : 0;
        frame.frame = XCreateSimpleWindow(mDisplay, mRoot, attributes.x, attributes.y, attributes.width,
                                          attributes.height + frame.top, 0, 0, 0);
        // Once reparented, the client is no longer a child of the root, so its later requests and
        // its unmap and destroy notices come through this selection on the frame.
        XSelectInput(mDisplay, frame.frame, SubstructureRedirectMask | SubstructureNotifyMask);
        // Brings the property changes that lead to Redecorate.
        XSelectInput(mDisplay, client, PropertyChangeMask);
        // Should the manager's connection end, the server moves the client back to the root
        // instead of destroying it along with the frame.
        XAddToSaveSet(mDisplay, client);
        XReparentWindow(mDisplay, client, frame.frame, 0, frame.top);
        SetExtents(client, frame.top);
        mFrames[client] = frame;
        XMapWindow(mDisplay, client);
        XMapWindow(mDisplay, frame.frame);
        XSync(mDisplay, False);
        TellPosition(client);
    }

    void Configure(const XConfigureRequestEvent& request)
    {
        const auto found = mFrames.find(request.window);
        if (found == mFrames.end()) {
            // A window without a frame, such as one not yet mapped, gets what it asked for; the
            // value mask tells which fields count.
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            XConfigureWindow(mDisplay, request.window, static_cast<unsigned>(request.value_mask), &changes);
            return;
        }
        const Frame& frame = found->second;
        XWindowAttributes client;
        if (!XGetWindowAttributes(mDisplay, request.window, &client))
            return;
        // Fields missing from the mask keep their present value. The frame gets the same width,
        // and the height plus the title bar.
        const int width = (request.value_mask & CWWidth) ? request.width : client.width;
        const int height = (request.value_mask & CWHeight) ? request.height : client.height;
        XResizeWindow(mDisplay, request.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XResizeWindow(mDisplay, frame.frame, static_cast<unsigned>(width), static_cast<unsigned>(height + frame.top));
        // A requested position moves the frame, while the client stays at (0, top) inside it. A
        // request with only x = 300 keeps the frame's y.
        if (request.value_mask & (CWX | CWY)) {
            XWindowAttributes outer;
            XGetWindowAttributes(mDisplay, frame.frame, &outer);
            XMoveWindow(mDisplay, frame.frame, (request.value_mask & CWX) ? request.x : outer.x,
                        (request.value_mask & CWY) ? request.y : outer.y);
        }
        XSync(mDisplay, False);
        TellPosition(request.window);
    }

    // Decorations come and go with the frame standing still.
    void Redecorate(Window client)
    {
        const auto found = mFrames.find(client);
        if (found == mFrames.end())
            return;
        Frame& frame = found->second;
        const int top = Decorated(client) ? kTinyTitleBar : 0;
        // Hints can be rewritten without changing the outcome; then nothing is resized and no
        // notice is sent.
        if (top == frame.top)
            return;
        frame.top = top;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(mDisplay, client, &attributes))
            return;
        // The client keeps its size: the frame grows or shrinks by the title bar, and the client
        // shifts down or up inside it.
        XResizeWindow(mDisplay, frame.frame, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height + top));
        XMoveWindow(mDisplay, client, 0, top);
        SetExtents(client, top);
        XSync(mDisplay, False);
        TellPosition(client);
    }

    // A client that withdraws goes back to the root where it stood; one
    // destroyed takes its frame with it.
    void Release(Window client, bool unmapped)
    {
        // After an unmap the entry is gone, so a later destroy notice for the same client ends
        // here.
        const auto found = mFrames.find(client);
        if (found == mFrames.end())
            return;
        // Copied, because erasing the entry ends the life of the stored frame.
        const Frame frame = found->second;
        mFrames.erase(found);
        if (unmapped) {
            XWindowAttributes outer;
            // Adding the title bar's height keeps the client at the same place on the screen. It
            // has to leave the frame before the frame is destroyed, since destroying a window
            // destroys its children.
            if (XGetWindowAttributes(mDisplay, frame.frame, &outer))
                XReparentWindow(mDisplay, client, mRoot, outer.x, outer.y + frame.top);
            XRemoveFromSaveSet(mDisplay, client);
        }
        XDestroyWindow(mDisplay, frame.frame);
    }

    Display* mDisplay;
    Window mRoot;
    Atom mMotifHints;
    Atom mFrameExtents;
    std::map<Window, Frame> mFrames;
};

// A client may vanish between its event and the requests made about it; Xlib's default handler
// would end the manager then.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Xlib calls this when the connection is lost, which is how the manager ends if the server goes
// first. _exit skips the exit handlers and static destructors of the test program.
int EndWithTheServer(Display*)
{
    _exit(0);
}

// The second start of the test program that ManagedDisplay makes runs the
// manager before anything else and never returns.
struct StartManagerIfAsked {
    StartManagerIfAsked()
    {
        const char* ready = std::getenv(kReadyVariable);
        if (ready == nullptr)
            return;
        Display* display = XOpenDisplay(nullptr);
        // Ending before the byte is written closes the pipe, so the waiting ManagedDisplay reads
        // end of file and keeps its name empty.
        if (display == nullptr)
            _exit(2);
        XSetErrorHandler(&IgnoreErrors);
        XSetIOErrorHandler(&EndWithTheServer);
        TinyWindowManager manager(display);
        manager.TakeRoot();
        const int fd = std::atoi(ready);
        if (write(fd, "x", 1) != 1)
            _exit(3);
        close(fd);
        manager.Run();
    }
} gStartManagerIfAsked;

// Reads single bytes so that nothing after the newline is consumed. End of file also ends the
// line, so a server that failed to start yields an empty string.
std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The guard matters because kill() with 0 or -1 addresses whole groups of processes. Resetting the
// id makes a second call do nothing.
void Stop(pid_t& process)
{
    if (process <= 0)
        return;
    kill(process, SIGTERM);
    int status = 0;
    waitpid(process, &status, 0);
    process = -1;
}

}  // namespace

ManagedDisplay::ManagedDisplay()
{
    int server[2];
    if (pipe(server) != 0)
        return;
    mServer = fork();
    if (mServer == 0) {
        close(server[0]);
        const std::string fd = std::to_string(server[1]);
        // Xvfb picks a free display number itself and writes it to the descriptor. With -noreset
        // it does not reset when its last client disconnects.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy closed, the server's end is the only writer, and its exit ends the read.
    close(server[1]);
    const std::string number = mServer > 0 ? ReadLine(server[0]) : std::string();
    close(server[0]);
    if (number.empty())
        return;
    const std::string name = ":" + number;

    int ready[2];
    if (pipe(ready) != 0)
        return;
    mManager = fork();
    if (mManager == 0) {
        close(ready[0]);
        setenv("DISPLAY", name.c_str(), 1);
        setenv(kReadyVariable, std::to_string(ready[1]).c_str(), 1);
        // The filter excludes every test, so this start would run none even if it reached main.
        execl("/proc/self/exe", "tiny-window-manager", "--gtest_filter=-*", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char byte = 0;
    // A failure at any earlier step leaves the name empty, and RunTest then returns false without
    // starting anything.
    if (mManager > 0 && read(ready[0], &byte, 1) == 1)
        mName = name;
    close(ready[0]);
}

ManagedDisplay::~ManagedDisplay()
{
    Stop(mManager);
    Stop(mServer);
}

bool ManagedDisplay::RunTest(const std::string& fullName) const
{
    // DISPLAY is set only for the child, so this process keeps its own display. A failed test and
    // a process that did not exit by itself both give false.
    return !mName.empty() && RunTestProcess(fullName, {{"DISPLAY", mName}}) == 0;
}

}  // namespace TestSupport
