/*
 * Checks how WinZoomManager derives its rectangles and maps points between window pixels, the view
 * and the game area. StartUp sets sizes, centre and zoom and ends with Init, after which the
 * rectangles can be read. Later changes to view, zoom or centre are followed by Recalculate before
 * rectangles or mappings are checked, while UpdateAnimation brings them up to date itself. Each
 * case works on its own manager, so no zoom, lock or rotation carries over.
 */
#include "core/WinZoomManager.h"

#include <gtest/gtest.h>

#include "scenegraph/TTransform.h"

using namespace Tesmi;

namespace {

// Brings the manager up the way the main loop does for a window of the given size.
void StartUp(WinZoomManager& zoom, int windowWidth, int windowHeight, bool fullscreen) {
    zoom.SetSourceSize(1024, 768);
    zoom.SetCenter(512, 384);
    zoom.SetZoom(0);
    zoom.SetTargetSize(windowWidth, windowHeight, fullscreen);
    zoom.Init();
}

// The tolerance of 0.01 lets callers write rounded values, such as -170.667 for -512/3.
void ExpectRect(const RectD& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.mX, x, 0.01);
    EXPECT_NEAR(r.mY, y, 0.01);
    EXPECT_NEAR(r.mWidth, w, 0.01);
    EXPECT_NEAR(r.mHeight, h, 0.01);
}

// A view with room to zoom and pan: zoom 1 shows the first rectangle and zoom 0 the second, which
// is twice as wide and high around the same centre (512, 384). Zoom 0.5 lies midway, at 768x576.
ZoomView DetailView() {
    return ZoomView{RectD(256, 192, 512, 384), RectD(0, 0, 1024, 768)};
}

}  // namespace

