// Small pictures loaded through the resource manager share a page texture,
// whose pixels only the device holds: drawn scaled with filtering they look
// as they would in textures of their own, in one draw call; a picture to be drawn repeated moves out to its own
// texture, and a reload lets go of its place.
#include "RendererFixture.h"

#include "graphics/Graphics.h"
#include "graphics/ImageDrawParams.h"
#include "graphics/Renderer/Renderer/DirectX/D3DTexture.h"
#include "core/LookupLog.h"
#include "resources/ResourceManager.h"
#include "platform/d3d9/D3D9.h"
#include "support/TestSupport.h"

#include <iterator>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | ((std::uint32_t(i) + seed) * 2654435761u >> 8);
    return pixels;
}

struct Picture {
    int width, height;
    std::uint32_t seed;
};
// Clamped (odd sides) and repeated (powers of two) pictures, side by side.
const Picture kPictures[] = {{5, 3, 1}, {4, 4, 2}, {3, 7, 3}, {8, 2, 4}};

class SharedPages : public RendererFixture {
protected:
    std::shared_ptr<Image> Load(const Picture& p, bool share) {
        const std::string path = mDir.File("p" + std::to_string(p.seed) + ".tga");
        TestSupport::WriteFile(path, TestSupport::Tga(p.width, p.height, Pattern(p.width, p.height, p.seed)));
        std::shared_ptr<Image> image = mRenderer->CreateImage();
        image->SetMayShareTexture(share);
        EXPECT_TRUE(image->LoadFromFiles(path, ""));
        return image;
    }
    static std::vector<std::uint32_t> Pixels(Image& image) {
        std::vector<std::uint32_t> pixels(std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()));
        EXPECT_TRUE(image.GetPixels(pixels.data(), pixels.size() * 4));
        return pixels;
    }
    TestSupport::TempDir mDir;
};

