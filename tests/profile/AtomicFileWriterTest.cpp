#include "profile/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

using namespace Tesmi;

namespace {

// The names in the folder.
std::vector<std::string> Names(const TestSupport::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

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
