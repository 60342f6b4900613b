// The Direct3D 9 renderer on the stand-in device: pixels drawn into a render
// target and read back, and the device calls its state cache sends.
#include "RendererFixture.h"

#include "core/TesmiTransform2D.h"
#include "graphics/Renderer/Renderer/DirectX/D3DTexture.h"
#include "platform/d3d9/D3D9.h"
#include "graphics/OpaqueColors.h"

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Tesmi;

namespace {

using namespace OpaqueColors;

// Records the device calls while alive.
struct CallLog {
    CallLog() {
        D3D9Stand::SetCallTrace([this](const char* call, DWORD a, DWORD b) {
            calls.push_back(std::string(call) + " " + std::to_string(a) + " " + std::to_string(b));
        });
    }
    ~CallLog() { D3D9Stand::SetCallTrace(nullptr); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    std::vector<std::string> calls;
};

using D3D9RendererPixels = RendererFixture;

TEST_F(D3D9RendererPixels, FilledRectangleCoversExactlyItsPixels) {
    BeginTargetFrame();
    mRenderer->FillRect(4, 8, 10, 6, kRed);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 4, 8), kRed);
    EXPECT_EQ(At(px, 13, 13), kRed);
    EXPECT_EQ(At(px, 3, 8), kBlack);
    EXPECT_EQ(At(px, 14, 8), kBlack);
    EXPECT_EQ(At(px, 4, 7), kBlack);
    EXPECT_EQ(At(px, 4, 14), kBlack);
}

TEST_F(D3D9RendererPixels, NormalAndAdditiveBlending) {
    BeginTargetFrame(kBlue);
    mRenderer->FillRect(0, 0, 32, 64, 0x80FF0000u);  // normal: half red over blue
    mRenderer->SetBlendFunc(Renderer::kBlendSrcAlpha, Renderer::kBlendOne);
    mRenderer->FillRect(32, 0, 32, 64, 0x80FF0000u);  // additive: blue stays, red added
    const auto px = EndAndRead();
    EXPECT_TRUE(ColourNear(At(px, 10, 10) & 0xFFFFFF, 0x80007F, 2));
    EXPECT_TRUE(ColourNear(At(px, 40, 10) & 0xFFFFFF, 0x8000FF, 2));
}

TEST_F(D3D9RendererPixels, ClippedFillStopsAtTheClipEdge) {
    BeginTargetFrame();
    mRenderer->SetClipRect(10, 12, 20, 8);
    mRenderer->FillRect(0, 0, 64, 64, kGreen);
    mRenderer->ClearClipRect();
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 10, 12), kGreen);
    EXPECT_EQ(At(px, 29, 19), kGreen);
    EXPECT_EQ(At(px, 9, 12), kBlack);
    EXPECT_EQ(At(px, 30, 12), kBlack);
    EXPECT_EQ(At(px, 10, 11), kBlack);
    EXPECT_EQ(At(px, 10, 20), kBlack);
}

TEST_F(D3D9RendererPixels, ImagesArePointSampledTintedAndRotated) {
    // 2 x 2: red, green / blue, white.
    auto image = MakeImage(2, 2, {kRed, kGreen, kBlue, kWhite});
    BeginTargetFrame();
    ImageDrawParams big;
    big.mFlags = ImageDrawParams::kWidth | ImageDrawParams::kHeight;
    big.mWidth = big.mHeight = 16;
    mRenderer->DrawImageParams(image.get(), 0, 0, &big);
    mRenderer->DrawImageColored(image.get(), 20, 0, 0xFF808080u);
    // A quarter turn about the centre of a 16 x 16 quad at (48, 8).
    TesmiTransform2D t = TesmiTransform2D::MakeScale(8, 8);
    t.Rotate(float(M_PI / 2));
    t.Translate(48, 8);
    const TesmiMatrix3 m = t.ToMatrix3();
    mRenderer->DrawImageMatrixColored(image.get(), &m, kWhite);
    const auto px = EndAndRead();

    // Point sampling: each texel is an exact 8 x 8 block.
    EXPECT_EQ(At(px, 0, 0), kRed);
    EXPECT_EQ(At(px, 7, 7), kRed);
    EXPECT_EQ(At(px, 8, 0), kGreen);
    EXPECT_EQ(At(px, 0, 8), kBlue);
    EXPECT_EQ(At(px, 15, 15), kWhite);
    // Tinted by half grey.
    EXPECT_TRUE(ColourNear(At(px, 20, 0), 0xFF800000u, 1));
    EXPECT_TRUE(ColourNear(At(px, 21, 0), 0xFF008000u, 1));
    // Turned a quarter turn counter-clockwise on screen: the top-left texel
    // (red) moves to the bottom left, the top-right one (green) to the top left.
    EXPECT_EQ(At(px, 42, 12), kRed);
    EXPECT_EQ(At(px, 42, 4), kGreen);
    EXPECT_EQ(At(px, 53, 12), kBlue);
}

