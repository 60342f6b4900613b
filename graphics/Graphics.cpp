/*
 * Turns each drawing request into a renderer call, adding the stored translation, colour and flags
 * on the way. The convenience draws compute final positions and then go through virtual
 * primitives, so a subclass can change what happens to a finished request without touching the
 * arithmetic. State setters store their value in every case but pass it on only while the context
 * is immediate, whereas the default primitives need only a current renderer and otherwise do
 * nothing. PushState and PopState save and restore the whole state, and a pop in an immediate
 * context also brings the renderer back in line.
 */
#include "graphics/Graphics.h"

#include "core/System.h"
#include "graphics/ApplicationSize.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace Tesmi {

namespace {

constexpr int kParamsImage = ImageDrawParams::kColor;
constexpr int kParamsStretched = ImageDrawParams::kWidth | ImageDrawParams::kHeight |
                                 ImageDrawParams::kColor | ImageDrawParams::kBlend;
// Width and height stay in the flag set because a part is drawn at an explicit size, which need
// not equal the source rectangle's.
constexpr int kParamsPart = kParamsStretched | ImageDrawParams::kPixelSource;

constexpr int kModeAdditive = 1;
constexpr std::uint32_t kPackedModeMarker = 0xFF000000u;

}  // namespace

Graphics::Graphics() {
    int width, height;
    GetApplicationSize(width, height);
    mClipRect = TRect<float>(0, 0, float(width), float(height));
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Renderer* Graphics::CurrentRenderer() { return System::PeekRenderer(); }

// State setters go through this rather than CurrentRenderer, so a context that is not immediate
// can change its state without disturbing what the renderer is using now.
Renderer* Graphics::ImmediateRenderer() const {
    return IsImmediate() ? CurrentRenderer() : nullptr;
}

// Here x and y are still relative to the translation, and y is the baseline. With a width of 80
// and x at 100, justify 0 starts the text at 60 (centred), 1 starts it at 20 (right-aligned), and
// other values leave it at 100.
void Graphics::DrawString(const std::wstring& text, float x, float y, int justify,
                          const TesmiTransform2D* transform) {
    if (mFont == nullptr) return;
    const float width = mFont->StringWidth(text);
    const float ascent = mFont->GetAscent();
    if (justify == 0) x -= width * 0.5f;
    else if (justify == 1) x -= width;
    // The box above the baseline decides whether the text can be seen.
    TRect<float> box(mTransX + x, mTransY + y - ascent, width, ascent);
    // The test box already includes the translation because the clip is absolute, while the font
    // below receives the untranslated x and y together with this context.
    if (transform != nullptr) box = box.TransformedBounds(*transform);
    if (!box.Intersects(mClipRect)) return;
    mFont->DrawString(this, x, y, transform != nullptr ? *transform : TesmiTransform2D::Identity(),
                      text, mColor);
}

void Graphics::DrawImageMatrix(Image* image, const TesmiMatrix3* m, const ImageDrawParams* p) {
    if (Renderer* r = CurrentRenderer()) r->DrawImageMatrix(image, m, p);
}

void Graphics::DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p) {
    if (Renderer* r = CurrentRenderer()) r->DrawImageParams(image, x, y, p);
}

void Graphics::FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) {
    if (Renderer* r = CurrentRenderer()) r->FillRectMatrix(m, w, h, colour);
}

void Graphics::DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) {
    if (Renderer* r = CurrentRenderer()) r->DrawRectOutline(x, y, w, h, colour);
}

void Graphics::DrawLineColored(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    if (Renderer* r = CurrentRenderer()) r->DrawLine(x1, y1, x2, y2, colour);
}

void Graphics::DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int count) {
    if (Renderer* r = CurrentRenderer()) r->DrawImageBatchMatrix(image, items, count);
}

void Graphics::DrawImageBatchRaw(Image* image, const ImageBatchItem* items, int count) {
    if (Renderer* r = CurrentRenderer()) r->DrawImageBatch(image, items, count);
}

