// The stand-in device on its own: targets, stage operations and read-back.
#include "support/GlTestWindow.h"
#include "RendererFixture.h"

#include "platform/TestClock.h"
#include "platform/WinWindow.h"
#include "platform/d3d9/D3D9.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

D3DMATRIX Ortho(float w, float h) {
    D3DMATRIX m{};
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = -2.0f / h;
    m.m[2][2] = -1.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][3] = 1.0f;
    return m;
}

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

class D3D9StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWindow.IsOpen());
        mD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(mD3D, nullptr);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 32;
        pp.BackBufferHeight = 16;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.hDeviceWindow = mWindow.Handle();
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindow.Handle(), 0x24, &pp,
                                     &mDevice),
                  D3D_OK);
        const D3DMATRIX ortho = Ortho(32, 16), identity = Identity();
        mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
        mDevice->SetTransform(D3DTS_VIEW, &identity);
        mDevice->SetTransform(D3DTS_WORLD, &identity);
        mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
        mDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    }
    void TearDown() override {
        if (mDevice != nullptr) mDevice->Release();
        if (mD3D != nullptr) mD3D->Release();
        D3D9Stand::SetForcePow2(false);
        D3D9Stand::SetBackBufferDrawing(true);
        D3D9Stand::SetPresentPacing(true);
    }

    // Draws far more vertices than one batch holds and checks what shows.
    void LargeDrawsAndManyLaps();

    void Quad(float x, float y, float w, float h, D3DCOLOR c) {
        const Vertex v[6] = {{x, y, 0, c, 0, 0},         {x + w, y, 0, c, 1, 0},
                             {x, y + h, 0, c, 0, 1},     {x + w, y, 0, c, 1, 0},
                             {x + w, y + h, 0, c, 1, 1}, {x, y + h, 0, c, 0, 1}};
        ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex)), D3D_OK);
    }

    // Clears the back buffer to `ground` and draws the texture's texels over
    // its top left, a texel to a pixel (`w` by `h` of them).
    void DrawTexels(IDirect3DTexture9* tex, D3DCOLOR ground, float w, float h) {
        mDevice->SetTexture(0, tex);
        mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, ground, 1.0f, 0);
        Quad(0, 0, w, h, 0xFFFFFFFFu);
    }

    // The whole back buffer, top row first.
    std::vector<std::uint32_t> ReadBack() {
        IDirect3DSurface9* back = nullptr;
        EXPECT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
        if (back == nullptr) return {};
        const auto pixels = Read(back, 32, 16);
        back->Release();
        return pixels;
    }

    std::vector<std::uint32_t> Read(IDirect3DSurface9* target, UINT w, UINT h) {
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(mDevice->CreateOffscreenPlainSurface(w, h, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                       &copy, nullptr),
                  D3D_OK);
        EXPECT_EQ(mDevice->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT lr{};
        copy->LockRect(&lr, nullptr, D3DLOCK_NOSYSLOCK);
        std::vector<std::uint32_t> out(static_cast<const std::uint32_t*>(lr.pBits),
                                       static_cast<const std::uint32_t*>(lr.pBits) + w * h);
        copy->UnlockRect();
        copy->Release();
        return out;
    }

    GlTestWindow mWindow;
    IDirect3D9* mD3D = nullptr;
    IDirect3DDevice9* mDevice = nullptr;
};

TEST_F(D3D9StandIn, BackBufferQuadIsReadTopRowFirst) {
    mDevice->BeginScene();
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 32, 4, 0xFFFF0000u);  // top four rows red
    mDevice->EndScene();
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    const auto px = Read(back, 32, 16);
    back->Release();
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[3 * 32 + 31], 0xFFFF0000u);
    EXPECT_EQ(px[4 * 32], 0xFF000000u);
    EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(D3D9StandIn, TextureStageOperationsCombineVertexColourAndTexture) {
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int i = 0; i < 4; ++i) static_cast<std::uint32_t*>(lr.pBits)[i] = 0xFF204080u;
    tex->UnlockRect(0);
    mDevice->SetTexture(0, tex);

    struct Case {
        DWORD op;
        D3DCOLOR expected;
    };
    // Vertex colour 0xFF808080 against texel 0xFF204080.
    const Case cases[] = {{D3DTOP_SELECTARG1, 0xFF808080u},
                          {D3DTOP_SELECTARG2, 0xFF204080u},
                          {D3DTOP_ADD, 0xFFA0C0FFu},
                          {D3DTOP_SUBTRACT, 0xFF604000u}};
    for (const Case& c : cases) {
        mDevice->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        Quad(0, 0, 32, 16, 0xFF808080u);
        IDirect3DSurface9* back = nullptr;
        mDevice->GetRenderTarget(0, &back);
        const std::uint32_t got = Read(back, 32, 16)[5 * 32 + 5];
        back->Release();
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                << "op " << c.op << std::hex << " got " << got;
    }
    tex->Release();
}

TEST_F(D3D9StandIn, RenderTargetTextureDrawsAndReadsBack) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    // Drawn into the back buffer first, so that the switches go both ways.
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 16, 16, 0xFFFF0000u);
    ASSERT_EQ(mDevice->SetRenderTarget(0, level), D3D_OK);
    const D3DMATRIX ortho = Ortho(8, 4), backOrtho = Ortho(32, 16);
    mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    Quad(0, 3, 8, 1, 0x800000FFu);  // bottom row half-transparent blue
    ASSERT_EQ(mDevice->SetRenderTarget(0, back), D3D_OK);
    mDevice->SetTransform(D3DTS_PROJECTION, &backOrtho);
    Quad(16, 0, 16, 16, 0xFF00FF00u);
    const auto px = Read(level, 8, 4);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[3 * 8 + 7], 0x800000FFu);
    const auto backPx = Read(back, 32, 16);
    EXPECT_EQ(backPx[8 * 32 + 4], 0xFFFF0000u);
    EXPECT_EQ(backPx[8 * 32 + 20], 0xFF00FF00u);
    back->Release();
    level->Release();
    target->Release();
}