TEST(ZoomManager, WindowSizesGiveTheirRectangles) {
    struct Case {
        int w, h;
        bool full;
        RectD zoomed, letterbox, source, view;
        // True in the rows where the zoomed rectangle reaches past the 1024x768 game area, which
        // leaves bars beside the picture.
        bool clipped;
    };
    // The fullscreen rows use the smaller of the two window-to-game scales. For 1920x1080 these
    // are 1.875 and 1.40625, so the picture is 1024 * 1.40625 = 1440 wide and starts at (1920 -
    // 1440) / 2 = 240. The whole window then spans 1920 / 1.40625 = 1365.333 game units, 170.667
    // of them left of the game area. For 1280x1024 the scale is 1.25, the picture is 960 high and
    // the bars of 32 lie above and below.
    const Case cases[] = {
        {1024, 768, false, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, false},
        {1920, 1080, true, {-170.667, 0, 1365.333, 768}, {0, 0, 1920, 1080}, {0, 0, 1024, 768},
         {240, 0, 1440, 1080}, true},
        {1280, 1024, true, {0, -25.6, 1024, 819.2}, {0, 0, 1280, 1024}, {0, 0, 1024, 768},
         {0, 32, 1280, 960}, true},
        // A wide window that shrinks the view shows a centred band of the game area.
        {1600, 900, false, {0, 96, 1024, 576}, {0, 0, 1600, 900}, {0, 96, 1024, 576},
         {0, 0, 1600, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        WinZoomManager zoom;
        StartUp(zoom, c.w, c.h, c.full);
        ExpectRect(zoom.GetZoomedRect(), c.zoomed.mX, c.zoomed.mY, c.zoomed.mWidth, c.zoomed.mHeight);
        ExpectRect(zoom.GetLetterboxRect(), c.letterbox.mX, c.letterbox.mY, c.letterbox.mWidth, c.letterbox.mHeight);
        ExpectRect(zoom.GetSourceRect(), c.source.mX, c.source.mY, c.source.mWidth, c.source.mHeight);
        ExpectRect(zoom.GetViewRect(), c.view.mX, c.view.mY, c.view.mWidth, c.view.mHeight);
        EXPECT_EQ(zoom.IsClipped(), c.clipped);
    }
}

TEST(ZoomManager, IdentityWindowMapsPointsUnchanged) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.TrackWindowPoint(300, 200);
    EXPECT_NEAR(zoom.GetTrackedGamePoint().x, 300, 1e-3);
    EXPECT_NEAR(zoom.GetTrackedGamePoint().y, 200, 1e-3);
    EXPECT_NEAR(zoom.GetGamePosition().x, 300, 1e-3);
    EXPECT_NEAR(zoom.GetGamePosition().y, 200, 1e-3);
}

TEST(ZoomManager, FullscreenClickMapsIntoGameAndView) {
    WinZoomManager zoom;
    StartUp(zoom, 1920, 1080, true);
    // x = 240 is the left edge of the picture, so it maps to game x 0; y gives 540 / 1.40625 =
    // 384.
    zoom.TrackWindowPoint(240, 540);
    EXPECT_NEAR(zoom.GetTrackedGamePoint().x, 0, 0.01);
    EXPECT_NEAR(zoom.GetTrackedGamePoint().y, 384, 0.01);
    EXPECT_NEAR(zoom.GetGamePosition().x, 0, 0.01);
    EXPECT_NEAR(zoom.GetGamePosition().y, 384, 0.01);
    // Left of the view rectangle: in the bar, not in the game picture.
    const RectD& view = zoom.GetViewRect();
    EXPECT_LT(100, view.mX);
}

TEST(ZoomManager, PointsRoundTripThroughEverySpace) {
    WinZoomManager zoom;
    StartUp(zoom, 1600, 900, false);
    // A partial zoom and an off-middle centre bring both scale and offset into the mappings, so an
    // error in either would show.
    zoom.SetView(DetailView());
    zoom.SetZoom(0.5);
    zoom.SetCenter(300, 500);
    zoom.Recalculate();
    const TesmiVector2 game(333.5f, 421.25f);
    const TesmiVector2 window = zoom.GameToWindowPixels(game);
    const TesmiVector2 back = zoom.WindowPixelsToGame(window);
    EXPECT_NEAR(back.x, game.x, 0.01);
    EXPECT_NEAR(back.y, game.y, 0.01);
    // GameToWindow yields a point in view space, unlike GameToWindowPixels, which yields window
    // pixels.
    const TesmiVector2 view = zoom.GameToWindow(game);
    const TesmiVector2 again = zoom.WindowToGame(view);
    EXPECT_NEAR(again.x, game.x, 0.01);
    EXPECT_NEAR(again.y, game.y, 0.01);
    // The transform agrees with the point mapping.
    const TesmiVector2 viaTransform = zoom.GetViewToGameTransform().TransformPoint(view);
    EXPECT_NEAR(viaTransform.x, game.x, 0.05);
    EXPECT_NEAR(viaTransform.y, game.y, 0.05);
    zoom.TrackGamePoint(game.x, game.y);
    EXPECT_NEAR(zoom.GetTrackedWindowPoint().x, window.x, 0.01);
    // Despite its name, GetGamePosition gives the tracked point in view space, hence the
    // comparison with view and not with game.
    EXPECT_NEAR(zoom.GetGamePosition().y, view.y, 0.01);
}

TEST(ZoomManager, ZoomIsClampedAndCentreBoundedByView) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.SetZoom(1.5);
    EXPECT_EQ(zoom.GetZoom(), 1.0);
    zoom.SetZoom(-1);
    EXPECT_EQ(zoom.GetZoom(), 0.0);

    // The default view shows everything at every zoom and cannot be panned.
    for (double z : {0.0, 0.5, 1.0}) {
        zoom.SetZoom(z);
        // The centre is 5 units off the middle both ways, yet the rectangle must not move, as the
        // default view already fills the game area.
        zoom.SetCenter(507, 389);
        zoom.Recalculate();
        ExpectRect(zoom.GetZoomedRect(), 0, 0, 1024, 768);
    }

    zoom.SetView(DetailView());
    zoom.SetZoom(0.5);
    zoom.SetCenter(0, 0);
    zoom.Recalculate();
    float x = 0, y = 0;
    zoom.GetCenter(x, y);
    // At zoom 0.5 the visible part is 768x576, so the centre can come no nearer to the top left
    // than half of that, (384, 288), without showing space outside the game area.
    EXPECT_FLOAT_EQ(x, 384);
    EXPECT_FLOAT_EQ(y, 288);
    ExpectRect(zoom.GetZoomedRect(), 0, 0, 768, 576);
}

