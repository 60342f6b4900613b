#pragma once
// Stand-ins for widget tests: a button listener that logs its calls, an image
// with pixels in memory, a font of fixed metrics, and a description of what a
// recording context holds.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/ImageTexture.h"
#include "graphics/widgets/ButtonListener.h"

namespace Tesmi {

// Logs "what id [arguments]" for every call.
class RecordingListener : public ButtonListener {
public:
    void ButtonDown(int id, int button, int clicks) override {
        Note("down", id, button, clicks);
        ButtonListener::ButtonDown(id, button, clicks);
    }
    void ButtonDownId(int id) override { Note("down-id", id); }
    void ButtonClicked(int id, int button) override { Note("clicked", id, button); }
    void ButtonHeld(int id) override { Note("held", id); }
    void ButtonEnter(int id) override { Note("enter", id); }
    void ButtonLeave(int id) override { Note("leave", id); }
    void ButtonHover(int id, int x, int y) override { Note("hover", id, x, y); }
    void ButtonDrag(int id, int x, int y) override { Note("drag", id, x, y); }

    std::vector<std::string> log;

private:
    void Note(const char* what, int id, int a = -1, int b = -1) {
        std::string line = std::string(what) + " " + std::to_string(id);
        if (a != -1) line += " " + std::to_string(a);
        if (b != -1) line += " " + std::to_string(b);
        log.push_back(line);
    }
};

class MemoryTexture : public ImageTexture {
public:
    bool IsValid() const override { return true; }
    bool Create() override { return true; }
};

// An image whose pixels live in memory (0xAARRGGBB, rows from the top).
class PixelImage : public Image {
public:
    PixelImage(int width, int height, std::vector<std::uint32_t> pixels = {})
        : mPixels(std::move(pixels)) {
        mWidth = width;
        mHeight = height;
        if (!mPixels.empty()) mTexture = std::make_shared<MemoryTexture>();
    }
    bool LoadFromFiles(const std::string&, const std::string&) override { return false; }
    bool CreateRenderTarget(int, int, int) override { return false; }
    bool CreateFromPixels(int, int, const std::uint32_t*) override { return false; }
    bool Bind(int) override { return false; }
    std::shared_ptr<ImageTexture> GetTexture() override { return mTexture; }
    bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out) override {
        if (x != 0 || y != 0 || width != mWidth || height != mHeight) return false;
        std::copy(mPixels.begin(), mPixels.end(), out);
        return true;
    }

private:
    std::vector<std::uint32_t> mPixels;
    std::shared_ptr<ImageTexture> mTexture;
};

// Every character 8 pixels wide; ascent 12, height 16.
class FixedFont : public Font {
public:
    FixedFont() {
        mAscent = 12;
        mHeight = 16;
    }
    bool Load(const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) const override { return 8.0f * text.size(); }
};

}  // namespace Tesmi
