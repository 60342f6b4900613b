#include "profile/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "profile/ProfileManager.h"
#include "support/TestSupport.h"

using namespace Tesmi;

namespace {

// The names in the folder.
std::vector<std::string> Names(const TestSupport::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A process that runs until its pipe closes, and the number of one that has
// ended and been waited for.
struct LiveAndDeadProcess {
    LiveAndDeadProcess() {
        int ends[2];
        if (::pipe(ends) != 0) return;
        live = ::fork();
        if (live == 0) {
            ::close(ends[1]);
            char c;
            while (::read(ends[0], &c, 1) > 0) {}
            ::_exit(0);
        }
        ::close(ends[0]);
        pipeEnd = ends[1];
        dead = ::fork();
        if (dead == 0) ::_exit(0);
        ::waitpid(dead, nullptr, 0);
    }
    ~LiveAndDeadProcess() {
        ::close(pipeEnd);
        if (live > 0) ::waitpid(live, nullptr, 0);
    }
    pid_t live = -1;
    pid_t dead = -1;
    int pipeEnd = -1;
};

}  // namespace

// The whole file goes to the disk in one write, so its only steps are the
// opening, that write, the flush, the rename and the folder's flush; a
// failure at any of the first four leaves nothing behind.
TEST(AtomicFileWriterTest, WholeFileGoesInOneWrite) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("save.bin");
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7);
    for (int step : {0, 1, 2, 3}) {
        SetAtomicWriteFailure(step);
        EXPECT_FALSE(WriteFileAtomically(path, bytes)) << step;
        EXPECT_FALSE(std::filesystem::exists(path)) << step;
        EXPECT_TRUE(Names(dir).empty()) << step;
    }
    SetAtomicWriteFailure(4);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    SetAtomicWriteFailure(-1);
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}

// Two processes write one file over and over, each whole files of its own
// letter; every write succeeds and a reader finds the file whole each time.
TEST(AtomicFileWriterTest, TwoProcessesWritingOneFileLeaveItWholeForAReader) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("Profile_01.xml");
    constexpr std::size_t kSize = 32768;
    constexpr int kWrites = 60;
    ASSERT_TRUE(WriteFileAtomically(path, std::string(kSize, 'A')));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kWrites; ++i)
                if (!WriteFileAtomically(path, std::string(kSize, static_cast<char>('A' + w)))) ++failures;
            ::_exit(failures);
        }
    }
    int reads = 0, broken = 0, running = 2;
    int failures[2] = {-1, -1};
    while (running > 0) {
        const std::string text = TestSupport::ReadFile(path);
        ++reads;
        if (text.size() != kSize || text.find_first_not_of(text.empty() ? 'A' : text[0]) != std::string::npos)
            ++broken;
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (failures[w] < 0 && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) {
                failures[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
                --running;
            }
        }
    }
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    EXPECT_EQ(Names(dir), std::vector<std::string>{"Profile_01.xml"}) << "no temporary file is left";
}

// A write cut short by a dead process leaves "<name>.<process>.<n>.tmp": the
// next writer of that name removes it, the folder's cleanup (as the profile
// folder's opening runs it) removes those of every name, and neither touches
// the temporary file of a running process, this one included, or other files.
TEST(AtomicFileWriterTest, TemporaryFilesOfDeadWritersAreRemovedAndLiveOnesKept) {
    LiveAndDeadProcess processes;
    ASSERT_GT(processes.live, 0);
    ASSERT_GT(processes.dead, 0);
    const std::string dead = std::to_string(processes.dead);
    const std::string live = std::to_string(processes.live);
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool keptByWriter;
        bool keptByFolder;
    };
    const std::vector<Case> cases = {
        {"globalcfg.xml." + dead + ".0.tmp", false, false},
        {"globalcfg.xml." + dead + ".17.tmp", false, false},
        {"globalcfg.xml." + live + ".3.tmp", true, true},
        {"globalcfg.xml." + self + ".9.tmp", true, true},
        {"Profile_01.xml." + dead + ".2.tmp", true, false},
        {"globalcfg.xml.bak." + dead + ".2.tmp", true, false},
        {"globalcfg.xml." + dead + ".tmp", true, true},
        {"globalcfg.xml.0" + dead + ".1.tmp", true, true},
        {"globalcfg.xml.x" + dead + ".1.tmp", true, true},
        {"globalcfg.xml.0.1.tmp", true, true},
        {"globalcfg.xml." + dead + ".1.tmp.old", true, true},
        {"." + dead + ".1.tmp", true, true},
    };
    for (const bool wholeFolder : {false, true}) {
        TestSupport::TempDir dir;
        std::vector<std::string> kept;
        for (const Case& c : cases) {
            TestSupport::WriteFile(dir.File(c.name), "partial");
            if (wholeFolder ? c.keptByFolder : c.keptByWriter) kept.push_back(c.name);
        }
        std::filesystem::create_directory(dir.File("Profile_02.xml." + dead + ".0.tmp"));
        kept.push_back("Profile_02.xml." + dead + ".0.tmp");
        if (wholeFolder) {
            SetDataFolder(dir.Path());
            ProfileManager opened;
            SetDataFolder("");
        } else {
            ASSERT_TRUE(WriteFileAtomically(dir.File("globalcfg.xml"), "new"));
            kept.push_back("globalcfg.xml");
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(Names(dir), kept) << (wholeFolder ? "the folder's opening" : "a writer");
    }
}
