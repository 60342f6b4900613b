/*
 * Checks how a resource manager finds, loads and releases what a list declares. The fixture writes
 * one small image and a list with two images, a font, a music track and a particle, leaving the
 * other files absent so that fallbacks and errors can be seen. Lookups go from an id or a path to
 * a record and load the image on the first request; paths without a record get one with no group.
 * Later tests load and delete whole groups, take images the manager does not hold on to, and ask
 * images for the size and animation kept in their record.
 */
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include "animation/flarnParticleSystem.h"
#include "core/StringUtils.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "resources/FakeImage.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::SolidTga;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

class ResourceLookups : public ::testing::Test {
protected:
    ResourceLookups() {
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
        // The image is 4 by 2 pixels, the base for the sizes expected below. It is the only
        // declared file that exists at this point.
        WriteFile(dir.File("gfx/Door.tga"), SolidTga(4, 2));
        WriteFile(dir.File("list.xml"),
                  "<ResourceManifest><Resources id=\"Room\">"
                  "<SetDefaults path=\"" + dir.Path() + "/gfx\"/>"
                  "<Image id=\"DOOR\" path=\"Door\" cols=\"2\" W=\"100\"/>"
                  "<Image id=\"GONE\" path=\"missing\"/>"
                  "<Font id=\"FONT\" path=\"font.txt\"/>"
                  "<Music id=\"TUNE\" path=\"music/tune\"/>"
                  "<Particle id=\"SPARK\" path=\"spark.ps\"/>"
                  "</Resources></ResourceManifest>");
        EXPECT_TRUE(manager.LoadResourceManifest(dir.File("list.xml"))) << manager.ErrorMessage();
    }

    // Returns the text of the manager's own exception so that it can be compared in one line. Any
    // other exception type passes through and fails the test, and the marker for no exception
    // cannot be mistaken for an expected message.
    std::string Message(const std::function<void()>& f) {
        try {
            f();
        } catch (const ResourceManagerException& e) {
            return e.what();
        }
        return "<no throw>";
    }

    TempDir dir;
    ResourceManager manager;
    TestSupport::ResourceManagerScope global{&manager};
};

}  // namespace

