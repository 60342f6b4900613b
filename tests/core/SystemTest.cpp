#include "core/System.h"

#include "FakeServices.h"
#include "core/FileUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", mDir.Path().c_str(), 1); }
    void TearDown() override { Tesmi::SetDataFolder(""); }

    int Run(Fakes::Registry& registry, std::string commandLine = "-changedir /HO x") {
        char* arguments[] = {commandLine.data()};
        return registry.Run(1, arguments);
    }

    std::string DataFolder() const { return mDir.Path() + "/Sarnwick/Velmorrow/"; }

    TestSupport::TempDir mDir;
    Fakes::Log mLog;
};

}  // namespace

TEST_F(SystemTest, StartsAndShutsDownInOrder) {
    auto registry = std::make_shared<Fakes::Registry>(mLog);
    Fakes::RegistryScope scope(registry);
    EXPECT_EQ(0, Run(*registry));
    const Fakes::Log expected = {
        "config " + DataFolder(),
        "os.Startup", "cursor.Init", "zoom.Init",
        "app.HandleArguments 1 -changedir /HO x",
        "loop.Init", "loop.Run 1", "resource manager present",
        "app.Shutdown", "loop.Shutdown", "zoom.Shutdown", "cursor.Shutdown", "os.Shutdown",
        "~loop", "~app", "~os", "~input", "~cursor", "~zoom", "renderer.ReleaseDevice", "~renderer",
    };
    EXPECT_EQ(expected, mLog);
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder()));
    EXPECT_EQ(nullptr, Tesmi::System::GetApplication());
}

// The shutdown asked for again from inside itself (the registry's destructor
// reached through exit() on a lost display, a second close) does nothing: the
// application and the services shut down once, in order.
TEST_F(SystemTest, AShutdownAskedForDuringTheShutdownRunsOnce) {
    auto registry = std::make_shared<Fakes::Registry>(mLog);
    Fakes::RegistryScope scope(registry);
    registry->Populate();
    int calls = 0;
    registry->mApp->mOnShutdown = [&] {
        if (++calls == 1) registry->Shutdown();
    };
    registry->Shutdown();
    registry->Shutdown();
    EXPECT_EQ(calls, 1);
    const Fakes::Log expected = {
        "app.Shutdown", "loop.Shutdown", "zoom.Shutdown", "cursor.Shutdown", "os.Shutdown",
        "~loop", "~app", "~os", "~input", "~cursor", "~zoom", "renderer.ReleaseDevice", "~renderer",
    };
    EXPECT_EQ(expected, mLog);
}

// A process that leaves through exit() from inside the shutdown destroys the
// global registry among its statics: the registry neither shuts the
// application down a second time nor destroys the services the interrupted
// shutdown still uses.
TEST_F(SystemTest, ExitFromInsideTheShutdownLeavesTheServicesAlone) {
    EXPECT_EXIT(
        {
            // Only the global holds the registry, so that exit() destroys it.
            Tesmi::gSystemPtr = std::make_shared<Fakes::Registry>(mLog);
            Tesmi::gSystem = Tesmi::gSystemPtr.get();
            auto& registry = static_cast<Fakes::Registry&>(*Tesmi::gSystem);
            registry.Populate();
            registry.mApp->mOnShutdown = [] {
                static bool once = false;
                if (once) {
                    std::fputs("shut down twice\n", stderr);
                    std::_Exit(3);
                }
                once = true;
                std::exit(0);
            };
            registry.Shutdown();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SystemTest, WithoutApplicationReturnsMinusOneAndTouchesNoFolder) {
    auto registry = std::make_shared<Fakes::Registry>(mLog);
    registry->mMakeApp = false;
    Fakes::RegistryScope scope(registry);
    EXPECT_EQ(-1, Run(*registry));
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() + "/Sarnwick"));
    EXPECT_EQ(nullptr, Tesmi::System::GetConfiguration());
}

TEST_F(SystemTest, RefusedArgumentsSkipTheMainLoopButStillShutDown) {
    auto registry = std::make_shared<Fakes::Registry>(mLog);
    registry->mAppAcceptsArguments = false;
    Fakes::RegistryScope scope(registry);
    EXPECT_EQ(0, Run(*registry));
    for (const char* entry : {"loop.Init", "loop.Run 1"})
        EXPECT_EQ(mLog.end(), std::find(mLog.begin(), mLog.end(), entry)) << entry;
    for (const char* entry : {"app.Shutdown", "loop.Shutdown", "os.Shutdown", "~loop"})
        EXPECT_NE(mLog.end(), std::find(mLog.begin(), mLog.end(), entry)) << entry;
}