TEST_F(SharedPages, SmallPicturesShareATextureAndDrawAsInTheirOwnInOneCall) {
    std::vector<std::uint32_t> frames[2];
    long draws[2] = {};
    for (const bool share : {false, true}) {
        std::vector<std::shared_ptr<Image>> images;
        for (const Picture& p : kPictures) {
            images.push_back(Load(p, share));
            EXPECT_EQ(Pixels(*images.back()), Pattern(p.width, p.height, p.seed));
        }
        EXPECT_EQ(images[0]->GetTexture() == images[2]->GetTexture(), share);
        EXPECT_EQ(images[1]->IsTileable(), !share);
        if (share) {
            // The page keeps its pixels on the device alone, before its first draw too.
            const auto page = std::dynamic_pointer_cast<D3DTexture>(images[0]->GetTexture());
            ASSERT_TRUE(page && page->GetDeviceTexture());
            EXPECT_FALSE(page->GetDeviceTexture()->HoldsPixels());
        }

        BeginTargetFrame(0xFF204060u);
        Graphics g;
        g.SetLinearFilter(true);
        D3D9Stand::ResetDrawCallCount();
        // Scaled and between pixel centres, so that filtering reads past the edges.
        for (std::size_t i = 0; i < images.size(); ++i) {
            ImageDrawParams params;
            params.mFlags = ImageDrawParams::kWidth | ImageDrawParams::kHeight;
            params.mWidth = float(images[i]->GetWidth()) * 3.5f;
            params.mHeight = float(images[i]->GetHeight()) * 2.5f;
            g.DrawImageParams(images[i].get(), 1.25f + float(i % 2) * 31, 2.5f + float(i / 2) * 30, &params);
        }
        frames[share] = EndAndRead();
        draws[share] = D3D9Stand::DrawCallCount();
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_TRUE(ColourNear(At(frames[1], x, y), At(frames[0], x, y), 1)) << x << ", " << y;
    EXPECT_EQ(draws[0], long(std::size(kPictures)));
    EXPECT_EQ(draws[1], 1);
}

TEST_F(SharedPages, APictureToRepeatMovesOutAndAReloadLetsGoOfItsPlace) {
    const std::shared_ptr<Image> odd = Load(kPictures[0], true), even = Load(kPictures[1], true);
    const std::shared_ptr<ImageTexture> page = odd->GetTexture();
    ASSERT_EQ(even->GetTexture(), page);
    EXPECT_FALSE(odd->CanRepeat());
    EXPECT_TRUE(even->CanRepeat());
    EXPECT_NE(even->GetTexture(), page);
    EXPECT_TRUE(even->IsTileable());
    EXPECT_FALSE(even->IsPlaced());
    EXPECT_EQ(Pixels(*even), Pattern(4, 4, 2));

    // Loaded again without sharing: a texture of its own, unplaced.
    odd->SetMayShareTexture(false);
    ASSERT_TRUE(odd->LoadFromFiles(mDir.File("p1.tga"), ""));
    EXPECT_NE(odd->GetTexture(), page);
    EXPECT_FALSE(odd->IsPlaced());
    EXPECT_EQ(Pixels(*odd), Pattern(5, 3, 1));

    // A picture larger than a page's share keeps its own texture.
    const std::shared_ptr<Image> large = Load({600, 2, 5}, true);
    EXPECT_FALSE(large->IsPlaced());
    EXPECT_EQ(Pixels(*large), Pattern(600, 2, 5));
}

// Records that name the same file show one picture, read once: each keeps
// an image of its own (with its own record), in the first one's place of a
// shared page or its own texture, and keeps it when the first is let go.
TEST_F(SharedPages, RecordsOfOneFileReadItOnce) {
    const Picture small{5, 3, 6}, large{600, 2, 7};
    for (const Picture& p : {small, large})
        TestSupport::WriteFile(mDir.File("r" + std::to_string(p.seed) + ".tga"),
                               TestSupport::Tga(p.width, p.height, Pattern(p.width, p.height, p.seed)));
    std::string list = "<ResourceManifest>";
    for (const char* group : {"First", "Second"}) {
        list += std::string("<Resources id=\"") + group + "\">";
        for (const char* id : {"SMALL", "LARGE"})
            list += std::string("<Image id=\"") + group + id + "\" path=\"" + mDir.File(id[0] == 'S' ? "r6" : "r7") +
                    ".tga\"/>";
        list += "</Resources>";
    }
    TestSupport::WriteFile(mDir.File("list.xml"), list + "</ResourceManifest>");
    ResourceManager manager;
    ASSERT_TRUE(manager.LoadResourceManifest(mDir.File("list.xml"))) << manager.ErrorMessage();

    // The absent alpha files "r6_" and "r7_" are optional: looking for them
    // notes no miss. The second group's records take the first one's picture
    // (the same texture, below) without reading the files again.
    int misses = 0;
    LookupLog::SetListener([&misses](LookupLog::Kind kind, const std::string&) { misses += kind == LookupLog::Kind::File; });
    manager.LoadGroup("First");
    manager.LoadGroup("Second");
    const std::shared_ptr<Image> again = manager.GetImageShared("SecondSMALL", 0);
    EXPECT_EQ(misses, 0);
    LookupLog::SetListener({});

    EXPECT_TRUE(again);

    const auto idOf = [&small](const Picture& p) { return std::string(p.seed == small.seed ? "SMALL" : "LARGE"); };
    std::vector<std::shared_ptr<Image>> kept;
    for (const Picture& p : {small, large}) {
        const std::shared_ptr<Image> first = manager.GetImageShared("First" + idOf(p), 0);
        const std::shared_ptr<Image> second = manager.GetImageShared("Second" + idOf(p), 0);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_EQ(second->GetResourceRecord(), manager.GetImageRes("Second" + idOf(p)));
        EXPECT_EQ(second->GetTexture(), first->GetTexture());
        EXPECT_EQ(second->IsPlaced(), p.seed == small.seed);
        EXPECT_EQ(second->GetName(), first->GetName());
        kept.push_back(second);
    }
    manager.DeleteGroup("First");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Picture& p = i == 0 ? small : large;
        EXPECT_EQ(Pixels(*kept[i]), Pattern(p.width, p.height, p.seed)) << idOf(p);
    }
}

}  // namespace
