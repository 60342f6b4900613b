// Records found by path: the answer of the manager's path index against a
// plain walk over the records with PathsEqual.
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PathUtils.h"
#include "graphics/ImageLib.h"
#include "resources/FakeImage.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::SolidTga;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

struct Declared {
    const char* id;
    const char* path;
};

// Ids in id order within each path that folds alike, so the oracle's walk
// (the table's order) is plain to read.
const Declared kRecords[] = {
    {"A_SHARED", "shared/Pic"},     {"B_SHARED", "SHARED\\pic"},  {"DOOR", "gfx/Door"},
    {"GLUED", "gfxdoor2"},          {"NESTED", "a/b/c"},           {"RUN", "x//y/"},
    {"UTF", "Caf\xc3\xa9/Sign"},    {"DOTTED", "dots/v1.2/pic"},   {"EDGE", "/lead\\trail\\"},
    {"LAMP", "gfx/Lamp.png"},
};

class ResourcePathIndex : public ::testing::Test {
protected:
    ResourcePathIndex() {
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
        std::string list = "<ResourceManifest><Resources id=\"Index\">";
        for (const Declared& r : kRecords)
            list += std::string("<Image id=\"") + r.id + "\" path=\"" + r.path + "\"/>";
        list += "</Resources></ResourceManifest>";
        WriteFile(dir.File("list.xml"), list);
        EXPECT_TRUE(manager.LoadResourceManifest(dir.File("list.xml"))) << manager.ErrorMessage();
    }

    // What a walk over every record in id order answers: the record of that
    // id, else the first whose path equals the query's without its extension
    // and holds its image, else the first whose path equals it; when none
    // does, the same with the query as written (a path declared with its
    // extension).
    const ResourceManager::ImageRes* Oracle(const std::string& query) {
        if (const auto* exact = manager.GetImageRes(query)) return exact;
        if (const auto* found = WalkForPath(ImageLib::RemoveImageExtension(query))) return found;
        return WalkForPath(query);
    }

    const ResourceManager::ImageRes* WalkForPath(const std::string& path) {
        std::vector<std::string> ids;
        for (const Declared& r : kRecords) ids.push_back(r.id);
        std::sort(ids.begin(), ids.end());
        const ResourceManager::ImageRes* first = nullptr;
        for (const std::string& id : ids) {
            const auto* res = manager.GetImageRes(id);
            if (!PathsEqual(res->mPath, path)) continue;
            if (res->mImage) return res;
            if (!first) first = res;
        }
        return first;
    }

    TempDir dir;
    ResourceManager manager;
    TestSupport::ResourceManagerScope global{&manager};
};

}  // namespace

TEST_F(ResourcePathIndex, FindsWhatPathsEqualFinds) {
    const char* queries[] = {
        "shared/Pic", "SHARED/PIC", "shared\\pic.png", "shared//pic", "/shared/pic/", "sharedpic", "shared/pi",
        "gfx/Door", "GFX\\DOOR.JPG", "gfx/door2", "gfx\\door\\2", "gfx/Door.tga", "gfxdoor", "gfx/Doo",
        "a/b/c", "abc", "a\\\\b//c\\", "A/B/C/D", "x/y", "XY", "x", "caf\xc3\xa9/sign", "CAF\xc3\xa9/SIGN",
        "caf\xc3\x89/sign", "dots/v1.2/pic", "dots/v1.2/pic.png", "dots/v1", "dots/v1.2", "lead/trail",
        "\\\\lead//trail", "leadtrail.png", "", "DOOR", "door", "UTF", "nowhere",
        "gfx/Lamp.png", "GFX\\LAMP.PNG", "gfx/Lamp", "gfx/Lamp.tga",
    };
    for (const char* query : queries)
        EXPECT_EQ(manager.FindImageRes(query), Oracle(query)) << "'" << query << "'";
    // The cases the fold joins find a record at all.
    // A record declared with its extension is found by its path as written,
    // as a saved game names it.
    for (const char* query : {"SHARED/PIC", "gfx/door2", "abc", "XY", "CAF\xc3\xa9/SIGN", "lead/trail", "gfx/Lamp.png"})
        EXPECT_NE(manager.FindImageRes(query), nullptr) << query;
    EXPECT_EQ(manager.FindImageRes("caf\xc3\x89/sign"), nullptr);  // bytes above ASCII keep their case
}

