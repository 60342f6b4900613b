/*
 * Feeds resource lists and atlas sets to a resource manager and checks the records they produce:
 * ids, paths, groups, animation tables and atlas regions. The fixture's helpers wrap a body in the
 * right root element, write it to a temporary directory and load it into one manager, so lists
 * loaded in the same test build on each other. An atlas set is read after the list whose records
 * it places, and it adds records for paths the list lacks. The failure tests pin the exact message
 * and line, and that records read before the error stay.
 */
#include <gtest/gtest.h>

#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

class ResourceLists : public ::testing::Test {
protected:
    ResourceLists() {
        // With this factory the images are FakeImage objects, which the atlas test casts back to
        // in order to read their placement and texture.
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
    }
    // Writes a list file and reads it.
    bool Load(const std::string& name, const std::string& body) {
        WriteFile(dir.File(name), "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "</ResourceManifest>\n");
        return manager.LoadResourceManifest(dir.File(name));
    }
    bool LoadAtlas(const std::string& body) {
        WriteFile(dir.File("atlas.xml"), "<AtlasSet>\n" + body + "</AtlasSet>\n");
        return manager.LoadAtlasSet(dir.File("atlas.xml"));
    }
    TempDir dir;
    ResourceManager manager;
};

}  // namespace

TEST_F(ResourceLists, DefaultsCarryAcrossSectionsAndLists) {
    ASSERT_TRUE(Load("a.xml",
                     "<Resources id=\"Common\">\n"
                     "<SetDefaults path=\"images\\\" idprefix=\"IMAGE_\"/>\n"
                     "<Image path=\"door\"/>\n"
                     "<Font path=\"fonts/f1.txt\" id=\"F1\" corScaleX=\"2\" upper=\"TRUE\"/>\n"
                     "</Resources>\n"
                     "<Resources>\n<Sound path=\"click\"/>\n</Resources>\n"));
    // This list sets no defaults of its own. The path and id prefix given in a.xml still apply to
    // it, because they live in the manager and not in a single read.
    ASSERT_TRUE(Load("b.xml", "<Resources id=\"Room\">\n<Image path=\"gfx/ui/Arrow.png\"/>\n</Resources>\n"));
    EXPECT_EQ(manager.ErrorMessage(), "");

    const auto* door = manager.GetImageRes("IMAGE_door");
    ASSERT_TRUE(door);
    // The default path ends in a backslash, which comes out as the single forward slash between
    // folder and name.
    EXPECT_EQ(door->mPath, "images/door");
    EXPECT_EQ(door->mGroup, "Common");
    // Without an id attribute the id is built from the prefix and the bare file name:
    // gfx/ui/Arrow.png loses folders and extension and becomes IMAGE_Arrow. The stored path keeps
    // both.
    const auto* arrow = manager.GetImageRes("IMAGE_Arrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->mPath, "images/gfx/ui/Arrow.png");
    EXPECT_EQ(arrow->mGroup, "Room");
    // A section without id continues the previous one's group.
    const auto* click = manager.GetRes(ResourceManager::kSound, "IMAGE_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->mGroup, "Common");
    // Fonts go to the front of their group's list.
    EXPECT_EQ(manager.GetGroupIds("Common"), (std::vector<std::string>{"IMAGE_F1", "IMAGE_door", "IMAGE_click"}));
    // Records of kind kFont are FontRes objects, so the cast needs no check at run time.
    const auto* font = static_cast<const ResourceManager::FontRes*>(manager.GetRes(ResourceManager::kFont, "IMAGE_F1"));
    EXPECT_EQ(font->mScaleX, 2.0f);
    // Only corScaleX was given; the other scale stays at 1.
    EXPECT_EQ(font->mScaleY, 1.0f);
    EXPECT_TRUE(font->mUpper);
    // The font, the image and the sound each count once, including the sound from the section
    // without an id.
    EXPECT_EQ(manager.CountGroupResources("Common"), 3);
}

TEST_F(ResourceLists, StructuralErrorsEndTheListAndFailIt) {
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"<Resources>\n<Image path=\"a\"/>\n</Resources>\n", "No id specified in section Resources. on Line 3"},
        {"<Resources id=\"G\">\n<Image id=\"x\"/>\n</Resources>\n", "No path specified. on Line 4"},
        {"<Resources id=\"G\">\n<Picture path=\"a\"/>\n</Resources>\n", "Invalid Section 'Picture' on Line 4"},
        {"<Stuff/>\n", "Invalid Section 'Stuff' on Line 3"},
        {"<Resources id=\"G\">\n<Image path=\"a\"><Image path=\"b\"/></Image>\n</Resources>\n",
         "Unexpected element found. on Line 4"},
        {"<Resources id=\"G\">\n<Image path=\"a\" anim=\"PingPong\"/>\n<Image path=\"z\"/></Resources>\n",
         "Invalid animation type. on Line 4"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new manager for each case keeps groups and defaults from carrying over. With a shared
        // one, the section without an id could continue a group from an earlier case.
        ResourceManager fresh;
        const std::string name = "bad" + std::to_string(n++) + ".xml";
        WriteFile(dir.File(name), "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + std::string(c.body) +
                                      "</ResourceManifest>\n");
        EXPECT_FALSE(fresh.LoadResourceManifest(dir.File(name))) << c.body;
        EXPECT_EQ(fresh.ErrorMessage(), std::string(c.error) + " in File '" + dir.File(name) + "'") << c.body;
        // Only the last body declares z, after its faulty image, so that is the case where this
        // check has something to catch.
        EXPECT_FALSE(fresh.GetImageRes("z")) << "reading went on past the error";
    }
    EXPECT_FALSE(manager.LoadResourceManifest(dir.File("missing.xml")));
    // rfind with position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(manager.ErrorMessage().rfind("Resource file not found: " + dir.File("missing.xml"), 0), 0u);

    WriteFile(dir.File("root.xml"), "<Other>\n<Resources id=\"G\"><Image path=\"kept\"/></Resources>\n</Other>\n");
    EXPECT_FALSE(manager.LoadResourceManifest(dir.File("root.xml")));
    EXPECT_TRUE(manager.GetImageRes("kept"));  // reading went on after the wrong root
}

TEST_F(ResourceLists, DuplicateIdEndsTheSecondListKeepingTheFirstRecord) {
    ASSERT_TRUE(Load("a.xml", "<Resources id=\"A\"><Image path=\"one\" id=\"X\"/></Resources>\n"));
    // The list is read in order: b1 is registered, the second X stops the reading, and b3 is never
    // reached.
    EXPECT_FALSE(Load("b.xml", "<Resources id=\"B\"><Image path=\"b1\"/><Image path=\"two\" id=\"X\"/>"
                               "<Image path=\"b3\"/></Resources>\n"));
    EXPECT_EQ(manager.ErrorMessage().rfind("Resource already defined.", 0), 0u);
    EXPECT_EQ(manager.GetImageRes("X")->mPath, "one");
    EXPECT_TRUE(manager.GetImageRes("b1"));
    EXPECT_FALSE(manager.GetImageRes("b3"));
}

TEST_F(ResourceLists, AnimationAttributesBuildFrameTables) {
    ASSERT_TRUE(Load("a.xml",
                     "<Resources id=\"A\">\n"
                     "<Image path=\"pp\" rows=\"2\" cols=\"2\" anim=\"pingpong\" framedelay=\"10\" framemap=\"3,3\"/>\n"
                     "<Image path=\"once\" cols=\"4\" anim=\"once\" framedelay=\"5\" enddelay=\"20\"/>\n"
                     "<Image path=\"zero\" cols=\"0\" rows=\"0\"/>\n"
                     "<Image path=\"per\" cols=\"3\" anim=\"loop\" perframedelay=\"1,0,\"/>\n"
                     "</Resources>\n"));
    const AnimDesc& pp = manager.GetImageRes("pp")->mAnim;
    // Two rows by two columns give frames 0 to 3. Ping-pong plays them forward and then back
    // without repeating either end, which makes six entries, and this sequence replaces the
    // framemap "3,3".
    EXPECT_EQ(pp.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    // Six entries of 10 each.
    EXPECT_EQ(pp.mTotalDuration, 60);
    // Time 25 falls in entry 2, which shows frame 2. Time 45 falls in entry 4, frame 2 on the way
    // back, and 55 in entry 5, frame 1.
    EXPECT_EQ(pp.GetFrame(25), 2);
    EXPECT_EQ(pp.GetFrame(45), 2);
    EXPECT_EQ(pp.GetFrame(55), 1);

    const AnimDesc& once = manager.GetImageRes("once")->mAnim;
    // enddelay replaces the delay of the last frame only, so the total is 5 + 5 + 5 + 20 = 35.
    EXPECT_EQ(once.mPerFrameDelays, (std::vector<int>{5, 5, 5, 20}));
    EXPECT_EQ(once.mTotalDuration, 35);
    // The third frame covers times 10 to 14, so 14 is the last moment before frame 3.
    EXPECT_EQ(once.GetFrame(14), 2);
    // An animation that plays once stays on its last frame from the total duration onwards instead
    // of wrapping round.
    for (int t : {35, 36, 1000}) EXPECT_EQ(once.GetFrame(t), 3);

    // Zero rows or columns are raised to 1, so a cell size can be worked out by dividing by them.
    EXPECT_EQ(manager.GetImageRes("zero")->mCols, 1);
    EXPECT_EQ(manager.GetImageRes("zero")->mRows, 1);

    // "1,0," reads 1, 0, 0; entries below 1 take the frame delay.
    const AnimDesc& per = manager.GetImageRes("per")->mAnim;
    // This image gives no framedelay, so the two zeros take a default delay of 1.
    EXPECT_EQ(per.mPerFrameDelays, (std::vector<int>{1, 1, 1}));
}

TEST_F(ResourceLists, AtlasPlacesSharedRegionsAndRoundsSizes) {
    ASSERT_TRUE(Load("a.xml", "<Resources id=\"A\"><Image path=\"gfx/a\" id=\"A1\"/><Image path=\"gfx/a\" id=\"A2\"/>"
                              "<Image path=\"gfx/b\"/></Resources>\n"));
    // The atlas path GFX\A finds the records declared as gfx/a: neither case nor the kind of slash
    // matters. The nested ID elements name the records that share the region, while an image
    // without them is matched by its path alone.
    ASSERT_TRUE(LoadAtlas("<Atlas width=\"1000\" height=\"600\">\n"
                          "<Image path=\"GFX\\A\" X=\"0\" Y=\"0\"><ID id=\"A1\"/><ID id=\"A2\"/></Image>\n"
                          "<Image path=\"gfx/b\" X=\"64\" Y=\"0\" rot=\"true\"></Image>\n"
                          "<Image path=\"gfx/c\" X=\"128\" Y=\"0\"></Image>\n"
                          "</Atlas>\n<Atlas><Image path=\"gfx/d\" X=\"1\" Y=\"2\"/></Atlas>\n"));

    const auto* a1 = manager.GetImageRes("A1");
    const auto* a2 = manager.GetImageRes("A2");
    ASSERT_TRUE(a1->mAtlasInfo && a2->mAtlasInfo);
    EXPECT_EQ(a1->mImage, a2->mImage);  // one region for both ids
    const auto atlas = a1->mAtlasInfo->mAtlas;
    // Each side goes up to the next power of two: 1000 becomes 1024, and 600 also becomes 1024,
    // although 512 is nearer.
    EXPECT_EQ(atlas->mWidth, 1024);
    EXPECT_EQ(atlas->mHeight, 1024);
    EXPECT_EQ(atlas->mImageCount, 3);  // a (once), b, c
    EXPECT_TRUE(manager.GetImageRes("b")->mAtlasInfo->mRotated);
    // A path no record declares makes a record named after it.
    const auto* c = manager.GetImageRes("gfx/c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mAtlasInfo->mX, 128);
    const auto* d = manager.GetImageRes("gfx/d");
    // An atlas without a width ends up 1 wide.
    EXPECT_EQ(d->mAtlasInfo->mAtlas->mWidth, 1);

    // Loading gives each image its region and one shared atlas texture.
    WriteFile(dir.File("gfx/a.tga"), TestSupport::SolidTga(2, 2));
    auto* imageA = dynamic_cast<FakeImage*>(manager.GetImage("A1"));
    // The record for gfx/b was declared without an id or prefix, so its id is just b.
    auto* imageB = dynamic_cast<FakeImage*>(manager.GetImage("b"));
    ASSERT_TRUE(imageA && imageB);
    EXPECT_TRUE(imageB->IsPlaced() && imageB->IsRotated());
    EXPECT_EQ(imageB->GetAtlasX(), 64);
    ASSERT_TRUE(imageA->texture);
    EXPECT_EQ(imageA->texture, imageB->texture);
    // The texture takes the rounded size and the image count from the atlas description, not from
    // an image file.
    EXPECT_EQ(imageA->texture->GetWidth(), 1024);
    EXPECT_EQ(imageA->texture->GetExpectedImageCount(), 3);
    // Once the image is loaded, its record gives up the atlas description; the placement is then
    // read from the image, as above.
    EXPECT_FALSE(manager.GetImageRes("b")->mAtlasInfo);
}

TEST_F(ResourceLists, MalformedAtlasSetsFailWithoutThrowing) {
    const char* bodies[] = {
        "<Atlas><Image path=\"p\" X=\"1x\" Y=\"0\"/></Atlas>\n",
        "<Atlas><Image path=\"p\" X=\"\" Y=\"0\"/></Atlas>\n",
        "<Atlas><Image path=\"p\" Y=\"0\"/></Atlas>\n",
        "<Atlas>text</Atlas>\n",
        "<Other/>\n",
    };
    for (const char* body : bodies) {
        // Starts as true so that a load which throws before assigning a result fails the check
        // below as well.
        bool ok = true;
        EXPECT_NO_THROW(ok = LoadAtlas(body)) << body;
        EXPECT_FALSE(ok) << body;
        // The reason names the file and the line the reading stopped on.
        EXPECT_NE(manager.ErrorMessage().find(" on Line 2 in File '" + dir.File("atlas.xml") + "'"), std::string::npos)
            << body << manager.ErrorMessage();
    }
    WriteFile(dir.File("wrong.xml"), "<Atlases/>");
    EXPECT_FALSE(manager.LoadAtlasSet(dir.File("wrong.xml")));
    EXPECT_EQ(manager.ErrorMessage(), "Expecting AtlasSet tag on Line 1 in File '" + dir.File("wrong.xml") + "'");
    EXPECT_FALSE(manager.LoadAtlasSet(dir.File("none.xml")));
    EXPECT_EQ(manager.ErrorMessage(), "Atlas set not found: " + dir.File("none.xml"));
}

// A list or an atlas set cut short fails with the reason, the line and the
// file; the records read before the cut stay.
TEST_F(ResourceLists, FilesCutShortFailNamingTheFileAndLine) {
    const std::string list = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"G\">\n"
                             "<Image id=\"A\" path=\"a.png\"/>\n";
    const std::string atlas = "<AtlasSet>\n<Atlas width=\"64\" height=\"64\">\n";
    const struct {
        const char* what;
        std::string text;
        bool isAtlas;
        std::string reason;
    } cases[] = {
        {"a list between elements", list, false, "the file ends before its elements are closed on Line 5"},
        {"a list inside a tag", list + "<Image id=\"B\" pa", false, "the file ends inside a tag on Line 5"},
        {"a list inside an attribute", list + "<Image id=\"B\" path=\"b", false, "the file ends inside a tag on Line 5"},
        {"an atlas set between elements", atlas, true, "the file ends before its elements are closed on Line 3"},
        {"an atlas set inside a tag", atlas + "<Image path=\"images/lo", true, "the file ends inside a tag on Line 3"},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure inside the loop, since the assertions themselves do
        // not say which cut was being read.
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("cut.xml");
        WriteFile(path, c.text);
        // With a shared manager, the record A left by one list would count as a duplicate in the
        // next.
        ResourceManager fresh;
        fresh.SetImageFactory([] { return std::make_shared<FakeImage>(); });
        EXPECT_FALSE(c.isAtlas ? fresh.LoadAtlasSet(path) : fresh.LoadResourceManifest(path));
        EXPECT_EQ(fresh.ErrorMessage(), "XML syntax error: " + c.reason + " in File '" + path + "'");
        // The cut atlas sets end before a complete image, so there is no record to look for.
        if (!c.isAtlas) {
            EXPECT_TRUE(fresh.GetImageRes("A")) << "the record read before the cut stays";
        }
    }
}
