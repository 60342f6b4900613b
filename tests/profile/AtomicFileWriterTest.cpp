#include "profile/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

using namespace Tesmi;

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
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << step;
    }
    SetAtomicWriteFailure(4);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    SetAtomicWriteFailure(-1);
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}