TEST_F(D3D9RendererPixels, DrawFlagsChooseSizeColourAndSource) {
    auto image = MakeImage(2, 2, {kRed, kGreen, kBlue, kWhite});
    BeginTargetFrame();
    // A pixel source rectangle without a size is stretched over the image size.
    ImageDrawParams part;
    part.mFlags = ImageDrawParams::kPixelSource;
    part.mSource = TRect<float>(1, 0, 1, 1);
    mRenderer->DrawImageParams(image.get(), 0, 0, &part);
    // With both source kinds the pixel rectangle wins; size and colour apply.
    ImageDrawParams both;
    both.mFlags = ImageDrawParams::kPixelSource | ImageDrawParams::kTextureSource |
                  ImageDrawParams::kWidth | ImageDrawParams::kHeight | ImageDrawParams::kColor;
    both.mSource = TRect<float>(0, 1, 1, 1);
    both.mWidth = both.mHeight = 8;
    both.mColor = 0xFF808080u;
    mRenderer->DrawImageParams(image.get(), 16, 0, &both);
    // Blending switched off through the parameters: alpha is written as is.
    ImageDrawParams opaque;
    opaque.mFlags = ImageDrawParams::kColor | ImageDrawParams::kBlend;
    opaque.mColor = 0x40FFFFFFu;
    opaque.mBlend = 0;
    mRenderer->DrawImageParams(image.get(), 32, 0, &opaque);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 0, 0), kGreen);
    EXPECT_EQ(At(px, 1, 1), kGreen);
    EXPECT_TRUE(ColourNear(At(px, 20, 4), 0xFF000080u, 1));
    EXPECT_EQ(At(px, 24, 4), kBlack);
    EXPECT_TRUE(ColourNear(At(px, 32, 0), 0x40FF0000u, 1));
}

TEST_F(D3D9RendererPixels, LinesAndOutlinesAreDrawnWithoutTexture) {
    auto image = MakeImage(1, 1, {kRed});
    BeginTargetFrame();
    mRenderer->DrawImageColored(image.get(), 60, 60, kWhite);  // leaves a texture bound
    mRenderer->DrawLine(0, 20.5f, 64, 20.5f, kGreen);
    mRenderer->DrawRectOutline(30.5f, 30.5f, 10, 10, kBlue);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 5, 20), kGreen);
    EXPECT_EQ(At(px, 5, 21), kBlack);
    EXPECT_EQ(At(px, 35, 30), kBlue);
    EXPECT_EQ(At(px, 30, 35), kBlue);
    EXPECT_EQ(At(px, 35, 35), kBlack);
}

TEST_F(D3D9RendererPixels, RenderTargetRowsComeBackTopFirst) {
    BeginTargetFrame();
    mRenderer->FillRect(0, 0, 64, 1, kRed);
    mRenderer->FillRect(0, 63, 64, 1, kBlue);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 0, 0), kRed);
    EXPECT_EQ(At(px, 0, 63), kBlue);
    EXPECT_EQ(At(px, 0, 32), kBlack);
}

TEST_F(D3D9RendererPixels, BatchesSplitAt191Quads) {
    auto image = MakeImage(1, 1, {kWhite});
    std::vector<ImageBatchItem> items(192);
    for (ImageBatchItem& item : items) {
        item.mWidth = item.mHeight = 1;
        item.mSource = TRect<float>(0, 0, 1, 1);
    }
    BeginTargetFrame();
    for (int n : {191, 192}) {
        CallLog log;
        mRenderer->DrawImageBatch(image.get(), items.data(), n);
        EXPECT_EQ(log.Count("DrawPrimitiveUP"), n == 191 ? 1 : 2) << n;
    }
    EndAndRead();
}

