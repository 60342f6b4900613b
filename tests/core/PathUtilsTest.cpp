#include "core/PathUtils.h"

#include <gtest/gtest.h>

using namespace Tesmi;

TEST(PathUtils, FileAndFolderParts) {
    const struct { const char* path; const char* name; const char* stem; } names[] = {
        {"C:\\a\\b.c.txt", "b.c.txt", "b.c"},
        {"x.txt", "x.txt", "x"},
        {"a/b\\c", "c", "c"},
        {"dir.d/file", "file", "file"},  // a "." in the folder is no extension
        {"dir/", "", ""},
    };
    for (const auto& c : names) {
        EXPECT_EQ(GetFileNamePart(c.path, false), c.name) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path, true), c.stem) << c.path;
    }
    EXPECT_EQ(GetFolderPart("C:\\a/b.png", false), "C:\\a");
    // The flag keeps the separator that ends the folder, just as it was written. A bare file name
    // has no folder, with or without it.
    EXPECT_EQ(GetFolderPart("C:\\a/b.png", true), "C:\\a/");
    EXPECT_EQ(GetFolderPart("b.png", true), "");
}

TEST(PathUtils, ExtensionsAndTrailingSeparators) {
    const struct { const char* path; const char* expected; } extensions[] = {
        {"images/sky.png", "images/sky"},
        {"../x", "../x"},
        {"data.old/readme", "data"},
        {".hidden", ".hidden"},
        {"noext", "noext"},
    };
    for (const auto& c : extensions) EXPECT_EQ(RemoveExtension(c.path), c.expected) << c.path;

    // One separator goes per call, so a doubled one leaves one behind.
    EXPECT_EQ(RemoveTrailingSeparator("a/b//"), "a/b/");
    EXPECT_EQ(RemoveTrailingSeparator("a\\"), "a");
    EXPECT_EQ(RemoveTrailingSeparator("a"), "a");
    EXPECT_EQ(RemoveTrailingSeparator(""), "");
}

TEST(PathUtils, PathsEqualIgnoresCaseAndSeparators) {
    // Separators carry no weight at all here: ab equals a/b, and an empty path equals //. Equality
    // therefore does not prove that two paths have the same folders.
    const struct { const char* a; const char* b; bool equal; } cases[] = {
        {"Images/A.PNG", "images\\a.png", true},
        {"ab", "a/b", true},
        {"a//b", "a\\b", true},
        {"a/b/", "a/b", true},
        {"a/b", "a/bc", false},
        {"a/c", "a/b", false},
        {"", "//", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathsEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments catches a comparison that stops at the end of its first path, as
        // a/b against a/bc would.
        EXPECT_EQ(PathsEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(PathUtils, CollapsePath) {
    const struct { const char* path; const char* expected; } cases[] = {
        {"a/./b/../c", "a\\c"},
        {"../../x", "..\\..\\x"},
        {"a/b/c", "a/b/c"},  // no "./": untouched
        {"/a/./b", "a\\b"},
        {"a\\b\\..\\..\\c\\.\\", "c"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        CollapsePath(path);
        EXPECT_EQ(path, c.expected) << c.path;
    }
}

TEST(PathUtils, ResolvePath) {
    // Only the . and .. parts at the start of the path are worked off, each .. taking one folder
    // from the base: ..\img\x.png drops data and appends img\x.png to C:\game\. A base that itself
    // ends in .. is not shortened, so ../x is appended to it unchanged.
    const struct { const char* path; const char* base; const char* expected; } cases[] = {
        {"..\\img\\x.png", "C:\\game\\data\\", "C:\\game\\img\\x.png"},
        {"x.png", "C:/game", "C:/game/x.png"},
        {"D:\\x", "C:\\anything", "D:\\x"},
        {"\\x", "C:\\game\\", "C:\\x"},
        {"..\\..\\..\\x", "C:\\a\\", "C:..\\x"},  // the folder runs out; the rest is kept
        {"./sub/../y.txt", "/home/me", "/home/me/sub/../y.txt"},  // stops at the first name
        {"../y", "/home/me/", "/home/y"},
        {"a/b", "", "a/b"},
        {"../x", "up/../", "up/../../x"},
        {"a/b", "C:\\base", "C:\\base\\a\\b"},  // the base's "\" wins over the path's "/"
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

TEST(PathUtils, MakeRelativePath) {
    const struct { const char* base; const char* path; const char* expected; } cases[] = {
        {"C:\\game\\data\\", "C:\\game\\images\\x.png", ".\\..\\images\\x.png"},
        {"C:\\game\\", "C:\\game\\x.png", ".\\x.png"},
        {"C:\\a", "D:\\a", ""},
        {"c:/GAME/data//sub/", "C:/game/x", ".\\..\\..\\x"},  // case ignored, doubled separator once
        {"C:\\game\\", "C:\\game\\", ".\\"},            // equal texts: the same folder
        {"abc/", "abd", ".\\..\\abd"},                  // no separator before the difference
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.path), c.expected) << c.base << " -> " << c.path;
}
