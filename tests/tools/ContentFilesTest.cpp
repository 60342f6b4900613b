// The data folder holds what the placeholder generator writes and nothing
// else: no run's log, no fuzzer's artefact, no stray copy.
#include "tools/placeholders/ChapterTable.h"
#include "tools/placeholders/ContentFiles.h"
#include "tools/placeholders/ContentTables.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GeneratedPaths() {
    std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    Placeholders::MergeSharedFiles(sets);
    return Placeholders::ContentPaths(sets);
}

}  // namespace

TEST(ContentFiles, TheDataFolderHoldsOnlyWhatTheGeneratorWrites) {
    EXPECT_EQ(Placeholders::FilesNotWritten(TestSupport::DemoDataFolder(), GeneratedPaths()),
              std::vector<std::string>{});
}

// Nested files the generator does not name are found, its own files and the
// folder's README are not; a font names its glyph picture too.
TEST(ContentFiles, FilesNotWrittenListsEveryOtherFileBelowTheFolder) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("fonts/small"));
    for (const char* name : {"README.md", "fonts/small/a.txt", "fonts/small/_a.png", "log.txt",
                             "fonts/crash-da39a3ee", "fonts/small/a.txt.bad"})
        TestSupport::WriteFile(dir.File(name), "x");
    Placeholders::ContentSet set{};
    set.fonts.push_back({});
    set.fonts.back().path = "fonts/small/a.txt";
    const std::vector<std::string> written = Placeholders::ContentPaths({set});
    EXPECT_EQ(written, (std::vector<std::string>{"fonts/small/a.txt", "fonts/small/_a.png"}));
    EXPECT_EQ(Placeholders::FilesNotWritten(dir.Path(), written),
              (std::vector<std::string>{"fonts/crash-da39a3ee", "fonts/small/a.txt.bad", "log.txt"}));
}
