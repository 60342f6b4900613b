/*
 * Compares the manager's texture report, resource report and texture dump with exact expected
 * text. The fixture gives the manager a factory for fake images, writes a manifest and, if one is
 * passed, an atlas set into a temporary directory, and has the manager read them. Loading an image
 * by id then either makes a fake 64 x 64 texture or counts the image on the atlas texture it
 * already holds. Sizes come from the fakes, so the expected numbers can be worked out by hand.
 * Images must be loaded after the lists are read and before a report is taken.
 */
#include "graphics/Image.h"
#include "graphics/ImageTexture.h"
#include "resources/ResourceManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A texture that only knows its size; written to a file it leaves its size.
class FakeTexture : public Tesmi::ImageTexture {
public:
    // Four bytes per pixel: 64 x 64 gives 16384 bytes, reported as 16kb, and 256 x 128 gives
    // 131072 bytes, reported as 128kb.
    FakeTexture(int width, int height, bool created) : mCreated(created) {
        mWidth = width;
        mHeight = height;
        mMemorySize = width * height * 4;
    }
    bool IsValid() const override { return mCreated; }
    bool Create() override { return mCreated = true; }
    bool SaveToFile(const std::string& fileName) override {
        TestSupport::WriteFile(fileName, std::to_string(mWidth) + "x" + std::to_string(mHeight));
        return true;
    }

private:
    bool mCreated;
};

// An image that loads without reading files: a created 64 x 64 texture of its
// own, none when the file name holds "bare", or its share of an atlas texture.
class FakeImage : public Tesmi::Image {
public:
    // The texture starts out not created, unlike the one LoadFromFiles makes for itself; the atlas
    // test expects the NOT CREATED mark on such a texture.
    std::shared_ptr<Tesmi::ImageTexture> CreateTexture(int width, int height) override {
        return mTexture = std::make_shared<FakeTexture>(width, height, false);
    }
    std::shared_ptr<Tesmi::ImageTexture> GetTexture() override { return mTexture; }
    bool SetTexture(std::shared_ptr<Tesmi::ImageTexture> texture) override {
        mTexture = std::move(texture);
        return true;
    }
    bool IsReady() const override { return mReady; }
    bool LoadFromFiles(const std::string& colourFile, const std::string&) override {
        // A texture set beforehand is kept and only counts one more loaded image, which gives the
        // 2 in the expected "2/3". Replacing it here would break the sharing between the images of
        // an atlas.
        if (mTexture)
            mTexture->AddLoadedImage();
        else if (colourFile.find("bare") == std::string::npos)
            mTexture = std::make_shared<FakeTexture>(64, 64, true);
        // The image's size is independent of its texture's: a name holding "big" gives 2000000
        // bytes, 1953 kB after dividing by 1024, although the texture is 64 x 64. The word is
        // looked for in the whole path, so a folder name holding it counts too.
        mMemorySize = colourFile.find("big") != std::string::npos ? 2000000 : 16384;
        return mReady = true;
    }
    bool CreateRenderTarget(int, int, int) override { return false; }
    bool CreateFromPixels(int, int, const std::uint32_t*) override { return false; }
    bool Bind(int) override { return true; }

private:
    std::shared_ptr<Tesmi::ImageTexture> mTexture;
    bool mReady = false;
};

class TextureReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
    }
    // The manifest is read first because the ID entries of the atlas set refer to records it
    // declares. A failing ASSERT returns from this helper alone; the calling test goes on.
    void LoadList(const std::string& manifest, const std::string& atlas = std::string()) {
        TestSupport::WriteFile(dir.File("list.xml"), manifest);
        ASSERT_TRUE(manager.LoadResourceManifest(dir.File("list.xml")));
        ASSERT_FALSE(manager.HasError()) << manager.ErrorMessage();
        if (atlas.empty()) return;
        TestSupport::WriteFile(dir.File("atlas.xml"), atlas);
        ASSERT_TRUE(manager.LoadAtlasSet(dir.File("atlas.xml")));
    }
    void Load(const char* id) { ASSERT_NE(manager.GetImageShared(id, 0), nullptr) << id; }
    // What one of the manager's report operations writes into a file.
    std::string Report(void (Tesmi::ResourceManager::*write)(FILE*) = &Tesmi::ResourceManager::WriteMemoryReport) {
        FILE* file = std::tmpfile();
        (manager.*write)(file);
        // The temporary file starts empty and is binary, so the position after writing is the
        // number of bytes written.
        std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
        // A stream opened for update needs repositioning between writing and reading; without it
        // the read would also start at the end.
        std::rewind(file);
        text.resize(std::fread(&text[0], 1, text.size(), file));
        std::fclose(file);
        return text;
    }

    TestSupport::TempDir dir;
    // Declared after the directory, so it is destroyed first.
    Tesmi::ResourceManager manager;
};

TEST_F(TextureReportTest, WithoutImagesOnlyHeadingAndZeroTotal) {
    manager.WriteMemoryReport(nullptr);  // no file: nothing happens
    LoadList("<ResourceManifest><Resources id=\"G\"><Image id=\"A\" path=\"a.png\"/></Resources></ResourceManifest>");
    // The image is declared but not loaded, so neither an entry nor a missing texture warning is
    // expected for it.
    EXPECT_EQ(Report(), "\n--== TEXTURES ==--\n\n\nTotal texture mem usage: 0kb");
}