// The marker is tested on an unsigned copy, since a packed mode is negative as an int. For example
// 0xFF020300 stores source 2 and destination 3, while plain 1 stores 4 and 1, and 0 stores 4 and
// 5.
void Graphics::SetDrawMode(int mode) {
    const std::uint32_t packed = std::uint32_t(mode);
    if ((packed & 0xFF000000u) == kPackedModeMarker && (packed & 0xFFu) == 0) {
        mBlendSrc = int((packed >> 16) & 0xFFu);
        mBlendDst = int((packed >> 8) & 0xFFu);
    } else {
        mBlendSrc = 4;
        mBlendDst = mode == kModeAdditive ? 1 : 5;
    }
    if (Renderer* r = ImmediateRenderer()) r->SetBlendFunc(mBlendSrc, mBlendDst);
}

// The two plain modes are recognised by their factors first, so a pair set as 0xFF040100 reads
// back as 1 and not in packed form. Either form gives the same factors when passed to SetDrawMode
// again. Factors are masked to eight bits to fit their fields.
int Graphics::GetDrawMode() const {
    if (mBlendSrc == 4 && mBlendDst == 1) return kModeAdditive;
    if (mBlendSrc == 4 && mBlendDst == 5) return 0;
    return int(kPackedModeMarker | (std::uint32_t(mBlendSrc & 0xFF) << 16) |
               (std::uint32_t(mBlendDst & 0xFF) << 8));
}

void Graphics::SendLinearFilter(Renderer& r) const {
    const int code = mLinearFilter ? 2 : 0;
    r.SetMagFilter(code);
    r.SetMinFilter(code);
}

void Graphics::SetLinearFilter(bool on) {
    mLinearFilter = on;
    if (Renderer* r = ImmediateRenderer()) SendLinearFilter(*r);
}

void Graphics::SetExtraFlag(std::uint8_t flag) {
    mExtraFlag = flag;
    if (Renderer* r = ImmediateRenderer()) r->SetExtraFlag(flag);
}

void Graphics::SendAddressMode(Renderer& r) const {
    r.SetAddressU(mAddressMode);
    r.SetAddressV(mAddressMode);
}

void Graphics::SetAddressMode(int mode) {
    mAddressMode = mode;
    if (Renderer* r = ImmediateRenderer()) SendAddressMode(*r);
}

// The renderer drops its clip altogether, while the stored rectangle becomes the application area,
// so later intersections and the visibility test in DrawString still have real bounds to work
// with.
void Graphics::ClearClipRect() {
    if (Renderer* r = ImmediateRenderer()) r->ClearClipRect();
    int width, height;
    GetApplicationSize(width, height);
    mClipRect = TRect<float>(0, 0, float(width), float(height));
}

void Graphics::SetClipRect(float x, float y, float w, float h) {
    if (Renderer* r = ImmediateRenderer()) r->SetClipRect(x, y, w, h);
    mClipRect = TRect<float>(x, y, w, h);
}

// The stored clip is absolute, so the translation is added before intersecting. With a clip of 0,
// 0, 800, 600 and a translation of 100, 50, clipping to 0, 0, 200, 100 leaves 100, 50, 200, 100.
// Repeated calls can only narrow the area; wrap them in PushState and PopState to get the wider
// one back.
void Graphics::ClipRect(float x, float y, float w, float h) {
    SetClipTRect(mClipRect.Intersection(TRect<float>(mTransX + x, mTransY + y, w, h)));
}

// Only the GraphicsState part of this object is stored, so saved entries do not carry a stack of
// their own.
void Graphics::PushState() { mStack.push_back(*this); }

void Graphics::PopState() {
    // A pop without a matching push changes nothing.
    if (mStack.empty()) return;
    CopyState(mStack.back());
    mStack.pop_back();
    Renderer* r = ImmediateRenderer();
    if (r == nullptr) return;
    SendState(*r);
    // SendState leaves this flag out, so it has to be sent separately here.
    r->SetExtraFlag(mExtraFlag);
}

void Graphics::SendState(Renderer& r) const {
    r.SetClipTRect(mClipRect);
    r.SetBlendFunc(mBlendSrc, mBlendDst);
    SendAddressMode(r);
    SendLinearFilter(r);
}

