#pragma once
// A Direct3D 9 renderer with a device on a small hidden window, installed in
// the service registry, drawing into a 64 x 64 render target whose pixels the
// tests read back (rows top first).
#include "support/GlTestWindow.h"
#include "RegistryScope.h"

#include "graphics/Image.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class RendererFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // Begins a frame into a fresh kSize x kSize target cleared to the colour.
    void BeginTargetFrame(std::uint32_t clear = 0xFF000000u);
    // Ends the frame and reads the target back.
    std::vector<std::uint32_t> EndAndRead();
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[std::size_t(y) * kSize + std::size_t(x)];
    }
    // A kSize image made from pixels (width x height).
    std::shared_ptr<Tesmi::Image> MakeImage(int width, int height,
                                            const std::vector<std::uint32_t>& pixels);

    GlTestWindow mWindow;
    RegistryScope mRegistry;
    std::shared_ptr<Tesmi::D3D9Renderer> mRenderer;
    std::shared_ptr<Tesmi::Image> mTarget;
};

// Per channel within a tolerance, for blended or filtered results.
::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance);
