// The stand-in device on its own: targets, stage operations and read-back.
#include "GlTestWindow.h"

#include "platform/d3d9/D3D9.h"

#include <gtest/gtest.h>

#include <cstring>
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
    }

    void Quad(float x, float y, float w, float h, D3DCOLOR c) {
        const Vertex v[6] = {{x, y, 0, c, 0, 0},         {x + w, y, 0, c, 1, 0},
                             {x, y + h, 0, c, 0, 1},     {x + w, y, 0, c, 1, 0},
                             {x + w, y + h, 0, c, 1, 1}, {x, y + h, 0, c, 0, 1}};
        ASSERT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex)), D3D_OK);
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
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(mDevice->SetRenderTarget(0, level), D3D_OK);
    const D3DMATRIX ortho = Ortho(8, 4);
    mDevice->SetTransform(D3DTS_PROJECTION, &ortho);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    Quad(0, 3, 8, 1, 0x800000FFu);  // bottom row half-transparent blue
    const auto px = Read(level, 8, 4);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[3 * 8 + 7], 0x800000FFu);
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

}  // namespace
