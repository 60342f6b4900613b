// Device images: loading with the placeholder, texture sizes on a device that
// wants powers of two, render targets, atlas placement and reading back.
#include "RendererFixture.h"

#include "graphics/Renderer/Renderer/DirectX/D3DImage.h"
#include "platform/d3d9/D3D9.h"
#include "support/TestSupport.h"

#include <string>

using namespace Tesmi;

namespace {

// Pixel i is opaque and takes the top 24 bits of the wrapped 32-bit product as its colour, so
// neighbours differ and a shifted or swapped row shows up in a comparison. The result depends only
// on the index, which lets a test call this again instead of keeping a copy.
std::vector<std::uint32_t> Numbered(int count) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) pixels[std::size_t(i)] = 0xFF000000u | (std::uint32_t(i) * 2654435761u >> 8);
    return pixels;
}

class PowerOfTwoDevice : public RendererFixture {
protected:
    void SetUp() override {
        D3D9Stand::SetForcePow2(true);
        RendererFixture::SetUp();
    }
    void TearDown() override {
        RendererFixture::TearDown();
        D3D9Stand::SetForcePow2(false);
    }
    // Writes the pixels as a TGA in the temporary directory and returns its path. px has to hold w
    // x h entries, such as 6000 for 100 x 60.
    std::string File(const std::string& name, int w, int h, const std::vector<std::uint32_t>& px) {
        const std::string path = mDir.File(name);
        TestSupport::WriteFile(path, TestSupport::Tga(w, h, px));
        return path;
    }
    TestSupport::TempDir mDir;
};

TEST_F(PowerOfTwoDevice, MissingFileGivesTheCheckerboardAndFalse) {
    auto image = mRenderer->CreateImage();
    // A failed load still leaves a usable 32 x 32 image, so callers have to look at the return
    // value, not at IsReady, to notice the failure.
    EXPECT_FALSE(image->LoadFromFiles(mDir.File("missing.tga"), ""));
    EXPECT_TRUE(image->IsReady());
    ASSERT_EQ(image->GetWidth(), 32);
    std::vector<std::uint32_t> px(32 * 32);
    ASSERT_TRUE(image->GetPixels(px.data(), px.size() * 4));
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF0000FFu);
    // Index 32 is the first pixel of the second row. It is blue like index 1, so the squares are
    // one pixel wide and high.
    EXPECT_EQ(px[32], 0xFF0000FFu);
    EXPECT_EQ(px[33], 0xFFFF0000u);
}

TEST_F(PowerOfTwoDevice, TextureSizesFollowThePowerOfTwoRule) {
    auto odd = mRenderer->CreateImage();
    ASSERT_TRUE(odd->LoadFromFiles(File("odd.tga", 100, 60, Numbered(6000)), ""));
    EXPECT_EQ(odd->GetTexture()->GetWidth(), 128);
    EXPECT_EQ(odd->GetTexture()->GetHeight(), 64);
    // Corner 2 is the far corner, and its coordinates give the share of the padded texture that
    // the picture covers: 100 of 128 columns and 60 of 64 rows.
    EXPECT_FLOAT_EQ(odd->GetTexCoords().mCorners[2].x, 100.0f / 128);
    EXPECT_FLOAT_EQ(odd->GetTexCoords().mCorners[2].y, 60.0f / 64);
    EXPECT_FALSE(odd->IsTileable());

    auto even = mRenderer->CreateImage();
    ASSERT_TRUE(even->LoadFromFiles(File("even.tga", 64, 32, Numbered(2048)), ""));
    EXPECT_EQ(even->GetTexture()->GetWidth(), 64);
    EXPECT_TRUE(even->IsTileable());
    EXPECT_FLOAT_EQ(even->GetTexCoords().mCorners[2].x, 1.0f);

    // The odd image reads back exactly what was loaded.
    std::vector<std::uint32_t> back(6000);
    ASSERT_TRUE(odd->GetPixels(back.data(), back.size() * 4));
    EXPECT_EQ(back, Numbered(6000));
    EXPECT_FALSE(odd->GetPixels(back.data(), back.size() * 4 - 1)) << "buffer too small";
}

TEST_F(PowerOfTwoDevice, RenderTargetOfTheGameSizeIsPaddedToPowersOfTwo) {
    auto target = mRenderer->CreateImage();
    ASSERT_TRUE(target->CreateRenderTarget(1024, 768, 0));
    EXPECT_EQ(target->GetWidth(), 1024);
    EXPECT_EQ(target->GetHeight(), 768);
    EXPECT_EQ(target->GetTexture()->GetWidth(), 1024);
    EXPECT_EQ(target->GetTexture()->GetHeight(), 1024);
    EXPECT_FLOAT_EQ(target->GetTexCoords().mCorners[2].x, 1.0f);
    EXPECT_FLOAT_EQ(target->GetTexCoords().mCorners[2].y, 0.75f);
    std::vector<std::uint32_t> px(2);
    // One column more than the target's 1024. The refusal has to come before any copying, because
    // px holds just two pixels.
    EXPECT_FALSE(target->ReadPixels(0, 0, 1025, 1, px.data()));
}

TEST_F(PowerOfTwoDevice, RotatedAtlasEntryReadsBackAsLoaded) {
    auto atlasOwner = mRenderer->CreateImage();
    std::shared_ptr<ImageTexture> atlas = atlasOwner->CreateTexture(128, 128);
    ASSERT_NE(atlas, nullptr);
    const auto source = Numbered(64 * 32);
    auto entry = mRenderer->CreateImage();
    // The texture and the placement are set before loading, so that the load writes into the atlas
    // region.
    entry->SetTexture(atlas);
    entry->SetAtlasPlacement(0, 0, true);
    ASSERT_TRUE(entry->LoadFromFiles(File("entry.tga", 64, 32, source), ""));
    // Turned clockwise into a 32 x 64 region.
    const Quad& q = entry->GetTexCoords();
    // The corners run top left, top right, bottom right, bottom left of the picture as loaded.
    // After the clockwise turn its top left lies at the region's top right (32, 0), and its bottom
    // left at (0, 0).
    EXPECT_FLOAT_EQ(q.mCorners[0].x, 32.0f / 128);
    EXPECT_FLOAT_EQ(q.mCorners[0].y, 0);
    EXPECT_FLOAT_EQ(q.mCorners[1].y, 64.0f / 128);
    EXPECT_FLOAT_EQ(q.mCorners[3].x, 0);
    std::vector<std::uint32_t> back(source.size());
    ASSERT_TRUE(entry->GetPixels(back.data(), back.size() * 4));
    EXPECT_EQ(back, source);

    // A region that does not fit is refused and leaves the entry as it was.
    auto late = mRenderer->CreateImage();
    late->SetTexture(atlas);
    // Unrotated, the 64 columns would end at 100 + 64 = 164, past the atlas width of 128.
    late->SetAtlasPlacement(100, 0, false);
    EXPECT_FALSE(late->LoadFromFiles(File("late.tga", 64, 32, source), ""));
    EXPECT_FALSE(late->IsReady());
}

TEST_F(PowerOfTwoDevice, BindingAnImageWithoutTextureFails) {
    auto image = mRenderer->CreateImage();
    EXPECT_FALSE(image->Bind(0));
}

}  // namespace