TEST_F(TextureReportTest, AtlasImagesShareOneEntryLargestTextureFirst) {
    LoadList(
        "<ResourceManifest><Resources id=\"G\">"
        "<Image id=\"SINGLE\" path=\"single.png\"/>"
        "<Image id=\"LEFT\" path=\"left.png\"/>"
        "<Image id=\"RIGHT\" path=\"right.png\"/>"
        "<Image id=\"BARE\" path=\"bare.png\"/>"
        "<Image id=\"UNLOADED\" path=\"unloaded.png\"/>"
        "</Resources></ResourceManifest>",
        "<AtlasSet><Atlas width=\"200\" height=\"100\">"
        "<Image path=\"left.png\" X=\"0\" Y=\"0\"><ID id=\"LEFT\"/></Image>"
        "<Image path=\"right.png\" X=\"100\" Y=\"0\"><ID id=\"RIGHT\"/></Image>"
        "<Image path=\"never.png\" X=\"0\" Y=\"50\"><ID id=\"NEVER\"/></Image>"
        "</Atlas></AtlasSet>");
    // SINGLE is loaded first yet expected second, because the textures are ranked by size and not
    // by load order. UNLOADED is not loaded and has no line at all.
    for (const char* id : {"SINGLE", "LEFT", "RIGHT", "BARE"}) Load(id);
    // The 200 x 100 atlas is expected as 256 x 128, each side raised to a power of two. The total
    // is 128kb for it plus 16kb for SINGLE; the 16384 bytes BARE gives as its own size are not in
    // the sum, as it has no texture.
    EXPECT_EQ(Report(),
              "\n--== TEXTURES ==--\n"
              "WARNING : Image doesn't have a texture: BARE : bare.png\n"
              // The record the atlas set made for a bare path is still waiting
              // to load: it is listed under the atlas's live texture.
              "WARNING : Image doesn't have a texture: never : never\n"
              "Texture 1 size: 128kb width: 256 height: 128 : NOT CREATED ; loaded/total images cnt: 2/3\n"
              "\tImage: LEFT : left.png : SINGLE\n"
              "\tImage: RIGHT : right.png : SINGLE\n"
              "\tImage: never : never : in ATLAS : NOT INITIALIZED\n"
              "Texture 2 size: 16kb width: 64 height: 64\n"
              "\tImage: SINGLE : single.png : SINGLE\n"
              "\n\nTotal texture mem usage: 144kb");
}

TEST_F(TextureReportTest, DumpWritesEachTextureOnceNumberedFromZero) {
    LoadList(
        "<ResourceManifest><Resources id=\"G\">"
        "<Image id=\"ONE\" path=\"one.png\"/><Image id=\"TWO\" path=\"two.png\"/>"
        "</Resources><Resources id=\"H\"><Image id=\"THREE\" path=\"three.png\"/></Resources>"
        "</ResourceManifest>",
        "<AtlasSet><Atlas width=\"32\" height=\"32\">"
        "<Image path=\"one.png\" X=\"0\" Y=\"0\"><ID id=\"ONE\"/></Image>"
        "<Image path=\"two.png\" X=\"16\" Y=\"0\"><ID id=\"TWO\"/></Image>"
        "</Atlas></AtlasSet>");
    // ONE and TWO share the atlas texture and THREE has its own, so three loaded images must give
    // two files.
    for (const char* id : {"ONE", "TWO", "THREE"}) Load(id);

    manager.DumpTextures(dir.File("DumpTex") + "/");
    EXPECT_EQ(TestSupport::ReadFile(dir.File("DumpTex/Texture000.bmp")), "32x32");
    EXPECT_EQ(TestSupport::ReadFile(dir.File("DumpTex/Texture001.bmp")), "64x64");
    EXPECT_EQ(TestSupport::ReadFile(dir.File("DumpTex/Texture002.bmp")), "");

    // Without the final separator the files land beside the folder.
    manager.DumpTextures(dir.File("Shots"));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("ShotsTexture000.bmp")), "32x32");
}

TEST_F(TextureReportTest, ResourceReportListsGroupsAndBigImages) {
    LoadList(
        "<ResourceManifest><Resources id=\"G\">"
        "<Image id=\"BIG\" path=\"big.png\"/><Sound id=\"SND\" path=\"s.wav\"/>"
        "<Font id=\"FONT\" path=\"f.txt\"/><Image id=\"SMALL\" path=\"small.png\"/>"
        "</Resources></ResourceManifest>");
    Load("BIG");
    Load("SMALL");
    // The sizes are those of the images, not of their textures. The total is 2016384 bytes, 1969
    // kB after rounding down. The lines follow neither the order of declaration nor that of the
    // ids, so adding a resource to the list may move others.
    EXPECT_EQ(Report(&Tesmi::ResourceManager::WriteResourceReport),
              "\n--== RESOURCES ==--\n"
              "\n\n--== G : 4 elements ==--\n"
              "0 kB : FONT: f.txt       res is a font\n"
              "1953 kB : BIG: big.png  \n"
              "0 kB : SND: s.wav       res is a sound\n"
              "16 kB : SMALL: small.png  \n"
              "1969 kB : TOTAL SIZE\n\n"
              "1953 kB: big.png\n"
              "Total size of BIG images: 1953 kB\n"
              "\n\nTotal size of ALL images: 1969 kB\n");
}

}  // namespace