TEST(ZoomManager, LockStopsChangesButNotAnimation) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.SetView(DetailView());
    zoom.Recalculate();
    zoom.Lock();
    // While locked, both setters are ignored: the zoom stays 0 and the later animation starts from
    // there.
    zoom.SetZoom(1.0);
    zoom.SetCenter(100, 100);
    EXPECT_EQ(zoom.GetZoom(), 0.0);

    // Arguments are the target centre, the target zoom and the length in seconds. Half the length
    // gives half the zoom change, 0 to 0.5.
    zoom.StartZoomTo(400, 300, 1.0f, 1.0f);
    zoom.UpdateAnimation(0.5f);
    EXPECT_NEAR(zoom.GetZoom(), 0.5, 1e-6);
    EXPECT_TRUE(zoom.IsLocked());
    zoom.UpdateAnimation(0.5f);
    EXPECT_EQ(zoom.GetZoom(), 1.0);
    EXPECT_FALSE(zoom.IsAnimating());
    float x = 0, y = 0;
    zoom.GetCenter(x, y);
    EXPECT_FLOAT_EQ(x, 400);
    EXPECT_FLOAT_EQ(y, 300);
    // No Recalculate is needed after UpdateAnimation. The 512x384 detail centred on (400, 300)
    // starts at 400 - 256 = 144 and 300 - 192 = 108.
    ExpectRect(zoom.GetSourceRect(), 144, 108, 512, 384);
}

TEST(ZoomManager, ZeroLengthAnimationEndsAtFirstUpdate) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.SetView(DetailView());
    zoom.StartZoom(1.0f, 0.0f);
    // With a length of 0, elapsed time over length would be 0/0, so the end has to be reached
    // without that division, even when no time has passed.
    zoom.UpdateAnimation(0.0f);
    EXPECT_FALSE(zoom.IsAnimating());
    EXPECT_EQ(zoom.GetZoom(), 1.0);
}

TEST(ZoomManager, NewTargetSizeResetsZoom) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.SetView(DetailView());
    zoom.SetZoom(0.8);
    zoom.Recalculate();
    // A new target size drops the zoom of 0.8 back to 0; the letterbox then covers the new window.
    zoom.SetTargetSize(1920, 1080, true);
    zoom.Recalculate();
    EXPECT_EQ(zoom.GetZoom(), 0.0);
    ExpectRect(zoom.GetLetterboxRect(), 0, 0, 1920, 1080);
}

TEST(ZoomManager, RotationMappingsAreInverse) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    for (int degrees : {0, 90, 180, 270}) {
        zoom.SetRotation(degrees);
        const TesmiVector2 p = zoom.RotateWindowPoint(zoom.UnrotateWindowPoint(TesmiVector2(100, 50)));
        EXPECT_FLOAT_EQ(p.x, 100) << degrees;
        EXPECT_FLOAT_EQ(p.y, 50) << degrees;
    }
    // Only quarter turns have a mapping; at 45 degrees the point's x comes back as 0.
    zoom.SetRotation(45);
    EXPECT_FLOAT_EQ(zoom.UnrotateWindowPoint(TesmiVector2(100, 50)).x, 0);
}

TEST(ZoomManager, ClipsMoveBetweenViewAndGame) {
    WinZoomManager zoom;
    StartUp(zoom, 1024, 768, false);
    zoom.SetView(DetailView());
    zoom.SetZoom(1);
    zoom.Recalculate();  // shows the game's (256, 192, 512, 384) over the whole view
    TTransform clip;
    clip.SetTranslation(100, 40);
    zoom.MoveClipToGame(clip);
    // The 1024-wide view shows 512 game units, a scale of 0.5: 256 + 100 * 0.5 = 306 and 192 + 40
    // * 0.5 = 212. The clip is changed in place, so the move back starts from this result.
    EXPECT_NEAR(clip.GetTranslation().x, 306, 0.01);
    EXPECT_NEAR(clip.GetTranslation().y, 212, 0.01);
    zoom.MoveClipToView(clip);
    EXPECT_NEAR(clip.GetTranslation().x, 100, 0.01);
    EXPECT_NEAR(clip.GetTranslation().y, 40, 0.01);
}
