/*
 * Lets resource code go through image loading without a graphics device. A test hands in a
 * FakeImage, then looks at its public fields for the requested files and the decoded pixels. Its
 * textures carry only a size, and GetTexture returns whichever one CreateTexture or SetTexture
 * stored last.
 */
#pragma once
// CPU-only images and textures for resource tests: loading reads the pixels
// through the image decoders and records what was asked.
#include <memory>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageLib.h"
#include "graphics/ImageTexture.h"
#include "support/TestSupport.h"  // Tga, SolidTga

namespace TestSupport {

class FakeTexture : public Tesmi::ImageTexture {
public:
    FakeTexture(int width, int height) { mWidth = width, mHeight = height; }
    bool IsValid() const override { return true; }
    bool Create() override { return true; }
};

class FakeImage : public Tesmi::Image {
public:
    bool LoadFromFiles(const std::string& colour, const std::string& alpha) override {
        // Noted before decoding, so failed loads are listed too; "a.png" without an alpha file
        // gives "a.png|".
        loads.push_back(colour + "|" + alpha);
        int w = 0, h = 0;
        pixels = Tesmi::ImageLib::LoadImageWithAlpha(colour, alpha.c_str(), w, h, false);
        // Set even when decoding fails: IsReady then means a load was tried, and the size keeps
        // its earlier values.
        ready = true;
        if (pixels.empty()) return false;
        mWidth = w, mHeight = h;
        return true;
    }
    bool IsReady() const override { return ready; }
    void Unload() override {}
    // Binding, render targets and creation from pixels all report failure and change nothing.
    bool Bind(int) override { return false; }
    bool CreateRenderTarget(int, int, int) override { return false; }
    bool CreateFromPixels(int, int, const std::uint32_t*) override { return false; }
    std::shared_ptr<Tesmi::ImageTexture> CreateTexture(int width, int height) override {
        texture = std::make_shared<FakeTexture>(width, height);
        return texture;
    }
    std::shared_ptr<Tesmi::ImageTexture> GetTexture() override { return texture; }
    bool SetTexture(std::shared_ptr<Tesmi::ImageTexture> t) override {
        texture = std::move(t);
        return true;
    }

    std::vector<std::string> loads;
    std::vector<std::uint32_t> pixels;
    std::shared_ptr<Tesmi::ImageTexture> texture;
    bool ready = false;
};

}  // namespace TestSupport
