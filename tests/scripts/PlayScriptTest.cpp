// scripts/play against stand-ins for the package check, CMake and the game:
// a tree it has configured goes straight to ninja and starts the game from
// data/; an unconfigured tree is set up and configured first.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TestSupport.h"
#include "scripts/StandInTools.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::TempDir;
using TestSupport::WriteFile;

using StandInTools::WriteTool;

TEST(PlayScript, ABuiltTreeStartsTheGameWithoutSetupConfigureOrBuild) {
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured ? "configured tree" : "new tree");
        TempDir dir;
        const std::string bin = dir.File("bin"), calls = dir.File("calls"), build = dir.File("build");
        // The package check reports everything installed; CMake writes the
        // build file the real one would, with the game already built.
        WriteTool(bin + "/dpkg-query", "echo dpkg-query >> '" + calls + "'\necho 'install ok installed'\n");
        const std::string ninjaFile = "rule touch\n  command = touch $out\nbuild velmorrow: touch\n";
        WriteTool(bin + "/cmake", "echo cmake >> '" + calls + "'\nprintf '" + ninjaFile + "' > '" + build +
                                      "/build.ninja'\n");
        WriteTool(build + "/velmorrow", "echo \"game in $(pwd) with $*\" >> '" + calls + "'\n");
        if (configured) WriteFile(build + "/build.ninja", ninjaFile);

        const std::string command = "TESMI_PLAY_BUILD_DIR='" + build + "' PATH='" + bin + "':\"$PATH\" '" +
                                    TestSupport::DemoDataFolder() + "/../scripts/play' --window >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
        const std::string log = ReadFile(calls);
        EXPECT_EQ(configured, log.find("dpkg-query") == std::string::npos) << log;
        EXPECT_EQ(configured, log.find("cmake") == std::string::npos) << log;
        EXPECT_NE(std::string::npos, log.find("/data with --window")) << log;
    }
}

// "--at <class>" becomes the game's switch "-at=<class>"; the other arguments pass as they are.
TEST(PlayScript, AtAChapterPassesTheSeedSwitchAndKeepsTheOtherArguments) {
    TempDir dir;
    const std::string calls = dir.File("calls"), build = dir.File("build");
    WriteFile(build + "/build.ninja", "rule touch\n  command = touch $out\nbuild velmorrow: touch\n");
    WriteTool(build + "/velmorrow", "for a in \"$@\"; do echo \"arg $a\" >> '" + calls + "'; done\n");
    const std::string command = "TESMI_PLAY_BUILD_DIR='" + build + "' '" + TestSupport::DemoDataFolder() +
                                "/../scripts/play' --window --at TLocationB >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(ReadFile(calls), "arg --window\narg -at=TLocationB\n");
}

}  // namespace
