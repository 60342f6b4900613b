// What a busy frame costs in GL calls: a background, 300 sprites from one
// atlas, 20 turned and scaled ones and a line of glyphs, drawn image by image
// through Graphics into the back buffer and presented.
#include "RendererFixture.h"

#include "core/Color.h"
#include "core/TesmiTransform2D.h"
#include "graphics/Graphics.h"
#include "graphics/ImageDrawParams.h"
#include "platform/d3d9/D3D9.h"

#include <vector>

using namespace Tesmi;

namespace {

// Keeps the frame in one routine so that the warm-up run and the counted run issue the same draws.
class FrameCost : public RendererFixture {
protected:
    void DrawBusyFrame(Image* background, Image* atlas) {
        mRenderer->SetRenderTarget(nullptr);
        ASSERT_TRUE(mRenderer->BeginFrame());
        Graphics g;
        g.SetColor(Color::White);
        g.DrawImage(background, 0, 0);
        // Both offsets stay within 0 to 55, so an 8-pixel sprite ends at 63 at the latest. For i =
        // 9 the sprite lands at (7, 5) and takes the atlas cell at (8, 8).
        for (int i = 0; i < 300; ++i)
            g.DrawImagePart(atlas, float(i * 7 % 56), float(i * 13 % 56),
                            TRect<float>(float(i % 8 * 8), float(i / 8 % 8 * 8), 8, 8));
        for (int i = 0; i < 20; ++i) {
            TesmiTransform2D t;
            t.LoadIdentity();
            // Runs from 0.5 by 1.5 at i = 0 to 1.45 by 0.55 at i = 19, so each sprite has a matrix
            // of its own.
            t.Scale(0.5f + float(i) / 20.0f, 1.5f - float(i) / 20.0f);
            t.Rotate(float(i) * 0.3f);
            g.DrawImagePartTransformed(atlas, t, TRect<float>(float(i % 8 * 8), 0, 8, 8),
                                       float(8 + i * 2), float(30 + i));
        }
        std::vector<ImageBatchItem> glyphs(40);
        for (int i = 0; i < 40; ++i) {
            glyphs[std::size_t(i)].mX = float(i);
            glyphs[std::size_t(i)].mY = 56;
            glyphs[std::size_t(i)].mWidth = glyphs[std::size_t(i)].mHeight = 4;
            // Batch sources are fractions of the atlas, not pixels as above: i = 17 starts at x =
            // 1/16.
            glyphs[std::size_t(i)].mSource = TRect<float>(float(i % 16) / 16, 0.5f, 1.0f / 16, 1.0f / 16);
        }
        g.DrawImageBatch(atlas, glyphs.data(), int(glyphs.size()));
        EXPECT_TRUE(mRenderer->EndFrame());
    }
};

TEST_F(FrameCost, BusyFrameTakesFewerThanAHundredGlCalls) {
    std::vector<std::uint32_t> backgroundPixels(kSize * kSize, 0xFF203040u), atlasPixels(kSize * kSize);
    // Bit 31 is set in both cases, so no texel is fully transparent.
    for (std::size_t i = 0; i < atlasPixels.size(); ++i)
        atlasPixels[i] = (i % 3 == 0 ? 0x80000000u : 0xFF000000u) | std::uint32_t(i * 2654435761u >> 8);
    auto background = MakeImage(kSize, kSize, backgroundPixels);
    auto atlas = MakeImage(kSize, kSize, atlasPixels);
    DrawBusyFrame(background.get(), atlas.get());  // uploads and shaders made on first use
    // Counting starts after the first frame, which keeps its one-off calls out of the limit.
    D3D9Stand::StartGlCallCount();
    DrawBusyFrame(background.get(), atlas.get());
    const long calls = D3D9Stand::GlCallCount();
    D3D9Stand::StopGlCallCount();
    // A counter that saw nothing would also pass the upper limit.
    EXPECT_GT(calls, 0);
    // The frame makes 322 draws through Graphics, so the limit holds only if many of them share GL
    // calls.
    EXPECT_LT(calls, 100);
}

}  // namespace