// With the back buffer's drawing off, clears, draws and presents into it are
// taken and dropped, while a render target texture still draws.
TEST_F(D3D9StandIn, BackBufferDrawingOffDropsItsDrawsButNotARenderTargets) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    D3D9Stand::SetBackBufferDrawing(false);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    Quad(0, 0, 32, 16, 0xFFFF0000u);
    ASSERT_EQ(mDevice->SetRenderTarget(0, level), D3D_OK);
    const D3DMATRIX ortho = Ortho(8, 4), backOrtho = Ortho(32, 16);
    mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    Quad(0, 3, 8, 1, 0xFF0000FFu);
    ASSERT_EQ(mDevice->SetRenderTarget(0, back), D3D_OK);
    mDevice->SetTransform(D3DTS_PROJECTION, &backOrtho);
    Quad(0, 0, 32, 16, 0xFF00FF00u);
    EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const auto px = Read(level, 8, 4);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[3 * 8 + 7], 0xFF0000FFu);
    const auto backPx = Read(back, 32, 16);
    EXPECT_EQ(backPx[8 * 32 + 4], 0xFF000000u);
    // Drawing again once it is back on.
    D3D9Stand::SetBackBufferDrawing(true);
    Quad(0, 0, 32, 16, 0xFF00FF00u);
    EXPECT_EQ(ReadBack()[8 * 32 + 4], 0xFF00FF00u);
    back->Release();
    level->Release();
    target->Release();
}

TEST_F(D3D9StandIn, CapabilitiesFollowTheTestSwitches) {
    D3DCAPS9 caps{};
    D3D9Stand::SetForcePow2(true);
    mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    EXPECT_TRUE(caps.TextureCaps & D3DPTEXTURECAPS_POW2);
    IDirect3DTexture9* tex = nullptr;
    EXPECT_EQ(mDevice->CreateTexture(100, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
              D3DERR_INVALIDCALL);
    D3D9Stand::SetForcePow2(false);
    mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    EXPECT_EQ(caps.TextureCaps, 0u);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
}

// A texture made from pixels holds them, to lock and to draw; the maker's
// vector is emptied. What CreateTexture refuses is refused, and so is a
// vector of another size, the vector left as it was.
TEST_F(D3D9StandIn, TextureMadeFromPixelsTakesThemAndIsRefusedWhereCreateTextureIs) {
    const std::vector<std::uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                                               0xFF000000u, 0xFF808080u, 0xFF123456u, 0xFF654321u};
    std::vector<std::uint32_t> pixels = texels;
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(mDevice->CreateManagedTextureFrom(4, 2, pixels, &tex), D3D_OK);
    EXPECT_TRUE(pixels.empty());
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 16);
    EXPECT_EQ(std::vector<std::uint32_t>(static_cast<const std::uint32_t*>(lr.pBits),
                                         static_cast<const std::uint32_t*>(lr.pBits) + 8),
              texels);
    tex->UnlockRect(0);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(tex->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Width, 4u);

    // Drawn unscaled over the back buffer's top left, a texel to a pixel.
    DrawTexels(tex, 0xFF000000u, 4, 2);
    mDevice->SetTexture(0, nullptr);
    const auto px = ReadBack();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(px[(i / 4) * 32 + i % 4], texels[i]) << i;
    tex->Release();

    const struct {
        UINT width, height;
        std::size_t count;
        bool pow2Only;
    } refused[] = {{4, 2, 7, false}, {4, 2, 9, false}, {0, 2, 0, false},
                   {100000, 1, 100000, false}, {3, 2, 6, true}};
    for (const auto& c : refused) {
        D3D9Stand::SetForcePow2(c.pow2Only);
        std::vector<std::uint32_t> kept(c.count, 0xFF00FF00u);
        IDirect3DTexture9* none = tex;
        EXPECT_EQ(mDevice->CreateManagedTextureFrom(c.width, c.height, kept, &none), D3DERR_INVALIDCALL)
            << c.width << " x " << c.height << ", " << c.count;
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(kept, std::vector<std::uint32_t>(c.count, 0xFF00FF00u));
    }
    D3D9Stand::SetForcePow2(false);
}

