#pragma once
// The drawing context every draw operation receives: a translation, a clip
// rectangle, a colour, a font and a few render switches, turning each request
// into one call on a small set of virtual primitives that forward to the
// renderer (GuiGraphics records them instead).
#include "core/TesmiTransform2D.h"
#include "graphics/GraphicsState.h"
#include "graphics/ImageDrawParams.h"

#include <string>
#include <vector>

namespace Tesmi {

class Image;
class Renderer;

class Graphics : public GraphicsState {
public:
    Graphics();
    Graphics(const Graphics& other);  // copies the state; the stack starts empty
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    // A heap copy of this state; the caller owns it.
    Graphics* Create() const { return new Graphics(*this); }
    void CopyState(const GraphicsState& state) { GraphicsState::operator=(state); }

    // Primitives; positions are final (translated) except in DrawString.
    virtual void DrawString(const std::wstring& text, float x, float y, int justify,
                            const TesmiTransform2D* transform);
    virtual void DrawImageMatrix(Image* image, const TesmiMatrix3* m, const ImageDrawParams* p);
    virtual void DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p);
    virtual void FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour);
    virtual void DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour);
    virtual void DrawLineColored(float x1, float y1, float x2, float y2, std::uint32_t colour);
    virtual void DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int count);
    virtual void DrawImageBatchRaw(Image* image, const ImageBatchItem* items, int count);
    virtual bool IsImmediate() const { return true; }

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& colour) { mColor = colour; }
    const Color& GetColor() const { return mColor; }
    void SetBlendFunc(int src, int dst) { mBlendSrc = src; mBlendDst = dst; }
    void GetBlendFunc(int& src, int& dst) const { src = mBlendSrc; dst = mBlendDst; }
    // 1 additive, 0 (or any other plain value) normal, or a packed pair:
    // 0xFF in bits 24-31, source in 16-23, destination in 8-15, 0 in 0-7.
    void SetDrawMode(int mode);
    int GetDrawMode() const;
    void SetTintImages(bool on) { mTintImages = on; }
    bool GetTintImages() const { return mTintImages; }
    void SetLinearFilter(bool on);
    bool GetLinearFilter() const { return mLinearFilter; }
    void SetExtraFlag(std::uint8_t flag);
    std::uint8_t GetExtraFlag() const { return mExtraFlag; }
    void SetAlphaBlend(bool on) { mAlphaBlend = on; }
    bool GetAlphaBlend() const { return mAlphaBlend; }
    void SetAddressMode(int mode);
    int GetAddressMode() const { return mAddressMode; }
    void Translate(float dx, float dy) { mTransX += dx; mTransY += dy; }
    void SetTranslation(float x, float y) { mTransX = x; mTransY = y; }
    float GetTranslationX() const { return mTransX; }
    float GetTranslationY() const { return mTransY; }
    TRect<float>& GetClipRect() { return mClipRect; }
    void ClearClipRect();
    void SetClipRect(float x, float y, float w, float h);
    void SetClipTRect(const TRect<float>& r) { SetClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    // Intersects the clip with a rectangle relative to the translation.
    void ClipRect(float x, float y, float w, float h);
    void ClipTRect(const TRect<float>& r) { ClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void PushState();
    void PopState();
    // Sends the clip, blend factors, address mode and filter to the renderer.
    void SendState(Renderer& r) const;

    void DrawImage(Image* image, float x, float y);
    void DrawImagePart(Image* image, float x, float y, const TRect<float>& source);
    void DrawImagePartStretched(Image* image, const TRect<float>& dest, const TRect<float>& source);
    void DrawImageStretched(Image* image, float x, float y, float w, float h);
    void DrawImageTransformed(Image* image, const TesmiTransform2D& t, float x, float y);
    void DrawImagePartTransformed(Image* image, const TesmiTransform2D& t,
                                  const TRect<float>& source, float x, float y);
    void FillRect(float x, float y, float w, float h);
    void FillTRect(const TRect<float>& r) { FillRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void FillRectTransformed(const TesmiTransform2D& t, float w, float h);
    void DrawRect(float x, float y, float w, float h);
    void DrawTRect(const TRect<float>& r) { DrawRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void DrawLine(int x1, int y1, int x2, int y2);
    // Moves the caller's items by the translation, in place, then draws them.
    void DrawImageBatch(Image* image, ImageBatchItem* items, int count);
    void DrawImageBatchTransformed(Image* image, ImageMatrixBatchItem* items, int count);
    // Appends the lines of text wrapped at maxWidth (every line holds at least
    // one character, however narrow the width).
    void WrapLines(const std::wstring& text, float maxWidth, std::vector<std::wstring>& out) const;
    void DrawStringWrapped(const std::wstring& text, float x, float y, float maxWidth, int justify,
                           const TesmiTransform2D* transform);

protected:
    // The renderer to send state to now: null unless immediate with a renderer.
    Renderer* ImmediateRenderer() const;
    static Renderer* CurrentRenderer();
    // Both texture address directions, and both filters, from the state.
    void SendAddressMode(Renderer& r) const;
    void SendLinearFilter(Renderer& r) const;
    std::uint32_t PackedColor() const { return mColor.ToIntMasked(); }

private:
    ImageDrawParams MakeParams(int flags) const;
    TesmiMatrix3 TranslatedMatrix(const TesmiTransform2D& t, float x, float y) const;

    std::vector<GraphicsState> mStack;
};

// Line count of the wrapped text times the font's line spacing; 0 without a font.
float GetWrappedTextHeight(Font* font, const std::wstring& text, float maxWidth);

}  // namespace Tesmi
