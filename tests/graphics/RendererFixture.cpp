/*
 * Carries a renderer through one test: SetUp registers it and opens its device, and TearDown
 * releases that device. In between, BeginTargetFrame must come before EndAndRead, which closes the
 * open frame and reads the target left in mTarget.
 */
#include "RendererFixture.h"

#include "core/OsData.h"

#include <cstdlib>

using namespace Tesmi;

void RendererFixture::SetUp() {
    ASSERT_TRUE(mWindow.IsOpen());
    mRenderer = std::make_shared<D3D9Renderer>();
    // Registered before Init, so a lookup of the renderer during Init already finds this one.
    mRegistry.SetRenderer(mRenderer);
    OsWinData data(mWindow.Handle());
    ASSERT_TRUE(mRenderer->Init(&data, kSize, kSize));
    mRenderer->SetViewport(0, 0, kSize, kSize);
    mRenderer->ClearClipRect();
}

void RendererFixture::TearDown() {
    mTarget.reset();
    // TearDown also runs when SetUp stopped at the window check, and then there is no renderer
    // yet.
    if (mRenderer) mRenderer->ReleaseDevice();
}

void RendererFixture::BeginTargetFrame(std::uint32_t clear) {
    mTarget = mRenderer->CreateImage();
    ASSERT_TRUE(mTarget->CreateRenderTarget(kSize, kSize, 0));
    mRenderer->SetRenderTarget(mTarget.get());
    mRenderer->SetClearColor(clear);
    ASSERT_TRUE(mRenderer->BeginFrame());
}

std::vector<std::uint32_t> RendererFixture::EndAndRead() {
    EXPECT_TRUE(mRenderer->EndFrame());
    // The renderer was given a bare pointer, so it is cleared before the next frame or TearDown
    // drops the image.
    mRenderer->SetRenderTarget(nullptr);
    std::vector<std::uint32_t> pixels(kSize * kSize);
    EXPECT_TRUE(mTarget->ReadPixels(0, 0, kSize, kSize, pixels.data()));
    return pixels;
}

std::shared_ptr<Image> RendererFixture::MakeImage(int width, int height,
                                                  const std::vector<std::uint32_t>& pixels) {
    auto image = mRenderer->CreateImage();
    EXPECT_TRUE(image->CreateFromPixels(width, height, pixels.data()));
    return image;
}

::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Compares the four bytes separately, alpha included: 0xFF7F0000 is near 0xFF800000 at
    // tolerance 1, as only one byte differs, by 1.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}
