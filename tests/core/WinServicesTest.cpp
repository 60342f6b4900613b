/*
 * Exercises WinServices through the platform layer's test hooks: a clock that moves on demand, a
 * count of open timer periods and a replaceable message-box handler. Each test builds its own
 * services object, while the hooks and counts belong to the platform, so tests compare against the
 * earlier state or put it back.
 */
#include "core/WinServices.h"

#include "platform/TestClock.h"
#include "platform/WinMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Tesmi;

TEST(WinServices, TimeIsTheMillisecondClockInSeconds) {
    Platform::TestClock clock(1000);
    WinServices services;
    EXPECT_DOUBLE_EQ(services.GetTime(), 1.0);
    clock.Advance(1);
    EXPECT_DOUBLE_EQ(services.GetTime(), 1.001);
    services.Sleep(15);  // the test clock moves instead of the thread waiting
    // 1000 + 1 + 15 = 1016 ms, so Sleep has to run on the same clock that GetTime reads.
    EXPECT_DOUBLE_EQ(services.GetTime(), 1.016);
}

TEST(WinServices, StartupAndShutdownHoldOneTimerPeriod) {
    WinServices services;
    // The count is not tied to this services object, so only the difference from the starting
    // value is checked.
    int before = Platform::OutstandingTimerPeriods();
    services.Startup();
    EXPECT_EQ(Platform::OutstandingTimerPeriods(), before + 1);
    services.Shutdown();
    EXPECT_EQ(Platform::OutstandingTimerPeriods(), before);
}

TEST(WinServices, ShowMessageUsesTheGameCaptionAndTheWindow) {
    struct Shown { HWND owner; std::string text, caption; UINT type; };
    std::vector<Shown> shown;
    auto previous = Platform::SetMessageBoxHandler(
        [&](HWND owner, const std::string& text, const std::string& caption, UINT type) {
            shown.push_back({owner, text, caption, type});
            return IDOK;
        });
    WinServices services;
    services.ShowMessage("before the window");
    HWND window = reinterpret_cast<HWND>(0x1234);
    services.SetWindow(window);
    EXPECT_EQ(services.GetWindow(), window);
    services.ShowMessage("disk full");
    // The handler captures shown by reference, so it has to be replaced before the vector goes,
    // and ahead of ASSERT_EQ, which leaves the test at once on failure.
    Platform::SetMessageBoxHandler(previous);

    ASSERT_EQ(shown.size(), 2u);
    // The first message came before SetWindow, so it has no owner.
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[1].owner, window);
    EXPECT_EQ(shown[1].text, "disk full");
    EXPECT_EQ(shown[1].caption, "2D Game Message");
    EXPECT_EQ(shown[1].type, MB_OK);
}

// Runs under the suite's virtual display; skipped where no display exists.
TEST(WinServices, ClipboardCarriesTextAsUnicode) {
    WinServices services;
    if (services.GetScreenWidth() == 0) GTEST_SKIP() << "no display";
    EXPECT_GT(services.GetScreenHeight(), 0);

    services.SetClipboardText("caf\xE9 \xA9 1");  // code-page bytes above 0x7F
    // Byte 0xE9 becomes U+00E9 and 0xA9 becomes U+00A9. The space after each escape also ends it,
    // as a hex escape takes in every hex digit that follows.
    EXPECT_EQ(services.GetClipboardText(), L"caf\u00E9 \u00A9 1");
    services.SetClipboardText("");
    EXPECT_EQ(services.GetClipboardText(), L"");
}

TEST(WinServices, SmallOperations) {
    WinServices services;
    EXPECT_EQ(services.GetZero(), 0);
    services.IgnoreText("anything");
    void* block = services.Allocate(64);
    ASSERT_NE(block, nullptr);
    // Memory from Allocate is released with std::free, so it has to come from the malloc family.
    std::free(block);
}
