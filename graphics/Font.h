#pragma once
// The abstract bitmap font that text is measured and drawn with: metrics in
// whole pixels of the unscaled font, string and character widths, and drawing
// a string through a drawing context.
#include "core/Color.h"
#include "core/TesmiTransform2D.h"

#include <string>

namespace Tesmi {

class Graphics;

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

}  // namespace Tesmi