TEST_F(D3D9StandIn, TexturesFilledOnAnotherThreadReachGlOnlyOnTheDeviceThread) {
    const long before = D3D9Stand::OffThreadGlCalls();
    IDirect3DTexture9* tex = nullptr;
    std::thread worker([&] {
        mDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr);
        D3DLOCKED_RECT lr{};
        tex->LockRect(0, &lr, nullptr, 0);
        for (int i = 0; i < 16; ++i) static_cast<std::uint32_t*>(lr.pBits)[i] = 0xFF00FF00u;
        tex->UnlockRect(0);
    });
    worker.join();
    EXPECT_EQ(D3D9Stand::OffThreadGlCalls(), before);

    mDevice->SetTexture(0, tex);
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Quad(0, 0, 32, 16, 0xFFFFFFFFu);
    IDirect3DSurface9* back = nullptr;
    mDevice->GetRenderTarget(0, &back);
    EXPECT_EQ(Read(back, 32, 16)[40], 0xFF00FF00u);
    back->Release();
    mDevice->SetTexture(0, nullptr);

    // Releasing the last reference on a worker defers the GL deletion.
    std::thread releaser([&] { tex->Release(); });
    releaser.join();
    EXPECT_EQ(D3D9Stand::OffThreadGlCalls(), before);

    // A draw attempted from a worker is refused and counted.
    HRESULT offThread = D3D_OK;
    std::thread drawer([&] {
        const Vertex v[3] = {};
        offThread = mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
    });
    drawer.join();
    EXPECT_EQ(offThread, D3DERR_INVALIDCALL);
    EXPECT_EQ(D3D9Stand::OffThreadGlCalls(), before + 1);
}

// Locks `part` for writing and fills it with `colour`; its rows come packed.
void FillLockedPart(IDirect3DTexture9* tex, const RECT& part, std::uint32_t colour) {
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, &part, 0), D3D_OK);
    const int width = part.right - part.left;
    EXPECT_EQ(lr.Pitch, width * 4);
    auto* texels = static_cast<std::uint32_t*>(lr.pBits);
    for (int i = 0; i < width * (part.bottom - part.top); ++i) texels[i] = colour;
    tex->UnlockRect(0);
}

// Once in GL a managed texture keeps no copy in memory; a part locked
// afterwards on another thread (written whole, as a picture put into a shared
// page is) reaches GL at the next use, a part locked read-only on the device
// thread reads what GL holds, and the whole locked there comes back into
// memory with every texel.
TEST_F(D3D9StandIn, ManagedTextureInGlDropsItsCopyAndLocksPartsOrTheWholeAfterwards) {
    std::vector<std::uint32_t> pixels(16, 0xFF0000FFu);
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(mDevice->CreateManagedTextureFrom(4, 4, pixels, &tex), D3D_OK);
    EXPECT_TRUE(tex->HoldsPixels());
    DrawTexels(tex, 0xFF000000u, 4, 4);
    EXPECT_FALSE(tex->HoldsPixels()) << "GL holds the pixels";

    std::thread worker([&] {
        const RECT part{1, 1, 3, 3};
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(tex->LockRect(0, &lr, &part, D3DLOCK_READONLY), D3DERR_INVALIDCALL)
            << "GL's pixels cannot be read off the device thread";
        FillLockedPart(tex, part, 0xFF00FF00u);
        EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL) << "nor the whole";
    });
    worker.join();
    EXPECT_FALSE(tex->HoldsPixels());

    Quad(0, 0, 4, 4, 0xFFFFFFFFu);
    const auto px = ReadBack();
    EXPECT_EQ(px[0], 0xFF0000FFu);
    EXPECT_EQ(px[32 + 1], 0xFF00FF00u);
    EXPECT_EQ(px[2 * 32 + 2], 0xFF00FF00u);
    EXPECT_EQ(px[3 * 32 + 3], 0xFF0000FFu);

    const RECT row{0, 2, 4, 3};
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, &row, D3DLOCK_READONLY), D3D_OK);
    const auto* read = static_cast<const std::uint32_t*>(lr.pBits);
    EXPECT_EQ(std::vector<std::uint32_t>(read, read + 4),
              (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu}));
    tex->UnlockRect(0);
    EXPECT_FALSE(tex->HoldsPixels());

    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_TRUE(tex->HoldsPixels()) << "the whole comes back into memory";
    const auto* all = static_cast<const std::uint32_t*>(lr.pBits);
    EXPECT_EQ(all[5], 0xFF00FF00u);
    EXPECT_EQ(all[15], 0xFF0000FFu);
    tex->UnlockRect(0);
    mDevice->SetTexture(0, nullptr);
    tex->Release();
}

