#include "FakeServices.h"
#include "core/FileUtils.h"
#include "platform/ProgramEntry.h"
#include "platform/WinMessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ("app.HandleArguments 1 a b", log.at(log.size() - 1));

    Platform::SetMessageBoxHandler(previous);
    registry->Shutdown();
    Tesmi::SetDataFolder("");
}
