/*
 * Checks the file and folder helpers against the real file system and process state: environment
 * variables, the working folder and the stored data folder. Disk work happens inside a TempDir.
 * The process-wide settings outlive a test, so each test that changes one puts the old value back,
 * through the scoped helpers here or by hand. Expected paths mix both slash kinds because the
 * helpers accept either.
 */
#include "core/FileUtils.h"

#include "core/PathUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace Tesmi;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive the change. The name is kept as a bare pointer, so it must outlive this object;
    // string literals do.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was unset before, which is restored differently from a
    // variable set to an empty string.
    ~ScopedEnv() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

// Restores the working folder when a test has changed it.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() : mSaved(fs::current_path()) {}
    ~ScopedWorkingFolder() { fs::current_path(mSaved); }

private:
    fs::path mSaved;
};

unsigned Mode(const std::string& path) {
    // Zeroed first, so a path that stat can't read gives mode 0 and fails a comparison with 0700.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

}  // namespace

TEST(AppDataFolder, FollowsXdgDataHomeElseHome) {
    TestSupport::TempDir home;
    ScopedEnv homeEnv("HOME", home.Path().c_str());
    const struct { const char* xdg; std::string expected; } cases[] = {
        {"/srv/data/", "/srv/data"},
        {nullptr, home.Path() + "/.local/share"},
        {"", home.Path() + "/.local/share"},
        {"relative/data", home.Path() + "/.local/share"},  // not absolute: ignored
        {"/", home.Path() + "/.local/share"},              // never the file-system root
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(GetAppDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(AppDataFolder, LibraryLookupFindsTheShellFunctionOnly) {
    for (const char* library : {"shell32.dll", "SHFOLDER.DLL"}) {
        HMODULE module = nullptr;
        EXPECT_NE(LoadShFolderFunc(library, module), nullptr) << library;
        EXPECT_NE(module, nullptr);
        EXPECT_TRUE(FreeLibrary(module));
    }
    Platform::LibraryExport other("other.dll", "SomethingElse", nullptr);
    for (const char* library : {"other.dll", "missing.dll"}) {
        // Starts as a non-null marker to prove that a failed lookup overwrites it with null. The
        // library other.dll is registered but exports another name, while missing.dll is not
        // registered at all.
        HMODULE module = reinterpret_cast<HMODULE>(1);
        EXPECT_EQ(LoadShFolderFunc(library, module), nullptr) << library;
        EXPECT_EQ(module, nullptr) << library;
    }
}

TEST(FileUtils, MakeFolderPathCreatesMissingPrivateFoldersAndGrantKeepsThemPrivate) {
    TestSupport::TempDir temp;
    fs::create_directory(temp.File("exists"));
    // One path covers an existing parent, both separators and a trailing slash.
    std::string path = temp.Path() + "/exists\\Sarnwick/Velmorrow/";
    MakeFolderPath(path);
    std::string created = temp.File("exists/Sarnwick/Velmorrow");
    ASSERT_TRUE(fs::is_directory(created));
    EXPECT_EQ(Mode(created), 0700u);
    MakeFolderPath(path);  // all there already: no harm
    EXPECT_TRUE(GrantFolderAccess(created));
    EXPECT_EQ(Mode(created), 0700u);
    EXPECT_FALSE(GrantFolderAccess(temp.File("missing")));
    EXPECT_FALSE(MakeDir(created));  // exists
}

TEST(FileUtils, FileWrappersAcceptBothSeparators) {
    TestSupport::TempDir temp;
    fs::create_directory(temp.File("d"));
    FILE* file = OpenCFile(temp.Path() + "\\d\\f.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    EXPECT_EQ(TestSupport::ReadFile(temp.File("d/f.txt")), "x");
    EXPECT_EQ(OpenCFile(temp.File("d/none.txt"), "rb"), nullptr);
    EXPECT_TRUE(DeleteFileByName(temp.Path() + "\\d/f.txt"));
    EXPECT_FALSE(DeleteFileByName(temp.File("d/f.txt")));
}

TEST(FileUtils, WorkingFolderHasNoLengthLimit) {
    ScopedWorkingFolder restore;
    TestSupport::TempDir temp;
    // Each part adds 24 characters, so single names stay short while the whole path outgrows the
    // 255-byte buffer used below.
    std::string deep = temp.Path();
    while (deep.size() < 400) deep += "/folder_with_a_long_name";
    fs::create_directories(deep);

    EXPECT_EQ(ChangeDir(deep + "/missing"), -1);
    ASSERT_TRUE(SetCurrentDir(deep));
    EXPECT_EQ(GetCurrentFolder(), fs::current_path().string());
    EXPECT_GT(GetCurrentFolder().size(), 400u);

    char small[255];
    small[0] = 'x';
    EXPECT_EQ(GetCurrentDir(sizeof small, small), 0);  // does not fit: failure, not garbage
    EXPECT_STREQ(small, "");

    ASSERT_EQ(ChangeDir(temp.Path()), 0);
    char buffer[1024];
    int length = GetCurrentDir(sizeof buffer, buffer);
    // Building the string from the returned length shows that it counts the characters without the
    // terminator. The expected value comes from current_path, because the system may resolve links
    // in the temporary path.
    EXPECT_EQ(std::string(buffer, length), fs::current_path().string());
    EXPECT_EQ(GetFullPath("x.txt"), fs::current_path().string() + "/x.txt");
}

TEST(FileUtils, ProgramNameAndFolder) {
    // Tied to the name of the test executable; renaming that target breaks this test.
    EXPECT_EQ(GetProgramName(), "tests_core");
    EXPECT_TRUE(fs::exists(GetProgramFolder() + "/tests_core"));
    EXPECT_NE(GetProgramFolder().back(), '/');
}

TEST(FileUtils, DataFolderEndsInASeparator) {
    const struct { const char* folder; const char* stored; } cases[] = {
        {"/home/me/Sarnwick", "/home/me/Sarnwick\\"},
        {"/home/me/Sarnwick/", "/home/me/Sarnwick/"},
        {"C:\\x\\", "C:\\x\\"},
        {"", ""},
    };
    // The saved value is either empty or already ends in a separator, so storing it again at the
    // end adds nothing to it.
    std::string saved = GetDataFolder();
    for (const auto& c : cases) {
        SetDataFolder(c.folder);
        EXPECT_EQ(GetDataFolder(), c.stored) << c.folder;
    }
    SetDataFolder(saved);
}