// A texture made to live in GL alone never holds its pixels in memory: they
// start zero; a part written off the device thread before the first use is
// in GL at that use, a part discarded on the device thread reads nothing
// from GL, and the whole locked there reads GL's.
TEST_F(D3D9StandIn, ManagedTextureInGlOnlyStartsZeroAndTakesPartsWithoutACopy) {
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(mDevice->CreateManagedTextureInGl(0, 4, &tex), D3DERR_INVALIDCALL);
    ASSERT_EQ(mDevice->CreateManagedTextureInGl(4, 4, &tex), D3D_OK);
    EXPECT_FALSE(tex->HoldsPixels());
    std::thread worker([&] { FillLockedPart(tex, RECT{1, 1, 3, 2}, 0xFF00FF00u); });
    worker.join();
    EXPECT_FALSE(tex->HoldsPixels());

    DrawTexels(tex, 0xFF0000FFu, 4, 4);
    const auto px = ReadBack();
    // Black where nothing was written (the clear was blue).
    EXPECT_EQ(px[0] & 0xFFFFFFu, 0u);
    EXPECT_EQ(px[32 + 1], 0xFF00FF00u);
    EXPECT_EQ(px[32 + 2], 0xFF00FF00u);
    EXPECT_EQ(px[2 * 32 + 2] & 0xFFFFFFu, 0u);
    EXPECT_FALSE(tex->HoldsPixels());

    // A part the caller discards and writes whole is not read from GL first.
    const RECT corner{2, 2, 4, 4};
    D3DLOCKED_RECT part{};
    D3D9Stand::StartGlCallCount();
    ASSERT_EQ(tex->LockRect(0, &part, &corner, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(D3D9Stand::GlCallCount(), 0);
    D3D9Stand::StopGlCallCount();
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 2; ++i)
            static_cast<std::uint32_t*>(part.pBits)[row * part.Pitch / 4 + i] = 0xFFFF0000u;
    tex->UnlockRect(0);
    Quad(0, 0, 4, 4, 0xFFFFFFFFu);
    const auto after = ReadBack();
    EXPECT_EQ(after[3 * 32 + 3], 0xFFFF0000u);
    EXPECT_EQ(after[32 + 1], 0xFF00FF00u);
    mDevice->SetTexture(0, nullptr);
    tex->Release();

    // Locked whole before any use: GL's zeros come back into memory.
    ASSERT_EQ(mDevice->CreateManagedTextureInGl(2, 2, &tex), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_TRUE(tex->HoldsPixels());
    const auto* all = static_cast<const std::uint32_t*>(lr.pBits);
    EXPECT_EQ(std::vector<std::uint32_t>(all, all + 4), std::vector<std::uint32_t>(4, 0u));
    tex->UnlockRect(0);
    tex->Release();
}

}  // namespace

namespace {

// A 2 x 2 managed texture with four different texels.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, const std::uint32_t (&texels)[4]) {
    IDirect3DTexture9* tex = nullptr;
    EXPECT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
              D3D_OK);
    if (tex == nullptr) return nullptr;
    D3DLOCKED_RECT lr{};
    tex->LockRect(0, &lr, nullptr, 0);
    std::memcpy(lr.pBits, texels, sizeof texels);
    tex->UnlockRect(0);
    return tex;
}

// A 2 x 2 managed texture of one colour.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, std::uint32_t colour) {
    const std::uint32_t texels[4] = {colour, colour, colour, colour};
    return MakeTexture(device, texels);
}

struct StageCase {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    int texture;  // index into the test's textures, or -1 for none
};

}  // namespace

TEST_F(D3D9StandIn, ShaderMadeForEachStageSetUpDrawsAsTheGeneralShader) {
    IDirect3DTexture9* textures[3] = {
        MakeTexture(mDevice, {0x80FF4020u, 0xFF20FF40u, 0x404080FFu, 0xFFFFFFFFu}),
        MakeTexture(mDevice, {0xC0206080u, 0x10FF0000u, 0xFF00FF00u, 0x00000000u}),
        MakeTexture(mDevice, {0xFF808080u, 0x80C0C0C0u, 0x20101010u, 0xFFF0E0D0u})};
    constexpr DWORD D = D3DTA_DIFFUSE, C = D3DTA_CURRENT, T = D3DTA_TEXTURE;
    constexpr DWORD kOther = 5;  // an operation and argument the shaders do not tell apart
    const std::vector<std::vector<StageCase>> setUps = {
        {},  // no stage: the vertex colour
        {{D3DTOP_MODULATE, C, T, D3DTOP_MODULATE, C, T, 0}},
        {{D3DTOP_MODULATE, T, D, D3DTOP_SELECTARG1, T, C, 0}},
        {{D3DTOP_SELECTARG1, D, T, D3DTOP_SELECTARG2, D, T, 1}},
        {{D3DTOP_ADD, T, D, D3DTOP_SUBTRACT, D, T, 2}},
        {{D3DTOP_SUBTRACT, T, C, D3DTOP_ADD, C, C, -1}},
        {{kOther, kOther, T, kOther, T, kOther, 0}},
        {{D3DTOP_MODULATE, C, T, D3DTOP_MODULATE, C, T, 0},
         {D3DTOP_ADD, C, T, D3DTOP_MODULATE, T, C, 1}},
        {{D3DTOP_SELECTARG2, D, T, D3DTOP_MODULATE, C, T, 2},
         {D3DTOP_SUBTRACT, C, D, D3DTOP_SELECTARG1, D, C, -1},
         {D3DTOP_MODULATE, T, C, D3DTOP_ADD, T, D, 0}},
        // A trailing stage that multiplies by white is left out by both.
        {{D3DTOP_ADD, T, D, D3DTOP_MODULATE, C, T, 1}, {D3DTOP_MODULATE, C, T, D3DTOP_MODULATE, C, T, -1}},
    };
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    for (std::size_t n = 0; n < setUps.size(); ++n) {
        const std::vector<StageCase>& stages = setUps[n];
        for (DWORD s = 0; s < 8; ++s) {
            const bool used = s < stages.size();
            const StageCase c = used ? stages[s] : StageCase{D3DTOP_DISABLE, C, T, D3DTOP_DISABLE, C, T, -1};
            mDevice->SetTextureStageState(s, D3DTSS_COLOROP, c.colorOp);
            mDevice->SetTextureStageState(s, D3DTSS_COLORARG1, c.colorArg1);
            mDevice->SetTextureStageState(s, D3DTSS_COLORARG2, c.colorArg2);
            mDevice->SetTextureStageState(s, D3DTSS_ALPHAOP, c.alphaOp);
            mDevice->SetTextureStageState(s, D3DTSS_ALPHAARG1, c.alphaArg1);
            mDevice->SetTextureStageState(s, D3DTSS_ALPHAARG2, c.alphaArg2);
            mDevice->SetTexture(s, c.texture >= 0 ? textures[c.texture] : nullptr);
        }
        std::vector<std::uint32_t> pictures[2];
        for (const bool general : {false, true}) {
            D3D9Stand::SetGeneralStageShader(general);
            mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            Quad(0, 0, 32, 16, 0xA0C08040u);
            pictures[general] = Read(back, 32, 16);
        }
        D3D9Stand::SetGeneralStageShader(false);
        EXPECT_EQ(pictures[0], pictures[1]) << "stage set-up " << n;
        EXPECT_NE(pictures[0][0], 0xFF000000u) << "stage set-up " << n << " drew nothing";
    }
    back->Release();
    for (IDirect3DTexture9* t : textures) t->Release();
}

