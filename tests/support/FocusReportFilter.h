#pragma once
// The test programs share one X display without a window manager, where
// every window shown takes the keyboard focus: a window of another test
// program, shown at any moment, takes it from this one's, which would then
// stop updating as an inactive program does, and the server's reports of
// focus and size changes arrive whenever it gets to them. While a filter
// exists, those reports are held back, so a test's window stays as the test
// puts it; the tests drive activation and minimizing with messages of their
// own.
//
// A filter for scripted pointers also holds back every mouse event that the
// script did not push (those carry kScriptedMouseId): the server's own
// motion and crossing events arrive a frame or more late under load, and a
// scripted run must not depend on when they come.
#include <cstdint>

namespace TestSupport {

// The mouse device id of the events a script pushes.
constexpr std::uint32_t kScriptedMouseId = 0x5C;

class FocusReportFilter {
public:
    explicit FocusReportFilter(bool scriptedPointerOnly = false);
    ~FocusReportFilter();
    FocusReportFilter(const FocusReportFilter&) = delete;
    FocusReportFilter& operator=(const FocusReportFilter&) = delete;

private:
    bool mScriptedPointerOnly;
};

}  // namespace TestSupport
