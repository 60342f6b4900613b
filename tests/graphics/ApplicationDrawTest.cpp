// The application's frame drawing read back from the back buffer: a game of
// 1024 x 768 shown full screen on a 512 x 512 display is letterboxed to
// (0, 64, 512, 384), so every game point lands at half its coordinates, 64
// pixels lower. In a window of the game's size the whole game area is shown
// unscaled, without the copy through the back render target; a view of the
// whole game area scaled is drawn straight at the display's size too, and
// only a zoomed view goes through the target.
#include "core/TesmiAppBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "support/GlTestWindow.h"
#include "RendererFixture.h"
#include "core/Color.h"
#include "core/OsData.h"
#include "core/ScaledFrames.h"
#include "core/System.h"
#include "core/Win32InputManager.h"
#include "core/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/d3d9/D3D9.h"
#include "support/SystemScope.h"
#include "graphics/OpaqueColors.h"

using namespace Tesmi;

namespace {

constexpr int kWindowSize = 512;
using namespace OpaqueColors;

// The cursor's place comes from the window poll; tests set it directly.
class PlacedInput : public Win32InputManager {
public:
    void SetInside(bool inside) { mMouseInside = inside; }
};

class DrawRegistry : public System {
public:
    void CreatePlatformObjects() override {}
    void Set(std::shared_ptr<Renderer> renderer, std::shared_ptr<IZoomManager> zoom,
             std::shared_ptr<InputManager> input) {
        mRenderer = std::move(renderer);
        mZoomManager = std::move(zoom);
        mInputManager = std::move(input);
    }
};

// Fills its whole area, straight to the renderer or through the recording context.
class FilledWidget : public Widget {
public:
    FilledWidget(float x, float y, int w, int h, std::uint32_t argb, bool recorded)
        : mColour(argb), mRecorded(recorded) {
        Resize(x, y, w, h);
    }
    void SetColour(std::uint32_t argb) { mColour = argb; }
    void Draw(Graphics& g) override {
        Graphics* target = mRecorded ? GetGuiGraphics(&g) : &g;
        target->SetColor(Color::FromARGB(mColour));
        target->FillRect(0, 0, float(mWidth), float(mHeight));
    }

private:
    std::uint32_t mColour;
    bool mRecorded;
};

class DrawApp : public TesmiAppBase {
public:
    explicit DrawApp(bool backRenderTarget) {
        mUseBackRenderTarget = backRenderTarget;
        mLoadingThreadEnabled = false;
        ParseCommandLine("game");
    }
    // The frame through the back render target whatever the view, presented.
    void DrawThroughTarget(Renderer& renderer, const IZoomManager& zoom) {
        Graphics g;
        GuiGraphics* gui = GetGuiGraphics(&g);
        gui->ClearCommands();
        GetWidgetManager()->SetAllNeedRedraw();
        renderer.SetCoordScale(1, 1);
        renderer.SetClearColor(0xFF000000u);
        renderer.SetAlphaBlend(true);
        DrawThroughBackRenderTarget(renderer, *gui, zoom);
        renderer.EndFrame();
    }
};

// A line, then a half-transparent picture blended over what is below it.
class LineAndPictureWidget : public Widget {
public:
    explicit LineAndPictureWidget(Image* picture) : mPicture(picture) { Resize(0, 0, 1024, 768); }
    void Draw(Graphics& g) override {
        g.DrawLineColored(10.5f, 10.5f, 300.5f, 10.5f, 0xFF20C040u);
        g.SetColor(Color::White);
        g.DrawImage(mPicture, 100, 50);
    }

private:
    Image* mPicture;
};

class ApplicationDrawTest : public ::testing::Test {
protected:
    ApplicationDrawTest(int width = kWindowSize, int height = kWindowSize)
        : mWidth(width), mHeight(height), mWindow(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(mWindow.IsOpen());
        mRenderer = std::make_shared<D3D9Renderer>();
        mZoom = std::make_shared<WinZoomManager>();
        mInput = std::make_shared<PlacedInput>();
        mRegistry = std::make_shared<DrawRegistry>();
        mRegistry->Set(mRenderer, mZoom, mInput);
        mScope.emplace(mRegistry);
        OsWinData data(mWindow.Handle());
        ASSERT_TRUE(mRenderer->Init(&data, mWidth, mHeight));
        mRenderer->SetViewport(0, 0, mWidth, mHeight);
        mZoom->SetSourceSize(1024, 768);
        mZoom->SetCenter(512, 384);
        mZoom->SetZoom(0);
        mZoom->SetTargetSize(mWidth, mHeight, true);
        mZoom->Init();
    }
    void TearDown() override {
        mRenderer->ReleaseDevice();
        mScope.reset();
    }