TEST_F(ResourceLookups, ImagesByIdOrPathLoadedOnDemand) {
    Image* door = manager.GetImage("DOOR");
    ASSERT_TRUE(door);
    // The list's W wins over the 4 pixels of the file, while the height, which has no override,
    // still comes from the file.
    EXPECT_EQ(door->GetWidth(), 100);  // the W override
    EXPECT_EQ(door->GetHeight(), 2);
    EXPECT_EQ(manager.GetImageRes("DOOR")->mCellWidth, 50.0f);  // logical width / cols
    // A load is recorded as colour path, bar, alpha path. The alpha file is the same path with an
    // underscore at the end, and neither carries an extension because the list gave none.
    EXPECT_EQ(static_cast<FakeImage*>(door)->loads[0], dir.File("gfx/Door|") + dir.File("gfx/Door_"));

    // The declared path in another case, with either separator and an extension.
    std::string upper = dir.File("GFX\\DOOR.PNG");
    EXPECT_EQ(manager.GetImage(upper), door);
    // HasImage does not accept the path that GetImage has just resolved; it does find the declared
    // id.
    EXPECT_FALSE(manager.HasImage(upper));
    EXPECT_TRUE(manager.HasImage("DOOR"));

    // A missing file still yields the image's fallback.
    EXPECT_TRUE(manager.GetImage("GONE"));
    // A declared record is enough for RequireImage, even when its file is missing.
    EXPECT_NO_THROW(manager.RequireImage("GONE"));

    // An undeclared path makes one record named after the path.
    WriteFile(dir.File("loose.tga"), SolidTga(1, 1));
    Image* loose = manager.GetImage(dir.File("loose.png"));
    ASSERT_TRUE(loose);
    // The record's name drops the .png of the request, and the file actually read is a .tga.
    const auto* record = manager.GetImageRes(dir.File("loose"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mGroup, "");
    EXPECT_EQ(manager.GetImage(dir.File("loose.png")), loose);

    // An empty name gives null and leaves no record behind, unlike an unknown path.
    EXPECT_FALSE(manager.GetImage(""));
    EXPECT_FALSE(manager.FindImageRes(""));
}

TEST_F(ResourceLookups, DottedImagePathsKeepTheirInnerDots) {
    // The two files differ in pixel value, so the pixel shows which one was read. Cutting lid.open
    // at its dot would silently load lid instead.
    WriteFile(dir.File("gfx/lid.tga"), SolidTga(1, 1, 0xFF000001));
    WriteFile(dir.File("gfx/lid.open.tga"), SolidTga(1, 1, 0xFF000002));
    const struct {
        // .png is removed as an extension, while .open is part of the name and stays.
        const char* path;
        std::uint32_t pixel;
        const char* colour;  // the files the image was asked to read
        const char* alpha;
    } cases[] = {
        {"gfx/lid", 0xFF000001, "gfx/lid", "gfx/lid_"},
        {"gfx/lid.open", 0xFF000002, "gfx/lid.open", "gfx/lid.open_"},
        {"gfx/lid.png", 0xFF000001, "gfx/lid", "gfx/lid_"},
        {"gfx/lid.open.png", 0xFF000002, "gfx/lid.open", "gfx/lid.open_"},
    };
    for (const auto& c : cases) {
        auto* image = static_cast<FakeImage*>(manager.GetImage(dir.File(c.path)));
        ASSERT_TRUE(image) << c.path;
        ASSERT_EQ(image->pixels.size(), 1u) << c.path;
        EXPECT_EQ(image->pixels[0], c.pixel) << c.path;
        // Each file is requested twice, with and without .png, yet each image has been read only
        // once.
        ASSERT_EQ(image->loads.size(), 1u) << c.path;
        EXPECT_EQ(image->loads[0], dir.File(c.colour) + "|" + dir.File(c.alpha)) << c.path;
    }
    // Declared with an extension, the alpha file keeps that extension.
    WriteFile(dir.File("dotted.xml"), "<ResourceManifest><Resources id=\"Dots\">"
                                      "<SetDefaults path=\"" + dir.Path() + "/gfx\"/>"
                                      "<Image id=\"LID_OPEN\" path=\"lid.open.tga\"/>"
                                      "</Resources></ResourceManifest>");
    ASSERT_TRUE(manager.LoadResourceManifest(dir.File("dotted.xml"))) << manager.ErrorMessage();
    auto* declared = static_cast<FakeImage*>(manager.GetImage("LID_OPEN"));
    ASSERT_TRUE(declared);
    // The underscore goes before the last extension, giving lid.open_.tga.
    EXPECT_EQ(declared->loads.at(0), dir.File("gfx/lid.open.tga|") + dir.File("gfx/lid.open_.tga"));
}

TEST_F(ResourceLookups, RequireThrowsWithMessageAndFindsAnswerNull) {
    EXPECT_EQ(Message([&] { manager.RequireImage(""); }), "Image resource not found: ");
    EXPECT_EQ(Message([&] { manager.RequireSoundId("NOPE"); }), "Sound resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.GetMusicPath("NOPE"); }), "Music resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.RequireFont("NOPE"); }), "Font resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.RequireParticle("NOPE"); }), "Particle resource not found: NOPE");
    // The text of the latest exception also stays available as the manager's error message.
    EXPECT_EQ(manager.ErrorMessage(), "Particle resource not found: NOPE");

    EXPECT_EQ(manager.GetMusicPath("TUNE"), dir.Path() + "/gfx/music/tune");
    // RequireFont throws for an undeclared id, not for a font that has yet to load, so callers can
    // get null from it.
    EXPECT_EQ(manager.RequireFont("FONT"), nullptr);  // declared, not loaded
    EXPECT_EQ(manager.FindFont("NOPE"), nullptr);
    EXPECT_EQ(manager.FindFontByPath("x"), nullptr);
    ASSERT_NE(manager.FindParticle("SPARK"), nullptr);  // a missing description still gives a prototype
    EXPECT_EQ(manager.FindParticle("SPARK")->GetName(), "SPARK");
    // For sounds, -1 takes the place of null as the answer for not found.
    EXPECT_EQ(manager.FindSoundId(""), -1);
    EXPECT_EQ(manager.FindSoundId("NOPE"), -1);  // no sound manager: nothing loads
}

