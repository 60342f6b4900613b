// The application's frame drawing: the widget tree and the recorded interface
// drawing go into the back render target (or straight into the back buffer),
// which is then shown scaled into the zoom manager's view rectangle. While the
// view shows the whole game area unscaled in a back buffer of the game's size,
// that copy would change no pixel, and the frame goes straight to the back buffer.
// A frame is first summed up through the renderer's frame check: one equal to
// the frame shown (the same draws of the same pictures with the same states)
// is neither drawn nor presented again, as the window still shows it.
#include "core/TesmiAppBase.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/CursorCell.h"
#include "core/InputManager.h"
#include "core/IZoomManager.h"
#include "core/ScaledFrames.h"
#include "core/UnchangedFrames.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiMatrix3.h"
#include "core/cMatrix4x4.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/ImageDrawParams.h"
#include "graphics/Renderer.h"
#include "graphics/widgets/WidgetManager.h"
#include "resources/ResourceManager.h"
#include "scene/TapEffect.h"

namespace Tesmi {

namespace {

bool sScaledThroughTarget = false;
bool sUnchangedFramesSkipped = true;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int kJustifyLeft = -1;

bool IsWhole(double v) {
    return v == std::floor(v);
}

}  // namespace

void SetScaledFramesThroughTarget(bool on) {
    sScaledThroughTarget = on;
}

bool ScaledFramesThroughTarget() {
    return sScaledThroughTarget;
}

void SetUnchangedFramesSkipped(bool on) {
    sUnchangedFramesSkipped = on;
}

bool UnchangedFramesSkipped() {
    return sUnchangedFramesSkipped;
}

Renderer* TesmiAppBase::GetRenderer() const {
    return System::GetRenderer().get();
}

void TesmiAppBase::CreateBackRenderTarget() {
    const std::string failed = "create back render target failed";
    Renderer* renderer = GetRenderer();
    if (renderer == nullptr) throw failed;
    mBackRenderTarget = renderer->CreateImage();
    if (!mBackRenderTarget) throw failed;
    if (!mBackRenderTarget->CreateRenderTarget(mWidth, mHeight, 0)) throw failed;
}

void TesmiAppBase::RenderScreen() {
    Renderer* renderer = GetRenderer();
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (renderer != nullptr && zoom && mWidgetManager) {
        if (FrameUnchanged(*renderer, *zoom)) {
            renderer->PresentUnchanged();
            ++mFramesUnchanged;
        } else {
            // The check's drawing took the widgets' requests to be drawn.
            mWidgetManager->SetAllNeedRedraw();
            DrawFrame(*renderer, *zoom);
        }
    }
    mClock.CountFrameDrawn();
}

bool TesmiAppBase::FrameUnchanged(Renderer& renderer, const IZoomManager& zoom) {
    std::uint64_t sum = 0;
    bool summed = false;
    if (sUnchangedFramesSkipped && renderer.BeginFrameCheck()) {
        DrawFrame(renderer, zoom);
        summed = renderer.EndFrameCheck(sum);
    }
    const bool unchanged = summed && mShownFrameSummed && sum == mShownFrameSum;
    mShownFrameSummed = summed;
    mShownFrameSum = sum;
    return unchanged;
}

void TesmiAppBase::DrawFrame(Renderer& renderer, const IZoomManager& zoom) {
    Graphics g;
    GuiGraphics* gui = GetGuiGraphics(&g);
    gui->ClearCommands();
    renderer.SetCoordScale(1, 1);
    renderer.SetClearColor(kOpaqueBlack);
    renderer.SetAlphaBlend(true);
    // A view of the whole game area, scaled or not, is drawn straight into
    // the back buffer; the target's copy is kept for zoomed views.
    const RectD& source = zoom.GetSourceRect();
    const bool wholeArea = source.mX == 0 && source.mY == 0 && source.mWidth == double(mWidth) &&
                           source.mHeight == double(mHeight);
    if (mBackRenderTarget && ShowsGameAreaUnscaled(renderer, zoom))
        DrawUnscaledIntoBackBuffer(renderer, *gui);
    else if (mBackRenderTarget && (sScaledThroughTarget || !wholeArea))
        DrawThroughBackRenderTarget(renderer, *gui, zoom);
    else
        DrawIntoBackBuffer(renderer, *gui, zoom);
    DrawCustomCursor(renderer, zoom);
    if (mTapEffect) mTapEffect->Render(&g);
    if (mShowFps) DrawFrameRate(g, renderer);
    renderer.EndFrame();
    mMemoryStat = renderer.GetMemoryStat();
    mAtlasStat = renderer.GetAtlasStat();
}

void TesmiAppBase::DrawIntoBackBuffer(Renderer& renderer, GuiGraphics& gui, const IZoomManager& zoom) {
    const RectD& source = zoom.GetSourceRect();
    const RectD& view = zoom.GetViewRect();
    // BeginFrame clears the viewport; nothing drawn reads depth.
    renderer.SetRenderTarget(nullptr);
    renderer.BeginFrame();

    // The widget tree in game coordinates, scaled and moved so that the
    // source rectangle lands on the view rectangle.
    const float scaleX = float(view.mWidth / source.mWidth);
    const float scaleY = float(view.mHeight / source.mHeight);
    renderer.SetCoordScale(scaleX, scaleY);
    const cMatrix4x4 world =
        cMatrix4x4::MakeTranslation(float(-source.mX * scaleX), float(-source.mY * scaleY), 0) *
        cMatrix4x4::MakeTranslation(float(view.mX), float(view.mY), 0);
    renderer.SetWorldMatrix(&world);
    mWidgetManager->RenderScreen();
    const cMatrix4x4 identity;
    renderer.SetWorldMatrix(&identity);
    renderer.SetCoordScale(1, 1);

    // The recorded interface drawing, unzoomed, scaled from the game size to the view.
    int keptX = 0, keptY = 0, keptWidth = 0, keptHeight = 0;
    renderer.GetViewport(keptX, keptY, keptWidth, keptHeight);
    // The view's edges to the nearest pixel: its sides may come a hair short
    // of whole (959.99...), which would cut a row and shrink the drawing.
    const RectD& rotated = zoom.GetRotatedViewRect();
    const long left = std::lround(rotated.mX), top = std::lround(rotated.mY);
    renderer.SetViewport(int(left), int(top), int(std::lround(rotated.mX + rotated.mWidth) - left),
                         int(std::lround(rotated.mY + rotated.mHeight) - top));
    renderer.SetCoordScale(float(view.mWidth / mWidth), float(view.mHeight / mHeight));
    gui.Flush();
    renderer.SetCoordScale(1, 1);
    renderer.SetViewport(keptX, keptY, keptWidth, keptHeight);
    renderer.ClearClipRect();
}

bool TesmiAppBase::ShowsGameAreaUnscaled(Renderer& renderer, const IZoomManager& zoom) const {
    const auto isGameArea = [this](double x, double y, double w, double h) {
        return x == 0 && y == 0 && w == double(mWidth) && h == double(mHeight);
    };
    const RectD& source = zoom.GetSourceRect();
    const RectD& view = zoom.GetViewRect();
    int x = 0, y = 0, w = 0, h = 0;
    renderer.GetViewport(x, y, w, h);
    return isGameArea(source.mX, source.mY, source.mWidth, source.mHeight) &&
           isGameArea(view.mX, view.mY, view.mWidth, view.mHeight) && isGameArea(x, y, w, h);
}

// What the back render target would hold, drawn where its copy would land.
void TesmiAppBase::DrawUnscaledIntoBackBuffer(Renderer& renderer, GuiGraphics& gui) {
    renderer.SetRenderTarget(nullptr);
    renderer.BeginFrame();
    mWidgetManager->RenderScreen();
    gui.Flush();
    renderer.ClearClipRect();
}

void TesmiAppBase::DrawThroughBackRenderTarget(Renderer& renderer, GuiGraphics& gui,
                                               const IZoomManager& zoom) {
    // BeginFrame clears the target once; a second clear would change no pixel.
    renderer.SetRenderTarget(mBackRenderTarget.get());
    renderer.BeginFrame();
    mWidgetManager->RenderScreen();
    gui.Flush();
    renderer.EndFrame();

    const RectD& source = zoom.GetSourceRect();
    const RectD& view = zoom.GetViewRect();
    renderer.SetRenderTarget(nullptr);
    // The copy replaces what is below it: over the whole viewport no clear
    // would show; beside a view of another shape the clear makes the bars.
    int x = 0, y = 0, w = 0, h = 0;
    renderer.GetViewport(x, y, w, h);
    if (view.mX <= 0 && view.mY <= 0 && view.mX + view.mWidth >= w && view.mY + view.mHeight >= h)
        renderer.BeginFrameToBeCovered();
    else
        renderer.BeginFrame();
    ImageDrawParams params;
    params.mFlags = ImageDrawParams::kWidth | ImageDrawParams::kHeight | ImageDrawParams::kPixelSource |
                    ImageDrawParams::kBlend;
    params.mWidth = float(view.mWidth);
    params.mHeight = float(view.mHeight);
    params.mSource = TRect<float>(float(source.mX), float(source.mY), float(source.mWidth), float(source.mHeight));
    params.mBlend = 0;  // the picture replaces what is below it
    // A copy at its own size, on whole pixels, reads every texel at its centre:
    // point sampling gives the pixels linear sampling gives, for less work.
    const bool whole = view.mWidth == source.mWidth && view.mHeight == source.mHeight &&
                       IsWhole(view.mX) && IsWhole(view.mY) && IsWhole(source.mX) && IsWhole(source.mY);
    int keptMin = -1, keptMag = -1;
    if (whole) {
        renderer.GetFilters(keptMin, keptMag);
        renderer.SetMinFilter(Renderer::kFilterPoint);
        renderer.SetMagFilter(Renderer::kFilterPoint);
    }
    renderer.DrawImageParams(mBackRenderTarget.get(), float(view.mX), float(view.mY), &params);
    if (whole) {
        renderer.SetMinFilter(keptMin);
        renderer.SetMagFilter(keptMag);
    }
}

void TesmiAppBase::DrawCustomCursor(Renderer& renderer, const IZoomManager& zoom) {
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if (!input || !input->IsMouseInside() || !mCursorShown || !GetCustomCursors()) return;
    Image* image = GetCursorImage(mCursorType);
    if (image == nullptr) return;
    // Cursor animations advance once per hundredth of a second.
    const int frame = GetImageAnimFrame(image, int(GetTotalTime() / 0.01f));
    const TRect<int> cell = CursorCell(int(GetImageWidth(image)), int(GetImageHeight(image)),
                                       image->GetWidth(), image->GetHeight(), frame);
    if (cell.mWidth <= 0 || cell.mHeight <= 0) return;
    const TesmiVector2& at = zoom.GetTrackedLogicalWindowPoint();
    const TesmiMatrix3 place = TesmiMatrix3::MakeTranslation(at.x, at.y);
    ImageDrawParams params;
    params.mFlags = ImageDrawParams::kWidth | ImageDrawParams::kHeight | ImageDrawParams::kPixelSource;
    params.mWidth = float(cell.mWidth);
    params.mHeight = float(cell.mHeight);
    params.mSource = TRect<float>(float(cell.mX), float(cell.mY), float(cell.mWidth), float(cell.mHeight));
    renderer.DrawImageMatrix(image, &place, &params);
}

void TesmiAppBase::DrawFrameRate(Graphics& g, Renderer& renderer) {
    Font* font = mResourceManager ? mResourceManager->FindFont("FONT_DEFAULT") : nullptr;
    if (font == nullptr) return;
    g.SetFont(font);
    const auto shadowed = [&g](const std::string& text, float x, float y) {
        g.SetColor(Color::Black);
        g.DrawString(StringToWString(text), x + 1, y + 1, kJustifyLeft, nullptr);
        g.SetColor(Color::White);
        g.DrawString(StringToWString(text), x, y, kJustifyLeft, nullptr);
    };
    g.SetColor(Color::White);
    g.DrawString(StringToWString(StrFormat("FPS %d", GetFramesPerSecond())), 32, 32, kJustifyLeft, nullptr);
    shadowed(StrFormat("Atl:%d  Mem:%d KB", mAtlasStat, mMemoryStat / 1024), 32, 64);
    const float h = font->GetLineSpacing();
    shadowed(StrFormat(" VSync is %s", renderer.IsVSync() ? "on" : "off"), 32, h + 64);
}

}  // namespace Tesmi
