#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include "animation/flarnParticleSystem.h"

#include "graphics/Font.h"
#include "resources/FakeImage.h"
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
        gResourceManager = &manager;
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
    ~ResourceLookups() override { gResourceManager = nullptr; }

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
};

}  // namespace

TEST_F(ResourceLookups, ImagesByIdOrPathLoadedOnDemand) {
    Image* door = manager.GetImage("DOOR");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->GetWidth(), 100);  // the W override
    EXPECT_EQ(door->GetHeight(), 2);
    EXPECT_EQ(manager.GetImageRes("DOOR")->mCellWidth, 50.0f);  // logical width / cols
    EXPECT_EQ(static_cast<FakeImage*>(door)->loads[0], dir.File("gfx/Door|") + dir.File("gfx/Door_"));

    // The declared path in another case, with either separator and an extension.
    std::string upper = dir.File("GFX\\DOOR.PNG");
    EXPECT_EQ(manager.GetImage(upper), door);
    EXPECT_FALSE(manager.HasImage(upper));
    EXPECT_TRUE(manager.HasImage("DOOR"));

    // A missing file still yields the image's fallback.
    EXPECT_TRUE(manager.GetImage("GONE"));
    EXPECT_NO_THROW(manager.RequireImage("GONE"));

    // An undeclared path makes one record named after the path.
    WriteFile(dir.File("loose.tga"), SolidTga(1, 1));
    Image* loose = manager.GetImage(dir.File("loose.png"));
    ASSERT_TRUE(loose);
    const auto* record = manager.GetImageRes(dir.File("loose"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mGroup, "");
    EXPECT_EQ(manager.GetImage(dir.File("loose.png")), loose);

    EXPECT_FALSE(manager.GetImage(""));
    EXPECT_FALSE(manager.FindImageRes(""));
}

TEST_F(ResourceLookups, RequireThrowsWithMessageAndFindsAnswerNull) {
    EXPECT_EQ(Message([&] { manager.RequireImage(""); }), "Image resource not found: ");
    EXPECT_EQ(Message([&] { manager.RequireSoundId("NOPE"); }), "Sound resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.GetMusicPath("NOPE"); }), "Music resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.RequireFont("NOPE"); }), "Font resource not found: NOPE");
    EXPECT_EQ(Message([&] { manager.RequireParticle("NOPE"); }), "Particle resource not found: NOPE");
    EXPECT_EQ(manager.ErrorMessage(), "Particle resource not found: NOPE");

    EXPECT_EQ(manager.GetMusicPath("TUNE"), dir.Path() + "/gfx/music/tune");
    EXPECT_EQ(manager.RequireFont("FONT"), nullptr);  // declared, not loaded
    EXPECT_EQ(manager.FindFont("NOPE"), nullptr);
    EXPECT_EQ(manager.FindFontByPath("x"), nullptr);
    ASSERT_NE(manager.FindParticle("SPARK"), nullptr);  // a missing description still gives a prototype
    EXPECT_EQ(manager.FindParticle("SPARK")->GetName(), "SPARK");
    EXPECT_EQ(manager.FindSoundId(""), -1);
    EXPECT_EQ(manager.FindSoundId("NOPE"), -1);  // no sound manager: nothing loads
}

TEST_F(ResourceLookups, GroupLoadAndRelease) {
    // On-demand record appended to the group while it is current.
    EXPECT_EQ(manager.CountGroupResources("Room"), 3);
    manager.StartLoadGroup("Room");
    int steps = 0;
    while (manager.LoadOneResource()) ++steps;
    EXPECT_EQ(steps, 3);  // the font file is missing: recorded, and the images still load
    EXPECT_EQ(manager.ErrorMessage(), "Failed to load font: " + dir.Path() + "/gfx/font.txt");
    EXPECT_TRUE(manager.GetImageRes("DOOR")->mImage);

    Image* loose = manager.GetImage(dir.File("gfx/Door2"));
    ASSERT_TRUE(loose);
    manager.DeleteGroup("Room");
    EXPECT_FALSE(manager.GetImageRes("DOOR")->mImage);
    EXPECT_TRUE(manager.GetImageRes(dir.File("gfx/Door2"))->mImage);  // made on demand: no group
    manager.DeleteGroup("");
    EXPECT_FALSE(manager.GetImageRes(dir.File("gfx/Door2"))->mImage);
    EXPECT_TRUE(manager.LoadGroup("Room"));
}

TEST_F(ResourceLookups, UnmanagedImageBelongsToTheCaller) {
    WriteFile(dir.File("solo.tga"), SolidTga(1, 1));
    std::weak_ptr<Image> weak;
    {
        std::shared_ptr<Image> image = manager.GetImageUnmanaged(dir.File("solo"));
        ASSERT_TRUE(image);
        weak = image;
        EXPECT_FALSE(manager.GetImageRes(dir.File("solo"))->mImage);
    }
    EXPECT_TRUE(weak.expired());
    // A declared, loaded record shares its image.
    Image* door = manager.GetImage("DOOR");
    EXPECT_EQ(manager.GetImageUnmanaged("DOOR").get(), door);
}
