// The application's frame drawing read back from the back buffer: a game of
// 1024 x 768 shown full screen on a 512 x 512 display is letterboxed to
// (0, 64, 512, 384), so every game point lands at half its coordinates, 64
// pixels lower.
#include "core/TesmiAppBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "support/GlTestWindow.h"
#include "RendererFixture.h"
#include "core/Color.h"
#include "core/OsData.h"
#include "core/System.h"
#include "core/Win32InputManager.h"
#include "core/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "platform/d3d9/D3D9.h"
#include "support/SystemScope.h"

using namespace Tesmi;

namespace {

constexpr int kWindowSize = 512;
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                        kBlack = 0xFF000000u;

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
};

class ApplicationDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWindow.IsOpen());
        mRenderer = std::make_shared<D3D9Renderer>();
        mZoom = std::make_shared<WinZoomManager>();
        mInput = std::make_shared<PlacedInput>();
        mRegistry = std::make_shared<DrawRegistry>();
        mRegistry->Set(mRenderer, mZoom, mInput);
        mScope.emplace(mRegistry);
        OsWinData data(mWindow.Handle());
        ASSERT_TRUE(mRenderer->Init(&data, kWindowSize, kWindowSize));
        mRenderer->SetViewport(0, 0, kWindowSize, kWindowSize);
        mZoom->SetSourceSize(1024, 768);
        mZoom->SetCenter(512, 384);
        mZoom->SetZoom(0);
        mZoom->SetTargetSize(kWindowSize, kWindowSize, true);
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
        std::vector<std::uint32_t> pixels(std::size_t(kWindowSize) * kWindowSize);
        EXPECT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kWindowSize, kWindowSize, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK);
        const auto* rows = static_cast<const std::uint8_t*>(locked.pBits);
        for (int y = 0; y < kWindowSize; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * locked.Pitch);
            std::copy(row, row + kWindowSize, pixels.begin() + std::ptrdiff_t(y) * kWindowSize);
        }
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[std::size_t(y) * kWindowSize + std::size_t(x)];
    }

    GlTestWindow mWindow{kWindowSize, kWindowSize};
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