    std::vector<std::uint32_t> ReadBackBuffer() {
        IDirect3DDevice9* device = mRenderer->GetDevice();
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        std::vector<std::uint32_t> pixels(std::size_t(mWidth) * mHeight);
        EXPECT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
        EXPECT_EQ(device->CreateOffscreenPlainSurface(UINT(mWidth), UINT(mHeight), D3DFMT_A8R8G8B8,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK);
        const auto* rows = static_cast<const std::uint8_t*>(locked.pBits);
        for (int y = 0; y < mHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * locked.Pitch);
            std::copy(row, row + mWidth, pixels.begin() + std::ptrdiff_t(y) * mWidth);
        }
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return pixels;
    }
    // Fills the whole back buffer with one colour, left unpresented.
    void PaintBackBuffer(std::uint32_t argb) {
        mRenderer->SetRenderTarget(nullptr);
        mRenderer->SetClearColor(argb);
        ASSERT_TRUE(mRenderer->BeginFrame());
        mRenderer->GetDevice()->EndScene();
        mRenderer->Unlock();
    }
    std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
    }

    int mWidth, mHeight;
    GlTestWindow mWindow;
    std::shared_ptr<D3D9Renderer> mRenderer;
    std::shared_ptr<DrawRegistry> mRegistry;
    std::shared_ptr<WinZoomManager> mZoom;
    std::shared_ptr<PlacedInput> mInput;
    std::optional<TestSupport::SystemScope> mScope;
};

TEST_F(ApplicationDrawTest, WidgetTreeAndRecordedDrawingAreScaledIntoTheView) {
    for (const bool backRenderTarget : {true, false}) {
        SCOPED_TRACE(backRenderTarget ? "through the back render target" : "into the back buffer");
        DrawApp app(backRenderTarget);
        app.Start();
        EXPECT_EQ(bool(app.GetBackRenderTarget()), backRenderTarget);
        FilledWidget drawn(256, 192, 512, 384, kRed, false);
        FilledWidget recorded(0, 0, 128, 96, kGreen, true);
        app.GetWidgetManager()->AddWidget(&drawn);
        app.GetWidgetManager()->AddWidget(&recorded);

        // The bars are cleared, whatever the back buffer held before.
        PaintBackBuffer(kBlue);
        app.Draw();
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        struct Probe {
            int x, y;
            std::uint32_t colour;
        };
        const Probe probes[] = {
            {256, 256, kRed},   {130, 162, kRed},   {381, 349, kRed},     // game (256, 192, 512, 384)
            {125, 256, kBlack}, {256, 355, kBlack},                       // just outside it
            {2, 66, kGreen},    {61, 109, kGreen},  {66, 90, kBlack},     // recorded (0, 0, 128, 96)
            {256, 32, kBlack},  {256, 480, kBlack},                       // the letterbox bars
        };
        for (const Probe& p : probes)
            EXPECT_TRUE(ColourNear(At(pixels, p.x, p.y), p.colour, 8)) << "at " << p.x << ", " << p.y;

        app.GetWidgetManager()->RemoveWidget(&recorded);
        app.GetWidgetManager()->RemoveWidget(&drawn);
        app.Shutdown();
    }
}

}  // namespace

TEST_F(ApplicationDrawTest, CustomCursorIsDrawnAtTheMouseOnlyWhileInsideTheView) {
    DrawApp app(true);
    app.Start();
    auto cursor = mRenderer->CreateImage();
    ASSERT_TRUE(cursor->CreateFromPixels(16, 16, std::vector<std::uint32_t>(16 * 16, kBlue).data()));
    ASSERT_TRUE(app.SetCursorImage(CURSOR_POINTER, cursor.get()));
    mZoom->TrackGamePoint(400, 272);  // window (200, 200)

    struct Case {
        bool inside, shown, custom;
        std::uint32_t expected;
    };
    const Case cases[] = {{true, true, true, kBlue},
                          {false, true, true, kBlack},
                          {true, false, true, kBlack},
                          {true, true, false, kBlack}};
    for (const Case& c : cases) {
        mInput->SetInside(c.inside);
        app.SetCursorVisible(c.shown);
        app.SetCustomCursors(c.custom);
        app.Draw();
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_TRUE(ColourNear(At(pixels, 203, 203), c.expected, 8))
            << "inside " << c.inside << ", shown " << c.shown << ", custom " << c.custom;
        EXPECT_TRUE(ColourNear(At(pixels, 230, 230), kBlack, 8));
    }
    app.SetCursorImage(CURSOR_POINTER, nullptr);
    app.Shutdown();
}