TEST_F(D3D9StandIn, DrawsWithTheSameStateAreSentAsOneAndKeepTheirOrder) {
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    // The GL calls of a frame of n quads: the same for one quad as for many.
    const auto callsFor = [&](int quads) {
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        Read(back, 32, 16);
        D3D9Stand::StartGlCallCount();
        for (int i = 0; i < quads; ++i) Quad(float(i % 16), 0, 16, 16, 0xFF0000FFu);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        const long calls = D3D9Stand::GlCallCount();
        D3D9Stand::StopGlCallCount();
        return calls;
    };
    callsFor(1);
    EXPECT_EQ(callsFor(50), callsFor(1));

    // Overlapping quads blend in the order drawn; a change of state sends what came before.
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 16, 16, 0xFFFF0000u);   // red
    Quad(8, 0, 16, 16, 0x800000FFu);   // half blue over red and black
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    Quad(20, 0, 12, 16, 0x8000FF00u);  // green, replacing
    const auto px = Read(back, 32, 16);
    back->Release();
    EXPECT_EQ(px[4], 0xFFFF0000u);
    EXPECT_TRUE(ColourNear(px[12], 0xBF7F0080u, 1)) << std::hex << px[12];
    EXPECT_TRUE(ColourNear(px[18], 0xBF000080u, 1)) << std::hex << px[18];
    EXPECT_EQ(px[25], 0x8000FF00u);
}

// The same device gathering and uploading its vertices instead of writing
// them into a mapped buffer.
class D3D9StandInUploading : public D3D9StandIn {
protected:
    void SetUp() override {
        D3D9Stand::SetMappedVertexStream(false);
        D3D9StandIn::SetUp();
    }
    void TearDown() override {
        D3D9StandIn::TearDown();
        D3D9Stand::SetMappedVertexStream(true);
    }
};

TEST_F(D3D9StandIn, LargeDrawsAndManyLapsOfTheVertexStreamDrawWhatWasAsked) { LargeDrawsAndManyLaps(); }

TEST_F(D3D9StandInUploading, LargeDrawsAndManyLapsDrawWhatWasAsked) { LargeDrawsAndManyLaps(); }

// Vertices go into a buffer that is reused lap after lap: a draw larger than
// the buffer, and many laps of batches, still show exactly what was drawn last.
void D3D9StandIn::LargeDrawsAndManyLaps() {
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    // Quads off the target, then one covering it in the colour to find.
    const auto batch = [](int quads, D3DCOLOR c) {
        std::vector<Vertex> v;
        for (int i = 0; i < quads; ++i) {
            const float x = i + 1 < quads ? -64.0f : 0.0f, w = i + 1 < quads ? 8.0f : 32.0f;
            const Vertex q[6] = {{x, 0, 0, c, 0, 0},     {x + w, 0, 0, c, 1, 0},
                                 {x, 16, 0, c, 0, 1},    {x + w, 0, 0, c, 1, 0},
                                 {x + w, 16, 0, c, 1, 1}, {x, 16, 0, c, 0, 1}};
            v.insert(v.end(), q, q + 6);
        }
        return v;
    };
    // Larger than the whole stream (about 7 MB of vertices).
    const std::vector<Vertex> huge = batch(50000, 0xFF00FF00u);
    ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 100000, huge.data(), sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Read(back, 32, 16)[17], 0xFF00FF00u);
    // Batches of about 1.4 MB, each sent by a change of state: many laps.
    for (int lap = 0; lap < 40; ++lap) {
        const D3DCOLOR c = 0xFF000000u | D3DCOLOR(lap * 6);
        const std::vector<Vertex> v = batch(10000, c);
        ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 20000, v.data(), sizeof(Vertex)), D3D_OK);
        mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, lap % 2 == 0 ? TRUE : FALSE);
        Quad(0, 0, 2, 2, c);
        if (lap % 8 == 7) {
            EXPECT_EQ(Read(back, 32, 16)[17], c) << lap;
        }
    }
    back->Release();
}

TEST_F(D3D9StandIn, TextureChangedBetweenTwoDrawsShowsEachDrawItsOwnPixels) {
    IDirect3DTexture9* tex = SolidTexture(mDevice, 0xFFFF0000u);
    mDevice->SetTexture(0, tex);
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 16, 16, 0xFFFFFFFFu);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int i = 0; i < 4; ++i) static_cast<std::uint32_t*>(lr.pBits)[i] = 0xFF00FF00u;
    tex->UnlockRect(0);
    Quad(16, 0, 16, 16, 0xFFFFFFFFu);
    // A texture released after a draw is drawn before its GL name goes.
    IDirect3DTexture9* gone = SolidTexture(mDevice, 0xFF0000FFu);
    mDevice->SetTexture(0, gone);
    Quad(0, 8, 8, 8, 0xFFFFFFFFu);
    mDevice->SetTexture(0, nullptr);
    gone->Release();
    const auto px = ReadBack();
    EXPECT_EQ(px[2 * 32 + 4], 0xFFFF0000u);
    EXPECT_EQ(px[2 * 32 + 20], 0xFF00FF00u);
    EXPECT_EQ(px[12 * 32 + 4], 0xFF0000FFu);
    tex->Release();
}

