#pragma once
// Which part of the game content is shown in the window and where: a zoomed
// rectangle chosen by a zoom level (0..1) and a centre, fitted with the right
// aspect into the window (letterboxed), clipped to the game area, plus the
// point mappings between window pixels, game and view coordinates.
//
// Spaces: window pixels (client area), game coordinates (the content under
// the current zoom and pan), view coordinates (the view rectangle scaled to
// the game size, independent of zoom and pan) and logical window pixels
// (window pixels with the display rotation undone).
#include "core/TRect.h"
#include "core/TesmiTransform2D.h"
#include "core/TesmiVector2.h"

namespace Tesmi {

class TTransform;

using RectD = TRect<double>;

// The part of the game shown at zoom 1 and at zoom 0; the latter also bounds panning.
struct ZoomView {
    RectD mZoomedIn;
    RectD mZoomedOut;
};

class IZoomManager {
public:
    IZoomManager() = default;
    virtual ~IZoomManager() = default;

    // Shows the default view and recomputes.
    virtual void Init();
    virtual void Shutdown() {}
    virtual void GetGameSize(int& width, int& height) = 0;
    // The whole game area unless an implementation chooses otherwise.
    virtual ZoomView GetDefaultView();

    virtual void SetSourceSize(int width, int height);
    // Output area in window pixels; `expand` grows the view to the window's
    // aspect instead of shrinking it (full screen).
    virtual void SetTargetSize(int width, int height, bool expand);
    // Takes a new view: zoom 0, centred, unlocked. Visible after Recalculate.
    void SetView(const ZoomView& view);
    // Refits a pending view after a size change and recomputes every rectangle.
    virtual void Recalculate();

    // Clamped to 0..1; ignored while locked.
    virtual void SetZoom(double zoom);
    double GetZoom() const { return mZoom; }
    // Clamped to the pan bounds; ignored while locked.
    virtual void SetCenter(float x, float y);
    void GetCenter(float& x, float& y) const;
    void CenterView();
    void Lock() { mLocked = true; }
    void Unlock() { mLocked = false; }
    bool IsLocked() const { return mLocked; }

    // Linear zoom and pan animations advanced by UpdateAnimation; a new one
    // replaces a running one.
    void StartZoomTo(float centerX, float centerY, float zoom, float duration);
    void StartZoom(float zoom, float duration);
    void StartPan(float x, float y, float duration);
    void UpdateAnimation(float seconds);
    bool IsAnimating() const { return mAnimation.active; }

    void SetRotation(int degrees) { mRotation = degrees; }

    const RectD& GetSourceRect() const { return mSourceRect; }
    const RectD& GetViewRect() const { return mViewRect; }
    const RectD& GetRotatedViewRect() const { return mRotatedViewRect; }
    const RectD& GetZoomedRect() const { return mZoomedRect; }
    const RectD& GetLetterboxRect() const { return mLetterboxRect; }
    bool IsClipped() const { return mClipped; }
    const TesmiTransform2D& GetViewToGameTransform() const { return mViewToGame; }
    const TesmiTransform2D& GetGameToViewTransform() const { return mGameToView; }

    TesmiVector2 GameToWindowPixels(const TesmiVector2& game) const;
    TesmiVector2 WindowPixelsToGame(const TesmiVector2& window) const;
    TesmiVector2 ViewToWindowPixels(const TesmiVector2& view) const;
    TesmiVector2 WindowPixelsToView(const TesmiVector2& window) const;
    // View coordinates to game coordinates, and back.
    TesmiVector2 WindowToGame(const TesmiVector2& view) const;
    TesmiVector2 GameToWindow(const TesmiVector2& game) const;
    void WindowToGame(float& x, float& y) const;
    void GameToWindow(float& x, float& y) const;
    // Moves a clip's translation from view to game coordinates, and back.
    void MoveClipToGame(TTransform& clip) const;
    void MoveClipToView(TTransform& clip) const;
    TesmiVector2 UnrotateWindowPoint(const TesmiVector2& p) const;
    TesmiVector2 RotateWindowPoint(const TesmiVector2& p) const;

    // Record one position in all four spaces.
    void TrackWindowPoint(float x, float y);
    void TrackGamePoint(float x, float y);
    void TrackLogicalWindowPoint(float x, float y);
    const TesmiVector2& GetTrackedLogicalWindowPoint() const { return mTrackedLogicalWindow; }
    const TesmiVector2& GetTrackedWindowPoint() const { return mTrackedWindow; }
    const TesmiVector2& GetTrackedGamePoint() const { return mTrackedGame; }
    // The tracked point in view coordinates.
    const TesmiVector2& GetGamePosition() const { return mTrackedView; }

protected:
    bool mTransformsEnabled = false;
    double mSourceScale = 1.0;

private:
    struct Animation {
        bool active = false;
        float startX = 0, startY = 0, targetX = 0, targetY = 0;
        float startZoom = 0, targetZoom = 0;
        float duration = 0, elapsed = 0;
    };

    void UpdateZoomRect();
    void UpdateLetterbox();
    void ClipToGameArea();
    void UpdateTransforms();
    void StepAnimation(float seconds);
    static float ClampCenter(float value, float low, float high, double size);

    int mGameWidth = -1, mGameHeight = -1;
    int mWindowWidth = -1, mWindowHeight = -1;
    bool mDirty = true;
    float mPanLeft = 0, mPanTop = 0, mPanRight = 0, mPanBottom = 0;
    float mCenterX = 0, mCenterY = 0;
    double mZoom = 1.0;
    RectD mZoomedOutRect{0, 0, -1, -1};
    RectD mZoomedInRect{0, 0, -1, -1};
    RectD mZoomedRect{0, 0, -1, -1};
    RectD mSourceRect{0, 0, -1, -1};
    RectD mLetterboxRect{0, 0, -1, -1};
    bool mClipped = false;
    RectD mViewRect{0, 0, -1, -1};
    RectD mRotatedViewRect{0, 0, 0, 0};
    TesmiVector2 mTrackedLogicalWindow, mTrackedWindow, mTrackedGame, mTrackedView;
    TesmiTransform2D mViewToGame = TesmiTransform2D::Identity();
    TesmiTransform2D mGameToView = TesmiTransform2D::Identity();
    int mRotation = 0;
    bool mLocked = false;
    ZoomView mPendingView;
    bool mExpandToFit = false;
    Animation mAnimation;
};

// Fits a rectangle to the aspect `aspect` (width / height): grown on one axis
// when `expand`, else shrunk on the other; within 0.01 it stays as it is.
RectD FitAspect(const RectD& rect, float aspect, bool expand);

}  // namespace Tesmi