TEST_F(ResourcePathIndex, PrefersTheLoadedRecordThroughReleaseAndReload) {
    WriteFile(dir.File("shared/pic.tga"), SolidTga(2, 2));
    const std::string path = dir.File("SHARED/PIC");
    WriteFile(dir.File("more.xml"), "<ResourceManifest><Resources id=\"More\">"
                                    "<Image id=\"Z_LATE\" path=\"" + dir.File("shared/pic") + "\"/>"
                                    "<Image id=\"M_MID\" path=\"" + dir.File("Shared\\Pic") + "\"/>"
                                    "</Resources></ResourceManifest>");
    ASSERT_TRUE(manager.LoadResourceManifest(dir.File("more.xml"))) << manager.ErrorMessage();
    const auto* mid = manager.GetImageRes("M_MID");
    const auto* late = manager.GetImageRes("Z_LATE");

    // Nothing loaded: the first in id order, though added after the other.
    EXPECT_EQ(manager.FindImageRes(path), mid);
    // The one holding its picture wins while it holds it.
    ASSERT_TRUE(manager.GetImage("Z_LATE"));
    EXPECT_EQ(manager.FindImageRes(path), late);
    EXPECT_EQ(manager.GetImage(path), late->mImage.get());
    manager.DeleteGroup("More");
    EXPECT_FALSE(late->mImage);
    EXPECT_EQ(manager.FindImageRes(path), mid);
    // Loading by path reloads the first record, not a new one.
    const int records = manager.CountGroupImages("");
    Image* reloaded = manager.GetImage(path + ".png");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded, mid->mImage.get());
    EXPECT_EQ(manager.CountGroupImages(""), records);
    EXPECT_EQ(manager.FindImageRes(path), mid);
    for (const char* query : {"shared/Pic", "SHARED/PIC", "DOOR"})
        EXPECT_EQ(manager.FindImageRes(query), Oracle(query)) << query;

    // A path never declared gets a record of its own once, found by either form after.
    WriteFile(dir.File("Loose/One.tga"), SolidTga(1, 1));
    Image* loose = manager.GetImage(dir.File("Loose/One.png"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(manager.GetImage(dir.File("LOOSE\\ONE")), loose);
    EXPECT_EQ(manager.CountGroupImages(""), records + 1);
}

TEST_F(ResourcePathIndex, AtlasImagesReachTheRecordsOfTheirPath) {
    WriteFile(dir.File("atlas.xml"), "<AtlasSet><Atlas width=\"64\" height=\"64\">"
                                     "<Image path=\"SHARED/PIC\" X=\"1\" Y=\"2\"/>"
                                     "<Image path=\"shared\\pic\" X=\"3\" Y=\"4\"><ID id=\"B_SHARED\"/></Image>"
                                     "<Image path=\"gfx/door\" X=\"5\" Y=\"6\"><ID id=\"A_SHARED\"/></Image>"
                                     "</Atlas></AtlasSet>");
    ASSERT_TRUE(manager.LoadAtlasSet(dir.File("atlas.xml")));
    // No id: the first record of the path in id order.
    const auto* a = manager.GetImageRes("A_SHARED");
    ASSERT_TRUE(a->mAtlasInfo);
    EXPECT_EQ(a->mAtlasInfo->mX, 1);
    // An id names its record when its path matches.
    const auto* b = manager.GetImageRes("B_SHARED");
    ASSERT_TRUE(b->mAtlasInfo);
    EXPECT_EQ(b->mAtlasInfo->mX, 3);
    // An id whose record has another path makes a record for the path.
    const auto* made = manager.GetImageRes("gfx/door");
    ASSERT_TRUE(made && made->mAtlasInfo);
    EXPECT_EQ(made->mAtlasInfo->mX, 5);
    EXPECT_FALSE(manager.GetImageRes("DOOR")->mAtlasInfo);
}