TEST_F(D3D9StandIn, TextureTakenOffAHigherStageIsNotDrawnWithAgain) {
    IDirect3DTexture9* base = SolidTexture(mDevice, 0xFFFFFFFFu);
    IDirect3DTexture9* tint = SolidTexture(mDevice, 0xFFFF0000u);
    mDevice->SetTexture(0, base);
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    mDevice->SetTexture(2, tint);
    for (DWORD stage : {1u, 2u}) {
        mDevice->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
        mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    }
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 16, 16, 0xFFFFFFFFu);  // white times red
    // Only the texture goes: a stage without one multiplies by white.
    mDevice->SetTexture(2, nullptr);
    Quad(16, 0, 16, 16, 0xFFFFFFFFu);
    const auto px = ReadBack();
    EXPECT_EQ(px[8 * 32 + 4], 0xFFFF0000u);
    EXPECT_EQ(px[8 * 32 + 20], 0xFFFFFFFFu);
    base->Release();
    tint->Release();
}

// Batches ended by a change of texture alone wait for the next one to be
// sent; they still draw in order, also when the stream moves on meanwhile.
TEST_F(D3D9StandIn, BatchesEndedByATextureChangeDrawInOrder) {
    const D3DCOLOR colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    IDirect3DTexture9* textures[3] = {SolidTexture(mDevice, colours[0]),
                                      SolidTexture(mDevice, colours[1]),
                                      SolidTexture(mDevice, colours[2])};
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // About 1.1 MB of quads off the target: a few batches fill half the stream.
    std::vector<Vertex> offTarget;
    for (int i = 0; i < 8000; ++i) {
        const Vertex q[6] = {{-64, 0, 0, 0xFFFFFFFFu, 0, 0}, {-56, 0, 0, 0xFFFFFFFFu, 1, 0},
                             {-64, 16, 0, 0xFFFFFFFFu, 0, 1}, {-56, 0, 0, 0xFFFFFFFFu, 1, 0},
                             {-56, 16, 0, 0xFFFFFFFFu, 1, 1}, {-64, 16, 0, 0xFFFFFFFFu, 0, 1}};
        offTarget.insert(offTarget.end(), q, q + 6);
    }
    // Each lap draws a third of the target with each texture, in turn.
    for (int lap = 0; lap < 12; ++lap) {
        for (int third = 0; third < 3; ++third) {
            mDevice->SetTexture(0, textures[(lap + third) % 3]);
            if (third == 0) {
                ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 16000, offTarget.data(),
                                                   sizeof(Vertex)),
                          D3D_OK);
            }
            Quad(float(third * 11), 0, 11, 16, 0xFFFFFFFFu);
        }
        if (lap % 4 == 3) {
            const auto px = ReadBack();
            for (int third = 0; third < 3; ++third)
                EXPECT_EQ(px[8 * 32 + third * 11 + 5], colours[(lap + third) % 3]) << lap << " " << third;
        }
    }
    mDevice->SetTexture(0, nullptr);
    for (IDirect3DTexture9* t : textures) t->Release();
}

// Every size of draw keeps every vertex: from one point of 12 bytes to many
// triangles in one call.
TEST_F(D3D9StandIn, DrawsOfEverySizeKeepEveryVertex) {
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const int row = 8 * 32;
    // Triangle i is a tall sliver over the centre of pixel i of the row.
    for (int count : {1, 2, 3, 7, 8, 21}) {
        const D3DCOLOR c = 0xFF000000u | D3DCOLOR(count * 10);
        std::vector<Vertex> v;
        for (int i = 0; i < count; ++i) {
            const float x = float(i);
            const Vertex t[3] = {{x, -100, 0, c, 0, 0}, {x + 1, -100, 0, c, 0, 0},
                                 {x + 0.5f, 100, 0, c, 0, 0}};
            v.insert(v.end(), t, t + 3);
        }
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(count), v.data(), sizeof(Vertex)),
                  D3D_OK);
        const auto px = ReadBack();
        for (int i = 0; i < count; ++i) EXPECT_EQ(px[row + i], c) << count << " triangles, " << i;
        EXPECT_EQ(px[row + count], 0xFF000000u) << count << " triangles";
    }
    // Points of 24, 16 and 12 bytes (the last without colour: white).
    struct Coloured {
        float x, y, z;
        D3DCOLOR colour;
    };
    struct Bare {
        float x, y, z;
    };
    const Vertex full[2] = {{0.5f, 8.5f, 0, 0xFF0000FFu, 0, 0}, {1.5f, 8.5f, 0, 0xFF0000FFu, 0, 0}};
    const Coloured coloured = {2.5f, 8.5f, 0, 0xFF00FF00u};
    const Bare bare = {3.5f, 8.5f, 0};
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    EXPECT_EQ(mDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 2, full, sizeof(Vertex)), D3D_OK);
    mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(mDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &coloured, sizeof coloured), D3D_OK);
    mDevice->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(mDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &bare, sizeof bare), D3D_OK);
    const auto px = ReadBack();
    EXPECT_EQ(px[row], 0xFF0000FFu);
    EXPECT_EQ(px[row + 1], 0xFF0000FFu);
    EXPECT_EQ(px[row + 2], 0xFF00FF00u);
    EXPECT_EQ(px[row + 3], 0xFFFFFFFFu);
    EXPECT_EQ(px[row + 4], 0xFF000000u);
}

