#pragma once
// CPU-only images and textures for resource tests: loading reads the pixels
// through the image decoders and records what was asked.
#include <memory>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageLib.h"
#include "graphics/ImageTexture.h"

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
        loads.push_back(colour + "|" + alpha);
        int w = 0, h = 0;
        pixels = Tesmi::ImageLib::LoadImageWithAlpha(colour, alpha.c_str(), w, h, false);
        ready = true;
        if (pixels.empty()) return false;
        mWidth = w, mHeight = h;
        return true;
    }
    bool IsReady() const override { return ready; }
    void Unload() override {}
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

// A 32-bit top-left TGA of the pixels (0xAARRGGBB, rows from the top).
inline std::string Tga(int w, int h, const std::vector<std::uint32_t>& pixels) {
    std::string s(18, '\0');
    s[12] = char(w), s[13] = char(w >> 8), s[14] = char(h), s[15] = char(h >> 8);
    s[16] = 32, s[17] = 0x28;
    for (std::uint32_t colour : pixels) s.append(reinterpret_cast<const char*>(&colour), 4);
    return s;
}

// A 32-bit top-left TGA of one colour.
inline std::string SolidTga(int w, int h, std::uint32_t colour = 0xFF808080) {
    return Tga(w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), colour));
}

}  // namespace TestSupport
