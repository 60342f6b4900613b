#pragma once
// The test programs share one X display without a window manager, where
// every window shown takes the keyboard focus: a window of another test
// program, shown at any moment, takes it from this one's, which would then
// stop updating as an inactive program does, and the server's reports of
// focus and size changes arrive whenever it gets to them. While a filter
// exists, those reports are held back, so a test's window stays as the test
// puts it; the tests drive activation and minimizing with messages of their
// own.
namespace TestSupport {

class FocusReportFilter {
public:
    FocusReportFilter();
    ~FocusReportFilter();
    FocusReportFilter(const FocusReportFilter&) = delete;
    FocusReportFilter& operator=(const FocusReportFilter&) = delete;
};

}  // namespace TestSupport