TEST_F(D3D9StandIn, SettingTheCurrentTargetAgainChangesNothing) {
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    const D3DVIEWPORT9 part{4, 2, 8, 8, 0.0f, 1.0f};
    mDevice->SetViewport(&part);
    EXPECT_EQ(mDevice->SetRenderTarget(0, back), D3D_OK);
    D3DVIEWPORT9 now{};
    mDevice->GetViewport(&now);
    EXPECT_EQ(now.X, 4u);
    EXPECT_EQ(now.Width, 8u);
    back->Release();
}

TEST_F(D3D9StandIn, BackBufferOfTheWindowsSizeDrawsAndReadsBackTopRowFirst) {
    // The window is 64 x 64: a back buffer of that size lives in its framebuffer.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(mDevice->Reset(&pp), D3D_OK);
    const D3DMATRIX ortho = Ortho(64, 64);
    mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Quad(0, 0, 64, 4, 0xFFFF0000u);  // top four rows red
    // A viewport in the lower half: clears and draws land there, counted from the top.
    const D3DVIEWPORT9 lower{0, 32, 64, 32, 0.0f, 1.0f};
    mDevice->SetViewport(&lower);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    Quad(0, 0, 64, 4, 0x800000FFu);  // top rows of the viewport
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    const auto px = Read(back, 64, 64);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[3 * 64 + 63], 0xFFFF0000u);
    EXPECT_EQ(px[4 * 64], 0xFF000000u);
    EXPECT_EQ(px[33 * 64 + 10], 0x800000FFu);
    EXPECT_EQ(px[40 * 64 + 10], 0xFF00FF00u);
    EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    back->Release();
}

TEST_F(D3D9StandIn, PresentWithVerticalSyncWaitsOutTheRefreshPeriodOnThePlatformClock) {
    struct Case {
        UINT interval;
        bool pacing;  // the test switch: off, a present neither waits nor counts
        bool waits;
    };
    const Case cases[] = {{D3DPRESENT_INTERVAL_ONE, true, true},
                          {D3DPRESENT_INTERVAL_DEFAULT, true, true},
                          {D3DPRESENT_INTERVAL_IMMEDIATE, true, false},
                          {D3DPRESENT_INTERVAL_ONE, false, false}};
    for (const Case& c : cases) {
        D3D9Stand::SetPresentPacing(c.pacing);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 32;
        pp.BackBufferHeight = 16;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.Windowed = TRUE;
        pp.PresentationInterval = c.interval;
        ASSERT_EQ(mDevice->Reset(&pp), D3D_OK);
        Platform::TestClock clock(1000);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // The test clock stands still while drawing: every present after the
        // first waits a whole period (at most 1/24 s), or none without vertical
        // sync or with pacing off.
        const DWORD waited = timeGetTime() - 1000;
        if (c.waits) {
            EXPECT_GE(waited, 2u * 4u) << c.interval;
            EXPECT_LE(waited, 2u * 42u) << c.interval;
        } else {
            EXPECT_EQ(waited, 0u);
        }
    }
}

namespace {

// A frame of the frame check: what it is summed to, and whether the sum stands.
struct CheckedFrame {
    bool summed = false;
    std::uint64_t sum = 0;
};

}  // namespace

// The frame check sums a frame's clears and draws up without drawing or
// presenting them: the same frame gives the same sum, and any input of the
// picture changes it (vertices, state, clear colour, a texture's pixels, the
// texture itself). A frame that draws into a texture or reads back, or one
// after the window lost its picture, has no sum that stands for it.
TEST_F(D3D9StandIn, TheFrameCheckSumsUpWhatAFrameDrawsAndDrawsNothing) {
    IDirect3DTexture9* textures[2] = {};
    for (IDirect3DTexture9*& texture : textures) {
        ASSERT_EQ(mDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int i = 0; i < 4; ++i) static_cast<std::uint32_t*>(lr.pBits)[i] = 0xFF204080u;
        texture->UnlockRect(0);
    }
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                     nullptr),
              D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);

    // A frame the way each case changes it; drawn for real when not checked.
    const auto frame = [&](const std::function<void()>& change, bool check = true) {
        CheckedFrame result;
        if (check) {
            EXPECT_TRUE(mDevice->BeginFrameCheck());
        }
        mDevice->BeginScene();
        mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        mDevice->SetTexture(0, textures[0]);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        if (change) change();
        Quad(0, 0, 32, 4, 0xFFFF0000u);
        mDevice->EndScene();
        mDevice->Present(nullptr, nullptr, nullptr, nullptr);
        if (check) result.summed = mDevice->EndFrameCheck(result.sum);
        return result;
    };
    // The device's first frame is drawn: its window has shown nothing yet.
    EXPECT_FALSE(frame(nullptr).summed);
    const CheckedFrame plain = frame(nullptr);
    ASSERT_TRUE(plain.summed);
    EXPECT_EQ(frame(nullptr).sum, plain.sum);

    const struct {
        const char* what;
        std::function<void()> change;
    } changed[] = {
        {"a vertex", [&] { Quad(0, 0, 32, 4, 0xFFFF0001u); }},
        {"a state", [&] { mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE); }},
        {"the clear colour", [&] { mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000001u, 1.0f, 0); }},
        {"another texture of the same pixels", [&] { mDevice->SetTexture(0, textures[1]); }},
        {"the texture's pixels written",
         [&] {
             D3DLOCKED_RECT lr{};
             textures[0]->LockRect(0, &lr, nullptr, 0);
             textures[0]->UnlockRect(0);
         }},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.what);
        const CheckedFrame checked = frame(c.change);
        EXPECT_TRUE(checked.summed);
        EXPECT_NE(checked.sum, plain.sum);
    }

    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    const struct {
        const char* what;
        std::function<void()> change;
    } unsummed[] = {
        {"a draw into a texture",
         [&] {
             mDevice->SetRenderTarget(0, level);
             Quad(0, 0, 8, 4, 0xFF00FF00u);
             mDevice->SetRenderTarget(0, back);
         }},
        {"a read back", [&] { ReadBack(); }},
        {"the window's picture lost", [] { D3D9Stand::NoteWindowPictureLost(); }},
    };
    for (const auto& c : unsummed) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(frame(c.change).summed);
    }

    // Nothing checked reaches the back buffer or GL: it keeps the last frame drawn.
    frame(nullptr, false);
    const std::vector<std::uint32_t> drawn = ReadBack();
    D3D9Stand::ResetDrawCallCount();
    frame([&] { mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0); });
    EXPECT_EQ(D3D9Stand::DrawCallCount(), 0);
    EXPECT_EQ(ReadBack(), drawn);
    // With back-buffer drawing off there is no check.
    D3D9Stand::SetBackBufferDrawing(false);
    EXPECT_FALSE(mDevice->BeginFrameCheck());

    level->Release();
    back->Release();
    target->Release();
    for (IDirect3DTexture9* texture : textures) texture->Release();
}