// Colour and blend are filled in whatever the flags say; the flags tell the renderer which fields
// were given. DrawImage, for one, leaves kBlend out although mBlend holds a value.
ImageDrawParams Graphics::MakeParams(int flags) const {
    ImageDrawParams p;
    p.mFlags = flags;
    p.mColor = PackedColor();
    p.mBlend = mAlphaBlend ? 1 : 0;
    return p;
}

// Multiplying the translation in last keeps it a plain shift of the already transformed picture,
// so the context's offset is not itself rotated or scaled.
TesmiMatrix3 Graphics::TranslatedMatrix(const TesmiTransform2D& t, float x, float y) const {
    return t.ToMatrix3().Multiply(TesmiMatrix3::MakeTranslation(mTransX + x, mTransY + y));
}

void Graphics::DrawImage(Image* image, float x, float y) {
    if (image == nullptr) return;
    const ImageDrawParams p = MakeParams(kParamsImage);
    DrawImageParams(image, mTransX + x, mTransY + y, &p);
}

void Graphics::DrawImagePart(Image* image, float x, float y, const TRect<float>& source) {
    if (image == nullptr) return;
    ImageDrawParams p = MakeParams(kParamsPart);
    p.mWidth = source.mWidth;
    p.mHeight = source.mHeight;
    p.mSource = source;
    DrawImageParams(image, mTransX + x, mTransY + y, &p);
}

// The size comes from the destination and the pixels from the source, so a 16 x 16 source with a
// 32 x 32 destination is drawn at double size.
void Graphics::DrawImagePartStretched(Image* image, const TRect<float>& dest,
                                      const TRect<float>& source) {
    if (image == nullptr) return;
    ImageDrawParams p = MakeParams(kParamsPart);
    p.mWidth = dest.mWidth;
    p.mHeight = dest.mHeight;
    p.mSource = source;
    DrawImageParams(image, mTransX + dest.mX, mTransY + dest.mY, &p);
}

void Graphics::DrawImageStretched(Image* image, float x, float y, float w, float h) {
    if (image == nullptr) return;
    ImageDrawParams p = MakeParams(kParamsStretched);
    p.mWidth = w;
    p.mHeight = h;
    DrawImageParams(image, mTransX + x, mTransY + y, &p);
}

void Graphics::DrawImageTransformed(Image* image, const TesmiTransform2D& t, float x, float y) {
    if (image == nullptr) return;
    const ImageDrawParams p = MakeParams(kParamsImage);
    const TesmiMatrix3 m = TranslatedMatrix(t, x, y);
    DrawImageMatrix(image, &m, &p);
}

void Graphics::DrawImagePartTransformed(Image* image, const TesmiTransform2D& t,
                                        const TRect<float>& source, float x, float y) {
    if (image == nullptr) return;
    ImageDrawParams p = MakeParams(kParamsPart);
    p.mWidth = source.mWidth;
    p.mHeight = source.mHeight;
    p.mSource = source;
    const TesmiMatrix3 m = TranslatedMatrix(t, x, y);
    DrawImageMatrix(image, &m, &p);
}

// The matrix fill is centred on its origin, so the corner is turned into a centre: 10, 20, 40, 30
// becomes a translation to 30, 35. The context's own translation must not be added here, because
// FillRectTransformed adds it.
void Graphics::FillRect(float x, float y, float w, float h) {
    if (mColor.GetAlpha() == 0) return;
    FillRectTransformed(TesmiTransform2D::MakeTranslation(x + w / 2, y + h / 2), w, h);
}

void Graphics::FillRectTransformed(const TesmiTransform2D& t, float w, float h) {
    if (mColor.GetAlpha() == 0) return;
    const TesmiMatrix3 m = TranslatedMatrix(t, 0, 0);
    FillRectMatrix(&m, w, h, PackedColor());
}

