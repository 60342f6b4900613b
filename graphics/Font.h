#pragma once
// The abstract bitmap font that text is measured and drawn with: metrics in
// whole pixels of the unscaled font, string and character widths, and drawing
// a string through a drawing context.
#include "core/Color.h"
#include "core/TesmiTransform2D.h"
#include "graphics/ImageDrawParams.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class Graphics;
class Image;

class Font {
public:
    Font() = default;
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual bool Load(const std::string& path) = 0;
    virtual float GetAscent() const { return float(mAscent); }
    virtual float GetAscentPadding() const { return float(mAscentPadding); }
    virtual float GetDescent() const { return GetHeight() - GetAscent(); }
    virtual float GetHeight() const { return float(mHeight); }
    virtual float GetLineSpacingOffset() const { return float(mLineSpacingOffset); }
    virtual float GetLineSpacing() const { return GetHeight() + GetLineSpacingOffset(); }
    virtual float StringWidth(const std::wstring& /*text*/) const { return 0; }
    virtual float CharWidth(wchar_t c) const { return StringWidth(std::wstring(1, c)); }
    virtual float CharWidthAfter(wchar_t c, wchar_t /*previous*/) const { return CharWidth(c); }
    // x is the pen's start and y the baseline, both before the context's
    // translation; the transform applies around the text's own coordinates.
    virtual void DrawString(Graphics* /*g*/, float /*x*/, float /*y*/,
                            const TesmiTransform2D& /*transform*/, const std::wstring& /*text*/,
                            const Color& /*colour*/) {}

    // Copies another font's four metrics (not its name).
    void ConstructFromMetrics(const Font& other) {
        mAscent = other.mAscent;
        mAscentPadding = other.mAscentPadding;
        mHeight = other.mHeight;
        mLineSpacingOffset = other.mLineSpacingOffset;
    }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

protected:
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    std::string mName;
};

// One glyph: its character, its rectangle in the glyph image, where that
// rectangle is drawn relative to the pen and the line's top, and its advance.
struct FontGlyph {
    int mChar = 0;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    int mOffsetX = 0, mOffsetY = 0;
    int mAdvance = 0;
};

// The bitmap font read from a font-definition file: the characters, their
// advance widths, rectangles in one glyph image and drawing offsets, plus the
// layer's ascent, padding, line spacing and point size. The glyph image is
// the image resource "_" + image name in the font file's folder.
class SimpleFont : public Font {
public:
    SimpleFont() = default;

    bool Load(const std::string& path) override;
    float GetAscent() const override { return mAscent * mScaleY; }
    float GetAscentPadding() const override { return mAscentPadding * mScaleY; }
    float GetHeight() const override { return mHeight * mScaleY; }
    float GetLineSpacingOffset() const override { return mLineSpacingOffset * mScaleY; }
    float StringWidth(const std::wstring& text) const override;
    float CharWidth(wchar_t c) const override { return CharWidthAfter(c, 0); }
    float CharWidthAfter(wchar_t c, wchar_t previous) const override;
    // Pixel-exact when filtering is off and the transform neither scales nor
    // rotates; otherwise every glyph is placed through the transform.
    void DrawString(Graphics* g, float x, float y, const TesmiTransform2D& transform,
                    const std::wstring& text, const Color& colour) override;
    // Glyphs at their native pixel size from a pen start rounded in the
    // renderer's scaled coordinates; neither the font's nor the renderer's
    // scale applies to glyph sizes and advances.
    void DrawStringUnscaled(Graphics* g, float x, float y, const std::wstring& text,
                            const Color& colour);

    void SetScale(float x, float y) { mScaleX = x, mScaleY = y; }
    void SetUpperCase(bool upper) { mUpperCase = upper; }
    void SetFiltering(bool filtering) { mFiltering = filtering; }
    float GetOffsetX(wchar_t c) const;
    float GetOffsetY(wchar_t c) const;

    // The glyph of a character (upper-cased first when the font says so).
    const FontGlyph* FindGlyph(wchar_t c) const;
    const std::string& GetImageName() const { return mImageName; }
    int GetPointSize() const { return mPointSize; }
    const std::shared_ptr<Image>& GetGlyphImage() const { return mImage; }

private:
    void DrawStringTransformed(Graphics* g, float x, float y, const TesmiTransform2D& transform,
                               const std::wstring& text, const Color& colour);

    std::string mFilePath;
    std::string mImageName;
    std::map<wchar_t, std::shared_ptr<FontGlyph>> mGlyphs;
    int mPointSize = 0;
    std::shared_ptr<Image> mImage;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    bool mUpperCase = false;
    bool mFiltering = false;
    // Glyph batches of the string being drawn, kept to reuse their storage.
    std::vector<ImageBatchItem> mPlainItems;
    std::vector<ImageMatrixBatchItem> mTransformedItems;
};

}  // namespace Tesmi