namespace {

// The order of the stand-in's viewports ('V') and draws ('D') sent to GL.
std::string gGlOrder;
decltype(epoxy_glViewport) gSendViewport = nullptr;
decltype(epoxy_glDrawArrays) gSendDraw = nullptr;
void NoteViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    gGlOrder += 'V';
    gSendViewport(x, y, w, h);
}
void NoteDraw(GLenum mode, GLint first, GLsizei count) {
    gGlOrder += 'D';
    gSendDraw(mode, first, count);
}

// A window grown from 1024 x 768 to full screen (1280 x 1024 under the test
// display), its device reset to that size: every frame draws at the new size.
// Some drivers take a window's new size only from a viewport set after a
// present, so each frame after a present into the window sends its viewport
// before its first draw, the same viewport as the frame before too.
TEST_F(D3D9StandIn, AWindowGrownToFullScreenTakesEveryFrameAtItsNewSize) {
    // The window's events handled until it has the size asked for.
    const auto resize = [&](int w, int h) {
        MoveWindow(mWindow.Handle(), 0, 0, w, h, TRUE);
        RECT client{};
        for (int i = 0; i < 100000 && !(client.right == w && client.bottom == h); ++i) {
            SDL_PumpEvents();
            GetClientRect(mWindow.Handle(), &client);
        }
        ASSERT_EQ(client.right, w);
        ASSERT_EQ(client.bottom, h);
    };
    const auto reset = [&](UINT w, UINT h) {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = w;
        pp.BackBufferHeight = h;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.Windowed = TRUE;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(mDevice->Reset(&pp), D3D_OK);
        const D3DMATRIX ortho = Ortho(float(w), float(h));
        mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
        mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        const D3DVIEWPORT9 whole{0, 0, w, h, 0.0f, 1.0f};
        mDevice->SetViewport(&whole);
    };
    // A frame that sets no viewport of its own: a red square at the far
    // corner, read back before the present if asked (a read sends every
    // binding anew, the viewport too); what GL was sent, in order.
    struct Frame {
        std::uint32_t corner = 0;
        std::string sent;
    };
    const auto frame = [&](UINT w, UINT h, bool read) {
        Frame out;
        gGlOrder.clear();
        mDevice->BeginScene();
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        Quad(float(w) - 16, float(h) - 16, 16, 16, 0xFFFF0000u);
        mDevice->EndScene();
        IDirect3DSurface9* back = nullptr;
        if (read) {
            EXPECT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
        }
        if (back) {
            out.corner = Read(back, w, h)[std::size_t(h - 8) * w + (w - 8)];
            back->Release();
        }
        EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        out.sent = gGlOrder;
        return out;
    };
    SetWindowLongW(mWindow.Handle(), GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    ShowWindow(mWindow.Handle(), SW_SHOW);
    resize(1024, 768);
    reset(1024, 768);
    frame(1024, 768, false);
    EXPECT_EQ(frame(1024, 768, true).corner, 0xFFFF0000u) << "the window at its first size";

    D3D9Stand::StartGlCallCount();
    gSendViewport = epoxy_glViewport;
    gSendDraw = epoxy_glDrawArrays;
    epoxy_glViewport = &NoteViewport;
    epoxy_glDrawArrays = &NoteDraw;
    SetWindowLongW(mWindow.Handle(), GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    resize(1280, 1024);
    reset(1280, 1024);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n) + " at full screen");
        const Frame drawn = frame(1280, 1024, n == 3);
        EXPECT_EQ(drawn.sent.substr(0, 2), "VD") << "the viewport is sent before the first draw: " << drawn.sent;
        if (n == 3) {
            EXPECT_EQ(drawn.corner, 0xFFFF0000u);
        }
    }
    epoxy_glViewport = gSendViewport;
    epoxy_glDrawArrays = gSendDraw;
    D3D9Stand::StopGlCallCount();
}

}  // namespace