void Graphics::DrawRect(float x, float y, float w, float h) {
    if (mColor.GetAlpha() == 0) return;
    DrawRectOutline(mTransX + x, mTransY + y, w, h, PackedColor());
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    DrawLineColored(mTransX + float(x1), mTransY + float(y1), mTransX + float(x2),
                    mTransY + float(y2), PackedColor());
}

// Since the items are moved in place, an array reused under a non-zero translation must have its
// positions set again first, or the offset adds up with each call.
void Graphics::DrawImageBatch(Image* image, ImageBatchItem* items, int count) {
    if (image == nullptr) return;
    if (mTransX != 0 || mTransY != 0)
        for (int i = 0; i < count; ++i) {
            items[i].mX += mTransX;
            items[i].mY += mTransY;
        }
    DrawImageBatchRaw(image, items, count);
}

void Graphics::DrawImageBatchTransformed(Image* image, ImageMatrixBatchItem* items, int count) {
    if (image == nullptr) return;
    if (mTransX != 0 || mTransY != 0) {
        const TesmiMatrix3 translation = TesmiMatrix3::MakeTranslation(mTransX, mTransY);
        for (int i = 0; i < count; ++i) items[i].mMatrix = items[i].mMatrix.Multiply(translation);
    }
    DrawImageBatchMatrix(image, items, count);
}

// Walks the text once, closing a line at a newline, at the last space before an overflow, or in
// the middle of a word that has no space to break at. With characters 10 wide and a maxWidth of
// 45, "ab cd" overflows at d, breaks at the space and gives "ab" and "cd". Empty text adds no
// lines, and a final newline adds no empty line after it.
void Graphics::WrapLines(const std::wstring& text, float maxWidth,
                         std::vector<std::wstring>& out) const {
    if (mFont == nullptr) return;
    const std::size_t n = text.size();
    std::size_t i = 0, start = 0;
    std::ptrdiff_t lastSpace = -1;
    float width = 0;
    // Moving i back to next makes the characters after the break get measured again for the new
    // line, which is why width restarts at zero.
    auto endLine = [&](std::size_t end, std::size_t next) {
        out.push_back(text.substr(start, end - start));
        start = next;
        width = 0;
        i = next;
    };
    while (i < n) {
        const wchar_t c = text[i];
        width += mFont->CharWidth(c);
        if (c == L'\n') {
            endLine(i, i + 1);
            continue;
        }
        if (c == L' ') lastSpace = std::ptrdiff_t(i);
        // The comparison is strict, so a line exactly maxWidth wide already counts as overflowing.
        if (width < maxWidth) {
            if (i + 1 == n) endLine(n, n);
            else ++i;
        } else if (c == L' ') {
            endLine(i, i + 1);  // the space that overflowed is dropped
        } else if (lastSpace > std::ptrdiff_t(start)) {
            endLine(std::size_t(lastSpace), std::size_t(lastSpace) + 1);
        } else if (i == start) {
            // Narrower than one character: still put that character on the line.
            endLine(i + 1, i + 1);
        } else {
            endLine(i, i);  // the overflowing character starts the next line
        }
    }
}

// Each line is justified on its own around the same x, and y is the baseline of the first line.
// Lines outside the clip are skipped one by one by DrawString.
void Graphics::DrawStringWrapped(const std::wstring& text, float x, float y, float maxWidth,
                                 int justify, const TesmiTransform2D* transform) {
    if (mFont == nullptr) return;
    std::vector<std::wstring> lines;
    WrapLines(text, maxWidth, lines);
    const float spacing = mFont->GetLineSpacing();
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawString(lines[i], x, y + float(i) * spacing, justify, transform);
}

float GetWrappedTextHeight(Font* font, const std::wstring& text, float maxWidth) {
    if (font == nullptr) return 0;
    // A temporary context serves only to reach WrapLines, so the height follows the same breaks as
    // DrawStringWrapped: three lines at a spacing of 18 give 54.
    Graphics g;
    g.SetFont(font);
    std::vector<std::wstring> lines;
    g.WrapLines(text, maxWidth, lines);
    return float(lines.size()) * font->GetLineSpacing();
}

}  // namespace Tesmi
