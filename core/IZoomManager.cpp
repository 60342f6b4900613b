/*
 * Works out which rectangle of the game the window shows and maps points between the two. A view,
 * a zoom level and a centre give the zoomed rectangle, from which Recalculate derives the
 * letterbox, the clipped source and view rectangles and the transforms, in that order. The setters
 * store their values and at most adjust the zoomed rectangle, so Recalculate has to follow them
 * before the other rectangles and the point mappings agree again. Running animations call it
 * themselves at each step.
 */
#include "core/IZoomManager.h"

#include <algorithm>
#include <cmath>

#include "scenegraph/TTransform.h"

namespace Tesmi {

// The middle stays in place because the corner moves by half the change in size. For 1024 x 768
// and an aspect of 1.7778, expanding widens the rectangle to about 1365 with x near -170.7, while
// shrinking cuts the height to about 576 with y near 96. The height must not be zero, as the
// rectangle's own aspect divides by it.
RectD FitAspect(const RectD& rect, float aspect, bool expand) {
    RectD out = rect;
    const float w = static_cast<float>(rect.mWidth);
    const float h = static_cast<float>(rect.mHeight);
    const float own = w / h;
    if (aspect > own + 0.01f) {  // the target is wider
        if (expand) {
            out.mWidth = static_cast<float>(h * aspect);
            out.mX -= (out.mWidth - w) * 0.5;
        } else {
            out.mHeight = static_cast<float>(w / aspect);
            out.mY += (h - out.mHeight) * 0.5;
        }
    } else if (aspect < own - 0.01f) {  // the target is narrower
        if (expand) {
            out.mHeight = static_cast<float>(static_cast<float>(rect.mWidth) / aspect);
            out.mY -= (out.mHeight - h) * 0.5;
        } else {
            out.mWidth = static_cast<float>(aspect * static_cast<float>(rect.mHeight));
            out.mX += (w - out.mWidth) * 0.5;
        }
    }
    return out;
}

// SetView is called directly because Recalculate applies a view only while a size change is
// pending.
void IZoomManager::Init() {
    SetView(GetDefaultView());
    Recalculate();
}

// Both ends of the zoom range are the same rectangle, so zooming has no visible effect in this
// view.
ZoomView IZoomManager::GetDefaultView() {
    int width = 0, height = 0;
    GetGameSize(width, height);
    const RectD whole(0, 0, width, height);
    return ZoomView{whole, whole};
}

// Panning covers the whole new area until the next SetView replaces these bounds with its own.
void IZoomManager::SetSourceSize(int width, int height) {
    mGameWidth = width;
    mGameHeight = height;
    mPanLeft = 0;
    mPanTop = 0;
    mPanRight = static_cast<float>(width);
    mPanBottom = static_cast<float>(height);
}

// Only records the size and marks it pending; Recalculate does the refitting.
void IZoomManager::SetTargetSize(int width, int height, bool expand) {
    mWindowWidth = width;
    mWindowHeight = height;
    mExpandToFit = expand;
    mDirty = true;
}

void IZoomManager::SetView(const ZoomView& view) {
    const float aspect = static_cast<float>(static_cast<double>(mWindowWidth) / mWindowHeight);
    // The view is kept as given, before fitting, so that a later window size is fitted from the
    // original and not from an already altered rectangle.
    mPendingView = view;
    // Unlocking comes first, since SetZoom and SetCenter below return at once while locked.
    mLocked = false;
    if (mExpandToFit) {
        // All three rectangles become equal when expanding, so the zoom level no longer changes
        // the size and mZoomedIn is not used.
        const RectD out = FitAspect(view.mZoomedOut, aspect, true);
        mZoomedOutRect = mZoomedRect = mZoomedInRect = out;
    } else {
        mZoomedOutRect = mZoomedRect = FitAspect(view.mZoomedOut, aspect, false);
        mZoomedInRect = FitAspect(view.mZoomedIn, aspect, false);
    }
    // Pan bounds come from the unfitted rectangle, so parts cut off by shrinking can still be
    // reached. A 768 high view shrunk to 576 lets the centre move between 288 and 480.
    const RectD& bounds = view.mZoomedOut;
    mPanLeft = static_cast<float>(bounds.mX);
    mPanTop = static_cast<float>(bounds.mY);
    mPanRight = static_cast<float>(bounds.mX + bounds.mWidth);
    mPanBottom = static_cast<float>(bounds.mY + bounds.mHeight);
    // Zoom is set before the centre because the centre's clamping depends on the size of the
    // zoomed rectangle.
    SetZoom(0.0);
    SetCenter(static_cast<float>((static_cast<float>(bounds.mX) + static_cast<float>(bounds.mX + bounds.mWidth)) * 0.5),
              static_cast<float>((static_cast<float>(bounds.mY) + static_cast<float>(bounds.mY + bounds.mHeight)) * 0.5));
}

// Size is interpolated between the two fitted rectangles, then placed around the centre. With
// widths 1024 and 512, a zoom of 0.5 gives 768, and a centre at 512 puts the left edge at 128.
void IZoomManager::UpdateZoomRect() {
    mZoomedRect.mWidth = mZoomedOutRect.mWidth + (mZoomedInRect.mWidth - mZoomedOutRect.mWidth) * mZoom;
    mZoomedRect.mHeight = mZoomedOutRect.mHeight + (mZoomedInRect.mHeight - mZoomedOutRect.mHeight) * mZoom;
    mZoomedRect.mX = mCenterX - mZoomedRect.mWidth * 0.5;
    mZoomedRect.mY = mCenterY - mZoomedRect.mHeight * 0.5;
}

void IZoomManager::SetZoom(double zoom) {
    if (mLocked) return;
    mZoom = std::clamp(zoom, 0.0, 1.0);
    UpdateZoomRect();
    // Zooming out enlarges the rectangle, so the old centre may now lie too near an edge and is
    // clamped again. The rectangle itself moves to the new centre at the next UpdateZoomRect.
    SetCenter(mCenterX, mCenterY);
}

// A rectangle at least as large as the bounds is centred on them, which also keeps the clamp's
// limits in order. Otherwise its edges stay inside: bounds 0 to 1024 and size 512 allow centres
// from 256 to 768.
float IZoomManager::ClampCenter(float value, float low, float high, double size) {
    if (high - low <= size) return (high + low) * 0.5f;
    const float half = static_cast<float>(size * 0.5);
    return std::clamp(value, low + half, high - half);
}

void IZoomManager::SetCenter(float x, float y) {
    if (mLocked) return;
    mCenterX = ClampCenter(x, mPanLeft, mPanRight, mZoomedRect.mWidth);
    mCenterY = ClampCenter(y, mPanTop, mPanBottom, mZoomedRect.mHeight);
}

void IZoomManager::GetCenter(float& x, float& y) const {
    x = mCenterX;
    y = mCenterY;
}

// The middle of the game is still subject to the pan bounds, so a view of only one part may stop
// short of it.
void IZoomManager::CenterView() {
    SetCenter(mGameWidth / 2.0f, mGameHeight / 2.0f);
}

void IZoomManager::Recalculate() {
    // Refitting goes through SetView, so a size change also returns the zoom to 0, recentres and
    // unlocks.
    if (mDirty) SetView(mPendingView);
    UpdateZoomRect();
    if (mDirty) UpdateLetterbox();
    // Cleared only here, because both the refit and the letterbox step depend on it.
    mDirty = false;
    ClipToGameArea();
    mRotatedViewRect = mViewRect;
    // Rotation can swap which corner is the upper left, so the rectangle is rebuilt from the
    // smaller coordinates and the absolute differences of two opposite corners.
    if (mRotation != 0) {
        const TesmiVector2 a = RotateWindowPoint(TesmiVector2(float(mViewRect.mX), float(mViewRect.mY)));
        const TesmiVector2 b = RotateWindowPoint(TesmiVector2(float(mViewRect.mX + mViewRect.mWidth),
                                                              float(mViewRect.mY + mViewRect.mHeight)));
        mRotatedViewRect = RectD(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    UpdateTransforms();
}

// FitAspect tolerates a difference of up to 0.01, and this step takes up what remains as bars. An
// aspect of 1.7708 in a 1366 x 768 window gives a width of about 1360, leaving about 3 pixels on
// either side.
void IZoomManager::UpdateLetterbox() {
    const double windowAspect = static_cast<double>(mWindowWidth) / mWindowHeight;
    const double zoomedAspect = mZoomedRect.mWidth / mZoomedRect.mHeight;
    double width = mWindowWidth, height = mWindowHeight;
    if (zoomedAspect + 0.001 < windowAspect) {
        width = zoomedAspect * mWindowHeight;
    } else if (zoomedAspect - 0.001 > windowAspect) {
        height = mWindowWidth / zoomedAspect;
    }
    mLetterboxRect = RectD((mWindowWidth - width) * 0.5, (mWindowHeight - height) * 0.5, width, height);
}

// Trims whatever lies outside the game, by the same share in game units and in window pixels, so
// the picture is not stretched. A rectangle from -170.67 to 1194.67 in a 1920 wide letterbox, with
// a 1024 wide game, has a scale of 1.40625: the source becomes 0 to 1024 and the view 1440 wide,
// starting at 240.
void IZoomManager::ClipToGameArea() {
    mSourceRect = mZoomedRect;
    mViewRect = mLetterboxRect;
    mClipped = false;
    const RectD& z = mZoomedRect;
    const double scaleX = mLetterboxRect.mWidth / z.mWidth;
    const double scaleY = mLetterboxRect.mHeight / z.mHeight;
    if (z.mX + z.mWidth > mGameWidth + 0.001) {
        mClipped = true;
        const double excess = z.mX + z.mWidth - mGameWidth;
        mSourceRect.mWidth -= excess;
        mViewRect.mWidth -= excess * scaleX;
    }
    if (z.mX < -0.001) {
        mClipped = true;
        mSourceRect.mX = 0;
        // z.mX is negative here, so adding it shrinks the widths and subtracting it moves the
        // view's left edge inwards.
        mSourceRect.mWidth += z.mX;
        mViewRect.mX -= z.mX * scaleX;
        mViewRect.mWidth += z.mX * scaleX;
    }
    if (z.mY + z.mHeight > mGameHeight + 0.001) {
        mClipped = true;
        const double excess = z.mY + z.mHeight - mGameHeight;
        mSourceRect.mHeight -= excess;
        mViewRect.mHeight -= excess * scaleY;
    }
    if (z.mY < -0.001) {
        mClipped = true;
        mSourceRect.mY = 0;
        mSourceRect.mHeight += z.mY;
        mViewRect.mY -= z.mY * scaleY;
        mViewRect.mHeight += z.mY * scaleY;
    }
    // Scaling comes after clipping, which compares in game units; the view rectangle is in window
    // pixels and is left alone.
    if (mSourceScale != 1.0) {
        mSourceRect.mX *= mSourceScale;
        mSourceRect.mY *= mSourceScale;
        mSourceRect.mWidth *= mSourceScale;
        mSourceRect.mHeight *= mSourceScale;
    }
}

void IZoomManager::UpdateTransforms() {
    // While disabled, both transforms keep their last values, which are identity at first.
    if (!mTransformsEnabled) return;
    mViewToGame = TesmiTransform2D::Identity();
    mViewToGame.Scale(static_cast<float>(mZoomedRect.mWidth / mGameWidth),
                      static_cast<float>(mZoomedRect.mHeight / mGameHeight));
    mViewToGame.Translate(static_cast<float>(mZoomedRect.mX), static_cast<float>(mZoomedRect.mY));
    mGameToView = mViewToGame;
    mGameToView.Invert();
}

// Starts from the present centre and zoom, so replacing a running animation continues without a
// jump. Targets are stored unclamped; SetZoom and SetCenter limit them at each step.
void IZoomManager::StartZoomTo(float centerX, float centerY, float zoom, float duration) {
    mAnimation.startX = mCenterX;
    mAnimation.startY = mCenterY;
    mAnimation.startZoom = static_cast<float>(mZoom);
    mAnimation.targetX = centerX;
    mAnimation.targetY = centerY;
    mAnimation.targetZoom = zoom;
    mAnimation.duration = duration;
    mAnimation.elapsed = 0;
    mAnimation.active = true;
}

void IZoomManager::StartZoom(float zoom, float duration) {
    StartZoomTo(mCenterX, mCenterY, zoom, duration);
}

void IZoomManager::StartPan(float x, float y, float duration) {
    StartZoomTo(x, y, static_cast<float>(mZoom), duration);
}

void IZoomManager::UpdateAnimation(float seconds) {
    if (!mAnimation.active) return;
    // The animation moves the view even while the player's changes are locked out.
    const bool locked = mLocked;
    mLocked = false;
    StepAnimation(seconds);
    // Restores the earlier lock state, even if a refit inside the step has unlocked the view.
    mLocked = locked;
}

void IZoomManager::StepAnimation(float seconds) {
    Animation& a = mAnimation;
    a.elapsed += seconds;
    // The last step sets the targets themselves, so rounding leaves no gap. A duration of 0 also
    // ends here, before the division below.
    if (a.elapsed >= a.duration) {
        SetZoom(a.targetZoom);
        SetCenter(a.targetX, a.targetY);
        Recalculate();
        a = Animation();
        return;
    }
    const float t = a.elapsed / a.duration;
    // The zoom goes first in each step, so the centre is clamped against the new size.
    SetZoom(a.startZoom + (a.targetZoom - a.startZoom) * t);
    SetCenter(a.startX + t * (a.targetX - a.startX), a.startY + t * (a.targetY - a.startY));
    Recalculate();
}

// Takes the point's share of the zoomed rectangle and applies it to the letterbox. With a left
// edge at -170.67 and a width of 1365.33, game x 0 is a share of 0.125, or pixel 240 of 1920.
// WindowPixelsToGame is the inverse.
TesmiVector2 IZoomManager::GameToWindowPixels(const TesmiVector2& game) const {
    const RectD& z = mZoomedRect;
    const RectD& l = mLetterboxRect;
    return TesmiVector2(static_cast<float>((game.x - z.mX) / static_cast<float>(z.mWidth) * l.mWidth + l.mX),
                        static_cast<float>((game.y - z.mY) / static_cast<float>(z.mHeight) * l.mHeight + l.mY));
}

TesmiVector2 IZoomManager::WindowPixelsToGame(const TesmiVector2& window) const {
    const RectD& z = mZoomedRect;
    const RectD& l = mLetterboxRect;
    return TesmiVector2(static_cast<float>((window.x - l.mX) / l.mWidth * z.mWidth) + static_cast<float>(z.mX),
                        static_cast<float>((window.y - l.mY) / l.mHeight * z.mHeight) + static_cast<float>(z.mY));
}

// Uses the clipped view rectangle, not the letterbox, so zoom and pan matter only where clipping
// changes that rectangle. In a 1440 wide view starting at 240, view x 512 of 1024 lands on pixel
// 960.
TesmiVector2 IZoomManager::ViewToWindowPixels(const TesmiVector2& view) const {
    return TesmiVector2(static_cast<float>(view.x / mGameWidth * mViewRect.mWidth + mViewRect.mX),
                        static_cast<float>(view.y / mGameHeight * mViewRect.mHeight + mViewRect.mY));
}

TesmiVector2 IZoomManager::WindowPixelsToView(const TesmiVector2& window) const {
    return TesmiVector2(static_cast<float>((window.x - mViewRect.mX) / mViewRect.mWidth * mGameWidth),
                        static_cast<float>((window.y - mViewRect.mY) / mViewRect.mHeight * mGameHeight));
}

// Despite the name the input is in view coordinates; window pixels are only the step in between.
TesmiVector2 IZoomManager::WindowToGame(const TesmiVector2& view) const {
    return WindowPixelsToGame(ViewToWindowPixels(view));
}

TesmiVector2 IZoomManager::GameToWindow(const TesmiVector2& game) const {
    return WindowPixelsToView(GameToWindowPixels(game));
}

void IZoomManager::WindowToGame(float& x, float& y) const {
    const TesmiVector2 p = WindowToGame(TesmiVector2(x, y));
    x = p.x;
    y = p.y;
}

void IZoomManager::GameToWindow(float& x, float& y) const {
    const TesmiVector2 p = GameToWindow(TesmiVector2(x, y));
    x = p.x;
    y = p.y;
}

void IZoomManager::MoveClipToGame(TTransform& clip) const {
    clip.SetTranslationV(WindowToGame(clip.GetTranslation()));
}

void IZoomManager::MoveClipToView(TTransform& clip) const {
    clip.SetTranslationV(GameToWindow(clip.GetTranslation()));
}

// Width and height are those of the unrotated window. At 90 degrees with a width of 800, the point
// (100, 50) becomes (750, 100), and RotateWindowPoint turns it back into (100, 50). An angle other
// than 0, 90, 180 or 270 yields (0, 0).
TesmiVector2 IZoomManager::UnrotateWindowPoint(const TesmiVector2& p) const {
    const float w = static_cast<float>(mWindowWidth), h = static_cast<float>(mWindowHeight);
    switch (mRotation) {
        case 0: return p;
        case 90: return TesmiVector2(w - p.y, p.x);
        case 180: return TesmiVector2(w - p.x, h - p.y);
        case 270: return TesmiVector2(p.y, h - p.x);
        default: return TesmiVector2(0, 0);
    }
}

TesmiVector2 IZoomManager::RotateWindowPoint(const TesmiVector2& p) const {
    const float w = static_cast<float>(mWindowWidth), h = static_cast<float>(mWindowHeight);
    switch (mRotation) {
        case 0: return p;
        case 90: return TesmiVector2(p.y, w - p.x);
        case 180: return TesmiVector2(w - p.x, h - p.y);
        case 270: return TesmiVector2(h - p.y, p.x);
        default: return TesmiVector2(0, 0);
    }
}

// The rotation is undone first, because the game and view mappings expect logical window pixels.
void IZoomManager::TrackWindowPoint(float x, float y) {
    mTrackedWindow = TesmiVector2(x, y);
    mTrackedLogicalWindow = UnrotateWindowPoint(mTrackedWindow);
    mTrackedGame = WindowPixelsToGame(mTrackedLogicalWindow);
    mTrackedView = WindowPixelsToView(mTrackedLogicalWindow);
}

// Works backwards from the game point through logical window pixels, using the rectangles of the
// last Recalculate; a later zoom or pan does not update the recorded positions.
void IZoomManager::TrackGamePoint(float x, float y) {
    mTrackedGame = TesmiVector2(x, y);
    mTrackedLogicalWindow = GameToWindowPixels(mTrackedGame);
    mTrackedWindow = RotateWindowPoint(mTrackedLogicalWindow);
    mTrackedView = WindowPixelsToView(mTrackedLogicalWindow);
}

void IZoomManager::TrackLogicalWindowPoint(float x, float y) {
    mTrackedLogicalWindow = TesmiVector2(x, y);
    mTrackedWindow = RotateWindowPoint(mTrackedLogicalWindow);
    mTrackedGame = WindowPixelsToGame(mTrackedLogicalWindow);
    mTrackedView = WindowPixelsToView(mTrackedLogicalWindow);
}

}  // namespace Tesmi