TEST_F(D3D9RendererPixels, StateCacheSendsOnlyChanges) {
    auto plain = MakeImage(3, 3, std::vector<std::uint32_t>(9, kWhite));
    BeginTargetFrame();
    CallLog log;
    mRenderer->SetBlendFunc(4, 12);  // invalid destination: ignored
    mRenderer->SetBlendFunc(4, 1);   // after (4, 5): only the destination changes
    EXPECT_EQ(log.Count("SetRenderState " + std::to_string(D3DRS_SRCBLEND)), 0);
    EXPECT_EQ(log.Count("SetRenderState " + std::to_string(D3DRS_DESTBLEND) + " " +
                        std::to_string(D3DBLEND_ONE)),
              1);
    EXPECT_EQ(log.calls.size(), 1u);

    log.calls.clear();
    mRenderer->SetActiveStage(0);
    mRenderer->BindImage(plain.get());
    mRenderer->BindImage(plain.get());
    EXPECT_EQ(log.Count("SetTexture 0"), 1);
    EXPECT_EQ(log.Count("SetSamplerState"), 0) << "a plain image keeps clamp";
    EndAndRead();
}

TEST_F(D3D9RendererPixels, ImageDrawsUndoWhatOtherStagesAndOperationsLeftThenSendOnlyTheDraw) {
    auto red = MakeImage(1, 1, {kRed});
    auto blue = MakeImage(1, 1, {kBlue});
    BeginTargetFrame();
    mRenderer->DrawImageColored(red.get(), 0, 0, kWhite);  // puts every image state in place
    // Left over: a second stage modulating by blue, which would turn red black.
    mRenderer->SetActiveStage(1);
    mRenderer->BindImage(blue.get());
    mRenderer->SetColorOp(Renderer::kOpModulate);
    CallLog log;
    mRenderer->DrawImageColored(red.get(), 10, 10, kWhite);
    EXPECT_EQ(log.Count("SetTexture 1 0"), 1);
    // Left over: a first stage showing only the vertex colour.
    mRenderer->SetColorOp(Renderer::kOpSelectArg1);
    log.calls.clear();
    mRenderer->DrawImageColored(red.get(), 20, 20, kGreen);
    EXPECT_EQ(log.Count("SetTextureStageState 0 " + std::to_string(D3DTSS_COLOROP)), 1);
    // Everything in place now: the next image sends its draw and nothing else.
    log.calls.clear();
    mRenderer->DrawImageColored(red.get(), 30, 30, kWhite);
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawPrimitiveUP 4 2"});
    // Lines between images take the texture off and set their own vertex format.
    mRenderer->DrawLine(0, 50.5f, 64, 50.5f, kBlue);
    mRenderer->DrawImageColored(red.get(), 40, 40, kWhite);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 10, 10), kRed);
    EXPECT_EQ(At(px, 20, 20), kBlack) << "red times green";
    EXPECT_EQ(At(px, 30, 30), kRed);
    EXPECT_EQ(At(px, 5, 50), kBlue);
    EXPECT_EQ(At(px, 40, 40), kRed);
}

// Filtering switched on and back off with nothing drawn between leaves the
// draws around it in one call; switched for real, the draws before the switch
// keep point sampling, whether the next draw is of the same texture or not.
TEST_F(D3D9RendererPixels, FilterSwitchedAndBackKeepsOneCallAndRealSwitchesSampleAsSet) {
    auto first = MakeImage(2, 1, {kRed, kBlue});
    auto second = MakeImage(2, 1, {kRed, kBlue});
    ImageDrawParams wide;
    wide.mFlags = ImageDrawParams::kWidth | ImageDrawParams::kHeight;
    wide.mWidth = 16;
    wide.mHeight = 8;
    const auto filter = [this](int code) {
        mRenderer->SetMinFilter(code);
        mRenderer->SetMagFilter(code);
    };
    constexpr int kPoint = 0, kLinear = 2;
    struct Case {
        const char* name;
        bool secondFiltered, secondOtherTexture;
        long calls;
    };
    const Case cases[] = {{"switched and back", false, false, 1},
                          {"switched, same texture", true, false, 2},
                          {"switched, other texture", true, true, 2}};
    for (const Case& c : cases) {
        BeginTargetFrame();
        filter(kPoint);
        D3D9Stand::ResetDrawCallCount();
        mRenderer->DrawImageParams(first.get(), 0, 0, &wide);
        filter(kLinear);
        if (!c.secondFiltered) filter(kPoint);
        mRenderer->DrawImageParams(c.secondOtherTexture ? second.get() : first.get(), 0, 16, &wide);
        const auto px = EndAndRead();
        EXPECT_EQ(D3D9Stand::DrawCallCount(), c.calls) << c.name;
        // Point sampling: the left texel up to the middle, the right one after.
        EXPECT_EQ(At(px, 7, 0), kRed) << c.name;
        EXPECT_EQ(At(px, 8, 0), kBlue) << c.name;
        if (c.secondFiltered) {
            EXPECT_TRUE(ColourNear(At(px, 7, 16), 0xFF8F0070u, 2)) << c.name;
        } else {
            EXPECT_EQ(At(px, 7, 16), kRed) << c.name;
        }
    }
    filter(kPoint);
}

