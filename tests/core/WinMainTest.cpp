#include "FakeServices.h"
#include "core/FileUtils.h"
#include "platform/ProgramEntry.h"
#include "platform/WinMessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A main loop whose start fails the way a renderer set-up failure does.
class FailingLoop : public Fakes::MainLoop {
public:
    using Fakes::MainLoop::MainLoop;
    void Init() override { throw std::string("create back render target failed"); }
};

}  // namespace

TEST(WinMainTest, FatalStartUpTextIsShownAndEndsWithNonZeroCode) {
    TestSupport::TempDir dir;
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    Fakes::Log log;
    auto registry = std::make_shared<Fakes::Registry>(log);
    registry->mLoop = std::make_shared<FailingLoop>(log);
    Fakes::RegistryScope scope(registry);
    std::string shown;
    auto previous = Platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string&, UINT) { return shown = text, IDOK; });

    char commandLine[] = "a b";
    EXPECT_NE(0, WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL));
    EXPECT_EQ("create back render target failed", shown);
    // The shutdown runs before the program ends, not from a static
    // destructor after the archive machinery it saves through is gone.
    const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry); };
    ASSERT_NE(log.end(), at("loop.Shutdown"));
    EXPECT_LT(at("app.HandleArguments 1 a b"), at("app.Shutdown"));
    EXPECT_LT(at("app.Shutdown"), at("loop.Shutdown"));

    Platform::SetMessageBoxHandler(previous);
    registry->Shutdown();
    Tesmi::SetDataFolder("");
}