TEST_F(ResourceLookups, GroupLoadAndRelease) {
    // Fonts load first; this one's file is missing: recorded, and the images still load.
    EXPECT_EQ(manager.CountGroupResources("Room"), 3);
    EXPECT_TRUE(manager.LoadGroup("Room"));
    // HasError stays false although a message was recorded, so a missing font alone does not make
    // the group load fail.
    EXPECT_FALSE(manager.HasError());
    EXPECT_EQ(manager.ErrorMessage(), "Failed to load font: " + dir.Path() + "/gfx/font.txt");
    EXPECT_TRUE(manager.GetImageRes("DOOR")->mImage);
    // Releases the images so that the stepwise load below has the whole group to do again.
    manager.DeleteGroup("Room");

    WriteFile(dir.File("gfx/font.txt"),
              "Define CharList\n('A')\nCreateLayer               Main;\nLayerSetImage Main 'glyphs.png';\n"
              "LayerSetAscent Main 1;\nLayerSetAscentPadding Main 0;\nLineSpacingOffset Main 0;\n"
              "LayerSetPointSize Main 1;\n");
    // The description asks for glyphs.png, but the only file written is _glyphs.tga. The font
    // still loads without an error message.
    WriteFile(dir.File("gfx/_glyphs.tga"), SolidTga(1, 1));
    // Starting a load clears the message left by the earlier one, which is why the empty text
    // below proves the font was found.
    manager.StartLoadGroup("Room");
    EXPECT_EQ(manager.ErrorMessage(), "");
    // Each true from LoadOneResource is one resource done. The glyph image appears only while the
    // font is loading, so the total is one above the count of 3 for the group.
    int steps = 0;
    while (manager.LoadOneResource()) ++steps;
    EXPECT_EQ(steps, 4);  // the font, its glyph image made on demand, and the two images
    EXPECT_EQ(manager.ErrorMessage(), "");
    EXPECT_TRUE(manager.GetImageRes("DOOR")->mImage);

    // No such file exists; the image is a fallback, and its record belongs to the group with the
    // empty name.
    Image* loose = manager.GetImage(dir.File("gfx/Door2"));
    ASSERT_TRUE(loose);
    manager.DeleteGroup("Room");
    EXPECT_FALSE(manager.GetImageRes("DOOR")->mImage);
    EXPECT_TRUE(manager.GetImageRes(dir.File("gfx/Door2"))->mImage);  // made on demand: no group
    manager.DeleteGroup("");
    EXPECT_FALSE(manager.GetImageRes(dir.File("gfx/Door2"))->mImage);
    // Deleting a group drops its images but keeps its records, so it can be loaded again.
    EXPECT_TRUE(manager.LoadGroup("Room"));
}

TEST_F(ResourceLookups, UnmanagedImageBelongsToTheCaller) {
    WriteFile(dir.File("solo.tga"), SolidTga(1, 1));
    std::weak_ptr<Image> weak;
    {
        std::shared_ptr<Image> image = manager.GetImageUnmanaged(dir.File("solo"));
        ASSERT_TRUE(image);
        weak = image;
        // The record exists but does not hold the image. The caller's pointer is the only owner,
        // so the image is gone when the block ends.
        EXPECT_FALSE(manager.GetImageRes(dir.File("solo"))->mImage);
    }
    EXPECT_TRUE(weak.expired());
    // A declared, loaded record shares its image.
    Image* door = manager.GetImage("DOOR");
    // For a record that is already loaded, the same object comes back instead of a second copy.
    EXPECT_EQ(manager.GetImageUnmanaged("DOOR").get(), door);
}

TEST_F(ResourceLookups, ImagesAnswerThroughTheirRecord) {
    WriteFile(dir.File("anim.xml"),
              "<ResourceManifest><Resources id=\"Anim\">"
              "<SetDefaults path=\"" + dir.Path() + "/gfx\"/>"
              "<Image id=\"RUN\" path=\"Door\" rows=\"2\" cols=\"2\" "
              "anim=\"pingpong\" framedelay=\"10\"/>"
              "</Resources></ResourceManifest>");
    ASSERT_TRUE(manager.LoadResourceManifest(dir.File("anim.xml"))) << manager.ErrorMessage();

    // The shared pointer keeps the image alive past DeleteGroup at the end, where the test still
    // looks at it.
    std::shared_ptr<Image> run = manager.GetImageShared("RUN", 0);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->GetResourcePath(), dir.File("gfx/Door"));
    EXPECT_EQ(GetImageWidth(run.get()), 2.0f);  // 4 pixels over 2 columns
    EXPECT_EQ(GetImageHeight(run.get()), 1.0f);
    ASSERT_TRUE(GetImageAnimInfo(run.get()));
    // 45 falls in the fifth entry, 40 to 49, which shows frame 2 on the way back.
    EXPECT_EQ(GetImageAnimFrame(run.get(), 45), 2);  // frames 0 1 2 3 2 1, 10 each
    EXPECT_EQ(GetImageWidth(manager.GetImage("DOOR")), 50.0f);  // W 100 over 2 columns

    // Without a record: the image's own size, no animation.
    FakeImage loose;
    loose.LoadFromFiles(dir.File("gfx/Door.tga"), "");
    EXPECT_EQ(loose.GetResourcePath(), "");
    EXPECT_EQ(GetImageWidth(&loose), 4.0f);
    EXPECT_EQ(GetImageHeight(&loose), 2.0f);
    EXPECT_EQ(GetImageAnimInfo(&loose), nullptr);
    EXPECT_EQ(GetImageAnimFrame(&loose, 45), 0);
    EXPECT_EQ(GetImageWidth(nullptr), 0.0f);

    // An image its record lets go of no longer points at it.
    manager.DeleteGroup("Anim");
    EXPECT_EQ(run->GetResourceRecord(), nullptr);
    // While the record was attached the width was one cell, 4 / 2 = 2. Without it the full file
    // width of 4 is the answer again.
    EXPECT_EQ(GetImageWidth(run.get()), 4.0f);
}
