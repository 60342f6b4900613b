#pragma once
// Stand-ins the control tests share: a font of fixed-width glyphs with a few
// missing ones, and OS services whose clipboard is a string.
#include <cstdlib>
#include <string>

#include "core/OSServices.h"
#include "graphics/Font.h"

namespace Tesmi {

// Every character is 10 pixels wide except the ones below 32 and '~', which
// the font has no glyph for; 20 pixels high with an ascent of 16.
class FixedWidthFont : public Font {
public:
    static constexpr int kCharWidth = 10;

    FixedWidthFont() {
        mAscent = 16;
        mHeight = 20;
    }
    bool Load(const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) const override {
        float width = 0;
        for (wchar_t c : text) width += CharWidth(c);
        return width;
    }
    float CharWidth(wchar_t c) const override { return c < 32 || c == L'~' ? 0.0f : kCharWidth; }
};

class ClipboardServices : public OSServices {
public:
    void Startup() override {}
    void Shutdown() override {}
    double GetTime() override { return 0; }
    int GetScreenWidth() override { return 1024; }
    int GetScreenHeight() override { return 768; }
    std::wstring GetClipboardText() override { return mClipboard; }
    void SetClipboardText(const std::string& text) override {
        mClipboard.assign(text.begin(), text.end());
    }
    void Sleep(int) override {}
    void ShowMessage(const std::string&) override {}
    void IgnoreText(const std::string&) override {}
    void* Allocate(std::size_t size) override { return std::malloc(size); }
    int GetZero() override { return 0; }

    std::wstring mClipboard;
};

}  // namespace Tesmi
