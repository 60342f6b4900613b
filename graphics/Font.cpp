/*
 * Loads a bitmap font from its definition text and glyph image, measures strings with it and draws
 * each string as one batch of image pieces. Load fills the glyph map and metrics that measuring
 * and drawing read, so it has to come first. DrawString then picks one of two routes: whole-pixel
 * placement, or a matrix for each glyph. Both routes look characters up through FindGlyph, change
 * the context's draw state for the length of the call, and reuse a member vector for the batch.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "core/PathUtils.h"
#include "core/System.h"
#include "core/UTFReader.h"
#include "graphics/FontFileParser.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/PakFileApi.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

// The whole file as characters; false when it cannot be opened.
bool ReadFontText(const std::string& path, std::wstring& text) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    UTFReader reader(file, UTFReader::kEncodingUtf8);
    // The text has to be loaded before p_fclose, because the characters are taken from the reader
    // after the file is closed.
    reader.LoadAll();
    p_fclose(file);
    text.clear();
    wchar_t ch;
    bool error = false;
    while (reader.ReadChar(ch, error)) text += ch;
    return true;
}

// The glyph's rectangle as fractions of the glyph image.
TRect<float> GlyphSource(const FontGlyph& glyph, const Image& image) {
    // The result holds a position and a size, not two corners: a glyph 16 wide at x 64 in an image
    // 256 wide gives x 0.25 and width 0.0625.
    const float w = image.GetWidthF(), h = image.GetHeightF();
    return TRect<float>(float(glyph.mX) / w, float(glyph.mY) / h, float(glyph.mWidth) / w,
                        float(glyph.mHeight) / h);
}

// Text lighter than this is not drawn at all.
constexpr int kMinVisibleAlpha = 3;
// Graphics::SetDrawMode's value for normal alpha blending.
constexpr int kNormalDrawMode = -1;

// Text draws tinted with normal blending and the given filter; the context's
// own tint switch, draw mode and filter come back when this goes.
class TextDrawState {
public:
    // The initialiser list saves the old settings before the body replaces them. The context is
    // held by reference and must outlive this object.
    TextDrawState(Graphics& g, bool linearFilter)
        : mGraphics(g), mTint(g.GetTintImages()), mMode(g.GetDrawMode()), mLinear(g.GetLinearFilter()) {
        g.SetTintImages(true);
        g.SetDrawMode(kNormalDrawMode);
        g.SetLinearFilter(linearFilter);
    }
    ~TextDrawState() {
        mGraphics.SetDrawMode(mMode);
        mGraphics.SetTintImages(mTint);
        mGraphics.SetLinearFilter(mLinear);
    }
    // A copy would restore the same settings a second time, possibly over later changes.
    TextDrawState(const TextDrawState&) = delete;
    TextDrawState& operator=(const TextDrawState&) = delete;

private:
    Graphics& mGraphics;
    bool mTint;
    int mMode;
    bool mLinear;
};

}  // namespace

bool SimpleFont::Load(const std::string& path) {
    // Metrics are cleared before anything can fail, so a file that cannot be opened leaves them at
    // zero.
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = mPointSize = 0;
    std::wstring text;
    if (!ReadFontText(path, text)) return false;
    mFilePath = path;

    mGlyphs.clear();
    FontFileContents contents;
    const bool parsed = ParseFontFile(text, contents);
    if (parsed) {
        for (const auto& glyph : contents.glyphs) {
            mGlyphs.emplace(wchar_t(glyph->mChar), glyph);  // the first glyph of a character stays
            // The font's height is the lowest bottom edge of its glyphs, measured from the line's
            // top: offset 3 with height 12 needs 15.
            mHeight = std::max(mHeight, glyph->mOffsetY + glyph->mHeight);
        }
        mImageName = contents.imageName;
        mAscent = contents.ascent;
        mAscentPadding = contents.ascentPadding;
        mLineSpacingOffset = contents.lineSpacingOffset;
        mPointSize = contents.pointSize;
    }

    const std::string imagePath = ResolvePath("_" + mImageName, GetFolderPart(path, false));
    // Without a resource manager the image stays null and Load returns false, even when the text
    // parsed.
    mImage = gResourceManager ? gResourceManager->GetImageShared(imagePath, ResourceManager::kNoAlphaFile) : nullptr;
    return parsed && mImage;
}

// Returns null for a character the font lacks. The map owns the glyph, so the pointer is good only
// until the next Load clears the map.
const FontGlyph* SimpleFont::FindGlyph(wchar_t ch) const {
    if (mUpperCase) ch = wchar_t(std::towupper(wint_t(ch)));
    auto it = mGlyphs.find(ch);
    return it == mGlyphs.end() ? nullptr : it->second.get();
}

// The previous character is ignored here, so no kerning is applied. A missing character has width
// 0, which matches the drawing loops, where it is skipped without moving the pen.
float SimpleFont::CharWidthAfter(wchar_t ch, wchar_t) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mAdvance * mScaleX : 0.0f;
}

float SimpleFont::StringWidth(const std::wstring& text) const {
    float width = 0.0f;
    wchar_t previous = 0;
    for (wchar_t ch : text) {
        // The previous character is passed on because CharWidthAfter is virtual and an override
        // may depend on it.
        width += CharWidthAfter(ch, previous);
        previous = ch;
    }
    return width;
}

float SimpleFont::GetOffsetX(wchar_t ch) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mOffsetX * mScaleX : 0.0f;
}

float SimpleFont::GetOffsetY(wchar_t ch) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mOffsetY * mScaleY : 0.0f;
}

void SimpleFont::DrawString(Graphics* g, float x, float y, const TesmiTransform2D& transform,
                            const std::wstring& text, const Color& colour) {
    // Alpha 2 draws nothing and alpha 3 does. The glyph and image checks cover a font that was not
    // loaded.
    if (!g || colour.GetAlpha() < kMinVisibleAlpha || mGlyphs.empty() || text.empty() || !mImage)
        return;
    if (!mFiltering && transform.HasNoScaleOrRotation()) {
        // With scale and rotation ruled out, translation is what remains of the transform, so
        // adding it to the start point is enough.
        const TesmiVector2 t = transform.GetTranslation();
        DrawStringUnscaled(g, x + t.x, y + t.y, text, colour);
    } else {
        DrawStringTransformed(g, x, y, transform, text, colour);
    }
}

void SimpleFont::DrawStringTransformed(Graphics* g, float x, float y,
                                       const TesmiTransform2D& transform,
                                       const std::wstring& text, const Color& colour) {
    const TextDrawState state(*g, mFiltering);
    const std::uint32_t packed = colour.ToIntMasked();
    const TesmiMatrix3 m = transform.ToMatrix3();
    // The baseline minus the scaled ascent gives the line's top, from which glyph offsets are
    // measured.
    const float top = y - GetAscent();
    // Every drawing context copies a batch it keeps, so one list serves every string.
    std::vector<ImageMatrixBatchItem>& items = mTransformedItems;
    items.clear();
    // One entry per character is an upper bound, since characters without a glyph add none.
    items.reserve(text.size());
    float pen = x;
    for (wchar_t ch : text) {
        const FontGlyph* glyph = FindGlyph(ch);
        if (!glyph) continue;
        ImageMatrixBatchItem item;
        item.mWidth = float(glyph->mWidth) * mScaleX;
        item.mHeight = float(glyph->mHeight) * mScaleY;
        // The matrix positions the glyph by its centre, hence the half width: pen 10, offset 2 and
        // width 8 at scale 1 give 16.
        const float cx = float(glyph->mOffsetX) * mScaleX + pen + item.mWidth / 2;
        const float cy = float(glyph->mOffsetY) * mScaleY + top + item.mHeight / 2;
        item.mMatrix = TesmiMatrix3::MakeTranslation(cx, cy).Multiply(m);
        item.mSource = GlyphSource(*glyph, *mImage);
        item.mColor = packed;
        items.push_back(item);
        pen += float(glyph->mAdvance) * mScaleX;
    }
    if (!items.empty()) g->DrawImageBatchTransformed(mImage.get(), items.data(), int(items.size()));
}

void SimpleFont::DrawStringUnscaled(Graphics* g, float x, float y, const std::wstring& text,
                                    const Color& colour) {
    if (!g || !mImage) return;
    const TextDrawState state(*g, false);

    // Draw in real pixels: the renderer's coordinate scale goes to 1 and its
    // clip rectangle is scaled to match.
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    // Without a renderer the scale stays 1, so the multiplications below change nothing.
    TesmiVector2 scale(1, 1);
    TRect<float> clip;
    if (renderer) {
        // The scale and clip rectangle are read before being replaced, as both are needed again to
        // restore the renderer. At scale 1.5, a clip at x 10 and 100 wide becomes x 15 and 150
        // wide.
        scale = renderer->GetCoordScale();
        renderer->SetCoordScale(1, 1);
        clip = renderer->GetClipRect();
        renderer->SetClipRect(clip.mX * scale.x, clip.mY * scale.y, clip.mWidth * scale.x,
                              clip.mHeight * scale.y);
    }
    const float tx = g->GetTranslationX(), ty = g->GetTranslationY();
    // The translation is in scaled units too, so it must be converted to pixels along with the
    // clip.
    g->SetTranslation(tx * scale.x, ty * scale.y);

    const std::uint32_t packed = colour.ToInt();
    // Adding a half before truncating rounds to the nearest pixel: x 11 at scale 1.5 is 16.5 and
    // starts at 17. From here the pen is an integer, so glyphs stay on whole pixels.
    int pen = int(scale.x * x + 0.5f);
    const int baseline = int(scale.y * y + 0.5f);
    std::vector<ImageBatchItem>& items = mPlainItems;
    items.clear();
    items.reserve(text.size());
    for (wchar_t ch : text) {
        const FontGlyph* glyph = FindGlyph(ch);
        if (!glyph) continue;
        ImageBatchItem item;
        item.mX = float(pen + glyph->mOffsetX);
        // The raw mAscent is used rather than GetAscent, which would bring in the font's own
        // scale.
        item.mY = float(baseline - mAscent + glyph->mOffsetY);
        item.mWidth = float(glyph->mWidth);
        item.mHeight = float(glyph->mHeight);
        item.mSource = GlyphSource(*glyph, *mImage);
        item.mColor = packed;
        items.push_back(item);
        pen += glyph->mAdvance;
    }
    if (!items.empty()) g->DrawImageBatch(mImage.get(), items.data(), int(items.size()));

    // These settings are put back by hand, unlike those in TextDrawState, so a return added before
    // this point would leave the renderer and context in pixel units.
    if (renderer) {
        renderer->SetCoordScale(scale.x, scale.y);
        renderer->SetClipTRect(clip);
    }
    g->SetTranslation(tx, ty);
}

}  // namespace Tesmi