// An image given new pixels between two draws shows each draw its own, also
// when every other image state is in place for the second one.
TEST_F(D3D9RendererPixels, ImageGivenNewPixelsBetweenDrawsShowsTheNewOnes) {
    auto image = MakeImage(1, 1, {kRed});
    BeginTargetFrame();
    mRenderer->DrawImageColored(image.get(), 0, 0, kWhite);
    const std::uint32_t green[] = {kGreen};
    ASSERT_TRUE(image->CreateFromPixels(1, 1, green));
    mRenderer->DrawImageColored(image.get(), 10, 10, kWhite);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 0, 0), kRed);
    EXPECT_EQ(At(px, 10, 10), kGreen);
}

TEST_F(D3D9RendererPixels, VSyncResetsTheDeviceWithTheNewInterval) {
    CallLog log;
    mRenderer->SetVSync(true);
    EXPECT_EQ(mRenderer->GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    mRenderer->SetVSync(false);
    EXPECT_EQ(mRenderer->GetPresentParameters().PresentationInterval,
              D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(log.Count("Reset"), 2);
    // After a reset the next draw binds its texture again.
    auto image = MakeImage(1, 1, {kRed});
    BeginTargetFrame();
    log.calls.clear();
    mRenderer->DrawImageColored(image.get(), 0, 0, kWhite);
    EXPECT_EQ(log.Count("SetTexture 0 1"), 1);
    EXPECT_EQ(At(EndAndRead(), 0, 0), kRed);

    // Across a reset a render target comes back at its size without its
    // content; a managed texture keeps its pixels.
    mRenderer->SetVSync(true);
    std::uint32_t pixel = 0;
    ASSERT_TRUE(mTarget->ReadPixels(0, 0, 1, 1, &pixel));
    EXPECT_EQ(pixel, 0u);
    EXPECT_EQ(mTarget->GetTexture()->GetWidth(), kSize);
    ASSERT_TRUE(image->ReadPixels(0, 0, 1, 1, &pixel));
    EXPECT_EQ(pixel, kRed);
}

TEST_F(D3D9RendererPixels, RemadeRenderTargetIsRegisteredForResetOnce) {
    const std::size_t before = mRenderer->RegisteredTextureCount();
    // Textures registered directly and dropped leave expired entries ahead of the target.
    {
        std::vector<std::shared_ptr<D3DTexture>> dropped(3);
        for (auto& texture : dropped) {
            texture = std::make_shared<D3DTexture>();
            mRenderer->RegisterTexture(texture);
        }
    }
    auto target = std::make_shared<D3DTexture>();
    target->SetSelf(target);
    ASSERT_TRUE(target->MakeRenderTarget(16, 16));
    ASSERT_TRUE(target->MakeRenderTarget(32, 32));
    EXPECT_EQ(mRenderer->RegisteredTextureCount(), before + 1)
        << "one entry, rebuilt once at a reset; the expired ones are gone";
    target.reset();
    EXPECT_EQ(mRenderer->RegisteredTextureCount(), before);
}

TEST_F(D3D9RendererPixels, TexturesMadeOnAWorkerReachGlOnlyOnTheMainThread) {
    const long before = D3D9Stand::OffThreadGlCalls();
    std::shared_ptr<Image> image;
    std::thread worker([&] {
        image = mRenderer->CreateImage();
        const std::vector<std::uint32_t> pixels(4, kGreen);
        image->CreateFromPixels(2, 2, pixels.data());
    });
    worker.join();
    BeginTargetFrame();
    mRenderer->DrawImageColored(image.get(), 0, 0, kWhite);
    const auto px = EndAndRead();
    EXPECT_EQ(At(px, 1, 1), kGreen);
    image.reset();
    EXPECT_EQ(D3D9Stand::OffThreadGlCalls(), before);
}

}  // namespace