namespace {

class GameSizedWindowDrawTest : public ApplicationDrawTest {
protected:
    GameSizedWindowDrawTest() : ApplicationDrawTest(1024, 768) {}
};

// Zoomed in, the frame goes through the back render target; unzoomed it is
// drawn straight to the back buffer, blended and placed as the copy showed
// it, and the target keeps what the zoomed frame drew.
TEST_F(GameSizedWindowDrawTest, WholeGameAreaIsDrawnUnscaledAndZoomGoesThroughTheTarget) {
    DrawApp app(true);
    app.Start();
    FilledWidget drawn(256, 192, 512, 384, kRed, false);
    FilledWidget veil(256, 192, 128, 96, 0x800000FFu, false);  // half-transparent blue
    FilledWidget recorded(0, 0, 128, 96, kGreen, true);
    for (FilledWidget* w : {&drawn, &veil, &recorded}) app.GetWidgetManager()->AddWidget(w);

    // Zoomed in on the game's centre at twice the size.
    mZoom->SetTargetSize(1024, 768, false);
    mZoom->SetView(ZoomView{RectD(256, 192, 512, 384), RectD(0, 0, 1024, 768)});
    mZoom->Recalculate();
    mZoom->SetZoom(1);
    mZoom->Recalculate();
    app.Draw();
    std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(ColourNear(At(pixels, 700, 600), kRed, 8));
    EXPECT_TRUE(ColourNear(At(pixels, 100, 100), 0xBF7F0080u, 8));  // the veil, doubled
    EXPECT_TRUE(ColourNear(At(pixels, 300, 300), kRed, 8));

    drawn.SetColour(kGreen);
    mZoom->SetZoom(0);
    mZoom->Recalculate();
    for (const RectD& r : {mZoom->GetSourceRect(), mZoom->GetViewRect()})
        ASSERT_TRUE(r.mX == 0 && r.mY == 0 && r.mWidth == 1024 && r.mHeight == 768);
    app.Draw();
    pixels = ReadBackBuffer();
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    const Probe probes[] = {
        {256, 192, 0xBF007F80u}, {383, 287, 0xBF007F80u}, {384, 288, kGreen}, {767, 575, kGreen},
        {255, 300, kBlack},      {768, 575, kBlack},      {0, 0, kGreen},   {127, 95, kGreen},
        {128, 96, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ColourNear(At(pixels, p.x, p.y), p.colour, 8)) << "at " << p.x << ", " << p.y;

    std::vector<std::uint32_t> target(std::size_t(1024) * 768);
    ASSERT_TRUE(app.GetBackRenderTarget()->ReadPixels(0, 0, 1024, 768, target.data()));
    EXPECT_TRUE(ColourNear(target[std::size_t(400) * 1024 + 500], kRed, 8));

    for (FilledWidget* w : {&recorded, &veil, &drawn}) app.GetWidgetManager()->RemoveWidget(w);
    app.Shutdown();
}

// The copy through the back render target at the game's own size changes no
// pixel of the frame drawn straight, and leaves no state behind that changes
// the next frame (a line drawn first, into the target, keeps its colour).
TEST_F(GameSizedWindowDrawTest, FrameThroughTheTargetAtTheGameSizeEqualsTheDirectFrame) {
    DrawApp app(true);
    app.Start();
    std::vector<std::uint32_t> pixels(std::size_t(200) * 150);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t(i * 7 % 256) << 24) | std::uint32_t(i * 2654435761u & 0xFFFFFFu);
    auto picture = mRenderer->CreateImage();
    ASSERT_TRUE(picture->CreateFromPixels(200, 150, pixels.data()));
    LineAndPictureWidget drawn(picture.get());
    FilledWidget recorded(600, 400, 128, 96, 0x8000FF00u, true);
    for (Widget* w : std::initializer_list<Widget*>{&drawn, &recorded}) app.GetWidgetManager()->AddWidget(w);
    mZoom->SetTargetSize(1024, 768, false);
    mZoom->Recalculate();
    for (const RectD& r : {mZoom->GetSourceRect(), mZoom->GetViewRect()})
        ASSERT_TRUE(r.mX == 0 && r.mY == 0 && r.mWidth == 1024 && r.mHeight == 768);

    app.Draw();
    const std::vector<std::uint32_t> direct = ReadBackBuffer();
    EXPECT_TRUE(ColourNear(At(direct, 150, 10), 0xFF20C040u, 8));
    for (int frame = 0; frame < 2; ++frame) {
        // The copy covers the window: nothing painted before shows through.
        PaintBackBuffer(0x80FF00FFu);
        app.DrawThroughTarget(*mRenderer, *mZoom);
        const std::vector<std::uint32_t> through = ReadBackBuffer();
        long differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) differing += direct[i] != through[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }

    for (Widget* w : std::initializer_list<Widget*>{&recorded, &drawn}) app.GetWidgetManager()->RemoveWidget(w);
    app.Shutdown();
}

// The copy scaled into a zoomed view samples with the filter the frame left;
// the copy at its own size samples by point (its pixels equal, as above) and
// puts that filter back for what the frame draws after it.
TEST_F(GameSizedWindowDrawTest, CopyAtItsOwnSizeSamplesByPointAndKeepsTheFrameFilter) {
    DrawApp app(true);
    app.Start();
    FilledWidget drawn(256, 192, 512, 384, kRed, false);
    app.GetWidgetManager()->AddWidget(&drawn);
    mZoom->SetTargetSize(1024, 768, false);
    mZoom->SetView(ZoomView{RectD(256, 192, 512, 384), RectD(0, 0, 1024, 768)});
    mZoom->Recalculate();

    std::vector<D3D9Stand::CapturedDraw> copies;
    int min[2] = {}, mag[2] = {};
    D3D9Stand::SetDrawCapture([&copies](const D3D9Stand::CapturedDraw& d) {
        if (d.targetTexture == 0) copies.push_back(d);
    });
    for (const int zoom : {1, 0}) {
        mZoom->SetZoom(zoom);
        mZoom->Recalculate();
        app.DrawThroughTarget(*mRenderer, *mZoom);
        mRenderer->GetFilters(min[zoom], mag[zoom]);
    }
    D3D9Stand::SetDrawCapture(nullptr);

    ASSERT_EQ(copies.size(), 2u);  // the one copy into the back buffer of each frame
    const D3D9Stand::CapturedDraw &scaled = copies[0], &whole = copies[1];
    EXPECT_EQ(scaled.textureWidth, whole.textureWidth);
    EXPECT_EQ(scaled.minFilter, DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(scaled.magFilter, DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(whole.minFilter, DWORD(D3DTEXF_POINT));
    EXPECT_EQ(whole.magFilter, DWORD(D3DTEXF_POINT));
    EXPECT_EQ(min[0], min[1]);
    EXPECT_EQ(mag[0], mag[1]);
    EXPECT_EQ(min[0], Renderer::kFilterLinear);
    EXPECT_EQ(mag[0], Renderer::kFilterLinear);

    app.GetWidgetManager()->RemoveWidget(&drawn);
    app.Shutdown();
}

}  // namespace

namespace {

// A game of 1024 x 768 full screen on a display of 1280 x 1024: the view is
// (0, 32, 1280, 960), every game point lands at 1.25 times its coordinates,
// 32 pixels lower.
class FullScreenDrawTest : public ApplicationDrawTest {
protected:
    FullScreenDrawTest() : ApplicationDrawTest(1280, 1024) {}
};

// A smooth picture (neighbouring pixels a level or two apart, as drawn art
// mostly is) filtered linearly, a half-transparent veil and a recorded fill:
// the frame drawn straight at the display's size with the scale in its
// transform shows every pixel within two levels of the frame drawn into the
// back render target and copied scaled, but for the ring of pixels on each
// shape's edge, where the copy's filtering blurs the edge across pixels; the
// bars beside the view are black both ways.
TEST_F(FullScreenDrawTest, FrameDrawnStraightMatchesTheCopyThroughTheTarget) {
    ASSERT_FALSE(Tesmi::ScaledFramesThroughTarget()) << "the scaled frame is drawn straight";
    DrawApp app(true);
    app.Start();
    constexpr int kSide = 240;
    std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[std::size_t(y) * kSide + std::size_t(x)] =
                0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | std::uint32_t((x + y) / 2);
    auto picture = mRenderer->CreateImage();
    ASSERT_TRUE(picture->CreateFromPixels(kSide, kSide, pixels.data()));
    LineAndPictureWidget drawn(picture.get());  // the picture at (100, 50)
    FilledWidget veil(400, 300, 200, 100, 0x800000FFu, false);
    FilledWidget recorded(600, 500, 128, 96, 0xFF00C000u, true);
    for (Widget* w : std::initializer_list<Widget*>{&drawn, &veil, &recorded}) app.GetWidgetManager()->AddWidget(w);
    mZoom->Recalculate();
    const RectD& view = mZoom->GetViewRect();
    ASSERT_TRUE(view.mX == 0 && std::abs(view.mY - 32) < 1e-3 && view.mWidth == 1280 &&
                std::abs(view.mHeight - 960) < 1e-3)
        << view.mX << ", " << view.mY << ", " << view.mWidth << " x " << view.mHeight;

    PaintBackBuffer(kBlue);
    // The recorded drawing goes into the whole view, its height a hair short of 960.
    std::vector<D3D9Stand::CapturedDraw> draws;
    D3D9Stand::SetDrawCapture([&draws](const D3D9Stand::CapturedDraw& d) { draws.push_back(d); });
    app.Draw();
    D3D9Stand::SetDrawCapture(nullptr);
    const auto fill = std::find_if(draws.begin(), draws.end(), [](const D3D9Stand::CapturedDraw& d) {
        return d.viewportY != 0;
    });
    ASSERT_NE(fill, draws.end());
    EXPECT_EQ(fill->viewportX, 0u);
    EXPECT_EQ(fill->viewportY, 32u);
    EXPECT_EQ(fill->viewportWidth, 1280u);
    EXPECT_EQ(fill->viewportHeight, 960u);
    const std::vector<std::uint32_t> straight = ReadBackBuffer();
    PaintBackBuffer(kBlue);
    app.DrawThroughTarget(*mRenderer, *mZoom);
    const std::vector<std::uint32_t> copied = ReadBackBuffer();

    // The shapes' outlines in the display: a pixel within four of one is on
    // an edge (the copy's filter spreads an edge of the target over two
    // display pixels, and the edge's own pixel may round either way).
    const auto onEdge = [](int x, int y) {
        const struct { float x, y, w, h; } shapes[] = {{100, 50, kSide, kSide}, {400, 300, 200, 100},
                                                      {600, 500, 128, 96},     {10, 10, 291, 1}};
        for (const auto& s : shapes) {
            const float left = s.x * 1.25f, top = s.y * 1.25f + 32, right = (s.x + s.w) * 1.25f,
                        bottom = (s.y + s.h) * 1.25f + 32;
            const bool nearX = std::abs(x - left) < 4.5f || std::abs(x - right) < 4.5f;
            const bool nearY = std::abs(y - top) < 4.5f || std::abs(y - bottom) < 4.5f;
            if ((nearX && y > top - 5 && y < bottom + 5) || (nearY && x > left - 5 && x < right + 5)) return true;
        }
        return false;
    };
    long inside = 0, differing = 0;
    int largest = 0;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const std::uint32_t a = At(straight, x, y), b = At(copied, x, y);
            if (y < 32 || y >= 992) {
                EXPECT_TRUE(ColourNear(a, kBlack, 0) && ColourNear(b, kBlack, 0)) << "bar at " << x << ", " << y;
                continue;
            }
            if (onEdge(x, y)) continue;
            ++inside;
            int channel = 0;
            for (int shift = 0; shift < 24; shift += 8)
                channel = std::max(channel, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            differing += channel != 0;
            largest = std::max(largest, channel);
        }
    }
    EXPECT_LE(largest, 2) << differing << " of " << inside << " pixels off the edges differ";
    EXPECT_GT(inside, 1100000);
    EXPECT_TRUE(ColourNear(At(straight, 250, 200), At(copied, 250, 200), 2));

    for (Widget* w : std::initializer_list<Widget*>{&recorded, &veil, &drawn}) app.GetWidgetManager()->RemoveWidget(w);
    app.Shutdown();
}

}  // namespace
