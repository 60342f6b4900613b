/*
 * Draws through a Direct3D 9 device while keeping a shadow copy of the device's states, so that a
 * setter makes a device call only when the value differs. A frame runs from Begin, which takes the
 * lock and sends viewport and projection, to EndFrame, which presents a screen frame and releases
 * the lock. Between them quads are built as six vertices in application pixels, clipped if
 * clipping is on, scaled and handed over straight from memory. Textures and shared pages are held
 * by weak pointers only: a device reset releases and restores the registered ones that are still
 * alive. The shadow is useful only while it agrees with the device, so state has to be changed
 * through the methods here.
 */
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

#include "core/OsData.h"
#include "core/System.h"
#include "graphics/Renderer/Renderer/DirectX/D3DCombiner.h"
#include "graphics/Renderer/Renderer/DirectX/D3DImage.h"
#include "graphics/Renderer/Renderer/DirectX/D3DTexture.h"
#include "graphics/Renderer/Renderer/DirectX/RendererLockScope.h"
#include "platform/WinWindow.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <typeinfo>

namespace Tesmi {

namespace {

const char* const kSource = "Renderer/Renderer/DirectX/D3D9Renderer";
// Passes the place of the call along, but CheckResult uses only the result: any success code
// counts as true.
#define CHECK(call) D3D9Renderer::CheckResult((call), kSource, __LINE__)

// The interface codes mapped to device values.
constexpr DWORD kStageOps[] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1,
                               D3DTOP_SELECTARG2};
// Indexed by BlendCode, so the order must follow that enum. The device's own numbers have a gap
// before the blend-factor pair, so adding one to the code would not do here as it does for the
// fill modes.
constexpr DWORD kBlendFactors[] = {
    D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,   D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
constexpr DWORD kAddressModes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};
// Codes 0 and 1 both select point filtering, and 2 selects linear.
constexpr DWORD kFilters[] = {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR};
// The setters check codes against these counts before indexing, so a table and its count must
// change together.
constexpr int kStageOpCount = 5, kBlendCount = 12, kAddressCount = 2, kFilterCount = 3;

// The program's one material: white diffuse and ambient, nothing else.
const D3DMATERIAL9 kDefaultMaterial = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// One switch for all renderers. Turning it off stops new placements only; images already in a page
// stay there.
std::atomic<bool> gSharedPages{true};
// The side of a shared page (or the device's largest texture, when smaller).
constexpr int kPageSide = 2048;

// The assert compares sizes only, so the order of the elements in cMatrix4x4 has to match
// D3DMATRIX as well.
const D3DMATRIX* AsDevice(const cMatrix4x4* m) {
    static_assert(sizeof(cMatrix4x4) == sizeof(D3DMATRIX), "same layout");
    return reinterpret_cast<const D3DMATRIX*>(m);
}

// Scales in place, so the same array must not be passed twice: with a scale of 1.5 an x of 10
// becomes 15, and 22.5 the second time.
template <class Vertex>
void ScaleVertices(Vertex* vertices, int count, const TesmiVector2& scale) {
    if (scale.x == 1.0f && scale.y == 1.0f) return;
    for (int i = 0; i < count; ++i) {
        vertices[i].x *= scale.x;
        vertices[i].y *= scale.y;
    }
}

}  // namespace

D3D9Renderer::D3D9Renderer() { mFrameLock.Construct(); }

// Null when the current renderer is of another kind or there is none.
std::shared_ptr<D3D9Renderer> D3D9Renderer::Current() {
    return std::dynamic_pointer_cast<D3D9Renderer>(System::GetRenderer());
}

D3D9Renderer::~D3D9Renderer() { mTextures.clear(); }

bool D3D9Renderer::CheckResult(HRESULT result, const char*, int) { return SUCCEEDED(result); }

// Runs once per device: it refuses while mD3D is set. That pointer also stays set after a failed
// CreateDevice, so ReleaseDevice must come before another attempt.
bool D3D9Renderer::Init(OsData* osData, int width, int height) {
    auto* winData = dynamic_cast<OsWinData*>(osData);
    if (winData == nullptr || winData->mWindow == nullptr || mD3D != nullptr) return false;
    SetFocus(winData->mWindow);
    mD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (mD3D == nullptr) return false;

    // Kept as a member because later resets pass the same structure again with only the changed
    // fields replaced.
    D3DPRESENT_PARAMETERS& pp = mPresentParameters;
    pp = D3DPRESENT_PARAMETERS{};
    pp.BackBufferWidth = UINT(width);
    pp.BackBufferHeight = UINT(height);
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.BackBufferCount = 0;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.hDeviceWindow = winData->mWindow;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    mVSync = false;
    mWindow = winData->mWindow;
    if (!CHECK(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindow,
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                  &pp, &mDevice)))
        return false;

    mViewportWidth = width;
    mViewportHeight = height;
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RebuildProjections(width, height);
    Use2DProjection();
    // Set before SetWorldMatrix, which writes to the stack entry this index names.
    mWorldIndex = 0;
    const cMatrix4x4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    // GetMaxTextureSize and SupportsNonPow2Textures answer from this copy, so it has to be filled
    // before images are made.
    mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &mCaps);
    // Sends the whole shadow once. Without it a setter could skip a value the device does not
    // have: blending is on in the shadow but off on a new device, so SetAlphaBlend(true) would do
    // nothing.
    ResetStateCache();
    return true;
}

// Releases the device before the interface that created it. With mDevice null afterwards, the
// state setters and draws return early.
bool D3D9Renderer::ReleaseDevice() {
    if (mD3D == nullptr) return false;
    if (mDevice != nullptr) mDevice->Release();
    mD3D->Release();
    mDevice = nullptr;
    mD3D = nullptr;
    return true;
}

// Writes the shadow directly and then sends all of it, because the setters would skip values that
// look unchanged. The format of 0 matches no format used here, so the next draw sends its own.
void D3D9Renderer::ResetStateCache() {
    // The values stand in the member order of StageCache and must be moved along with it.
    for (StageCache& s : mStages)
        s = StageCache{kFilterPoint, kFilterPoint, 0, kOpModulate, kOpModulate, nullptr,
                       kAddressClamp, kAddressClamp};
    mTexturedStages = 0;
    mFvf = 0;
    mLighting = false;
    mActiveStage = 0;
    mBlendFactor = 0;
    mAlphaBlend = true;
    mMaterial = &kDefaultMaterial;
    mBlendSrc = kBlendSrcAlpha;
    mBlendDst = kBlendInvSrcAlpha;
    mFillMode = kFillSolid;
    ApplyRenderStates();
}

// Sends one stage without comparing, and indexes the tables unchecked. That holds because the
// setters let only codes within range into the shadow.
void D3D9Renderer::SendStage(int stage) {
    const StageCache& s = mStages[stage];
    const DWORD st = DWORD(stage);
    mDevice->SetSamplerState(st, D3DSAMP_MINFILTER, kFilters[s.minFilter]);
    mDevice->SetSamplerState(st, D3DSAMP_MAGFILTER, kFilters[s.magFilter]);
    mDevice->SetSamplerState(st, D3DSAMP_ADDRESSU, kAddressModes[s.addressU]);
    mDevice->SetSamplerState(st, D3DSAMP_ADDRESSV, kAddressModes[s.addressV]);
    mDevice->SetTextureStageState(st, D3DTSS_TEXCOORDINDEX, DWORD(s.texCoordIndex));
    mDevice->SetTextureStageState(st, D3DTSS_COLOROP, kStageOps[s.colorOp]);
    // The first argument is the colour so far (at stage 0 the vertex colour) and the second the
    // texture. So kOpSelectArg1 ignores the texture, kOpSelectArg2 takes it alone, and kOpSubtract
    // takes the texture away from the colour.
    mDevice->SetTextureStageState(st, D3DTSS_COLORARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(st, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    mDevice->SetTextureStageState(st, D3DTSS_ALPHAOP, kStageOps[s.alphaOp]);
    mDevice->SetTextureStageState(st, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(st, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    mDevice->SetTexture(st, s.texture);
}

// Sends stages, material and render states from the shadow; the matrices, viewport and vertex
// format are not part of it.
void D3D9Renderer::ApplyRenderStates() {
    if (mDevice == nullptr) return;
    for (int stage = 0; stage < kStages; ++stage) SendStage(stage);
    mDevice->SetMaterial(mMaterial);
    mDevice->SetRenderState(D3DRS_SRCBLEND, kBlendFactors[mBlendSrc]);
    mDevice->SetRenderState(D3DRS_DESTBLEND, kBlendFactors[mBlendDst]);
    // The device counts fill modes from 1: kFillSolid is 2 and becomes 3, D3DFILL_SOLID.
    mDevice->SetRenderState(D3DRS_FILLMODE, DWORD(mFillMode + 1));
    mDevice->SetRenderState(D3DRS_BLENDFACTOR, mBlendFactor);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, mAlphaBlend ? TRUE : FALSE);
    mDevice->SetRenderState(D3DRS_LIGHTING, mLighting ? TRUE : FALSE);
    // Both windings are drawn, so a quad mirrored by its matrix or by a negative size does not
    // vanish.
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Without a device the shadow is left alone too, as in the setters below; recording a value that
// was never sent would make a later call skip it.
void D3D9Renderer::SetAlphaBlend(bool on) {
    if (mDevice == nullptr || mAlphaBlend == on) return;
    mAlphaBlend = on;
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? TRUE : FALSE);
}

void D3D9Renderer::SetLighting(bool on) {
    if (mDevice == nullptr || mLighting == on) return;
    mLighting = on;
    mDevice->SetRenderState(D3DRS_LIGHTING, on ? TRUE : FALSE);
}

void D3D9Renderer::SetBlendFactor(std::uint32_t colour) {
    if (mDevice == nullptr || mBlendFactor == colour) return;
    mBlendFactor = colour;
    mDevice->SetRenderState(D3DRS_BLENDFACTOR, colour);
}

// Both codes are checked before either is used, so one bad code leaves the whole pair as it was.
void D3D9Renderer::SetBlendFunc(int src, int dst) {
    if (mDevice == nullptr || src < 0 || src >= kBlendCount || dst < 0 || dst >= kBlendCount)
        return;
    if (src != mBlendSrc) {
        mBlendSrc = src;
        mDevice->SetRenderState(D3DRS_SRCBLEND, kBlendFactors[src]);
    }
    if (dst != mBlendDst) {
        mBlendDst = dst;
        mDevice->SetRenderState(D3DRS_DESTBLEND, kBlendFactors[dst]);
    }
}

void D3D9Renderer::GetBlendFunc(int& src, int& dst) {
    src = mBlendSrc;
    dst = mBlendDst;
}

void D3D9Renderer::SetFillMode(int code) {
    if (mDevice == nullptr || code < kFillPoint || code > kFillSolid || code == mFillMode) return;
    mFillMode = code;
    mDevice->SetRenderState(D3DRS_FILLMODE, DWORD(code + 1));
}

// Makes no device call: it only chooses the stage that the filter, address, operation and texture
// setters work on. A stage out of range keeps the previous choice.
bool D3D9Renderer::SetActiveStage(int stage) {
    if (stage < 0 || stage >= kStages) return false;
    mActiveStage = stage;
    return true;
}

// The member pointer names the shadow field that belongs to the device state in type; the two must
// be passed as a matching pair, or the shadow would record the value under the wrong state.
void D3D9Renderer::SetSampler(D3DSAMPLERSTATETYPE type, int StageCache::*field, int code,
                              int tableSize, const DWORD* table) {
    if (mDevice == nullptr || code < 0 || code >= tableSize) return;
    int& cached = mStages[mActiveStage].*field;
    if (cached == code) return;
    cached = code;
    mDevice->SetSamplerState(DWORD(mActiveStage), type, table[code]);
}

void D3D9Renderer::SetMinFilter(int code) {
    SetSampler(D3DSAMP_MINFILTER, &StageCache::minFilter, code, kFilterCount, kFilters);
}

void D3D9Renderer::SetMagFilter(int code) {
    SetSampler(D3DSAMP_MAGFILTER, &StageCache::magFilter, code, kFilterCount, kFilters);
}

// Gives the interface codes from the shadow, so a caller can save them and put them back with the
// two setters.
void D3D9Renderer::GetFilters(int& min, int& mag) const {
    min = mStages[mActiveStage].minFilter;
    mag = mStages[mActiveStage].magFilter;
}

void D3D9Renderer::SetAddressU(int code) {
    SetSampler(D3DSAMP_ADDRESSU, &StageCache::addressU, code, kAddressCount, kAddressModes);
}

void D3D9Renderer::SetAddressV(int code) {
    SetSampler(D3DSAMP_ADDRESSV, &StageCache::addressV, code, kAddressCount, kAddressModes);
}

void D3D9Renderer::SetStageOp(D3DTEXTURESTAGESTATETYPE type, int StageCache::*field, int code) {
    if (mDevice == nullptr || code < 0 || code >= kStageOpCount) return;
    int& cached = mStages[mActiveStage].*field;
    if (cached == code) return;
    cached = code;
    mDevice->SetTextureStageState(DWORD(mActiveStage), type, kStageOps[code]);
}

void D3D9Renderer::SetColorOp(int code) { SetStageOp(D3DTSS_COLOROP, &StageCache::colorOp, code); }

void D3D9Renderer::SetAlphaOp(int code) { SetStageOp(D3DTSS_ALPHAOP, &StageCache::alphaOp, code); }

// The index goes to the device unchecked, as there is no table to map it through.
void D3D9Renderer::SetTexCoordIndex(int index) {
    if (mDevice == nullptr) return;
    int& cached = mStages[mActiveStage].texCoordIndex;
    if (cached == index) return;
    cached = index;
    mDevice->SetTextureStageState(DWORD(mActiveStage), D3DTSS_TEXCOORDINDEX, DWORD(index));
}

// Leaves the address modes alone, unlike BindImage, which sets them from the image.
void D3D9Renderer::SetTextureDirect(IDirect3DTexture9* texture) {
    if (mDevice == nullptr) return;
    if (mStages[mActiveStage].texture == texture) return;
    SendTexture(mActiveStage, texture);
}

// Keeps bit n of mTexturedStages set exactly while stage n has a texture: textures at stages 0 and
// 2 give binary 101. Binding past this method would make UnbindTexturesFrom miss a stage. The
// caller has checked the device and the stage.
void D3D9Renderer::SendTexture(int stage, IDirect3DTexture9* texture) {
    mStages[stage].texture = texture;
    if (texture != nullptr) {
        mTexturedStages |= 1u << stage;
    } else {
        mTexturedStages &= ~(1u << stage);
    }
    mDevice->SetTexture(DWORD(stage), texture);
}

// Compares the pointer and not the contents.
void D3D9Renderer::ApplyDefaultMaterial() {
    if (mDevice == nullptr || mMaterial == &kDefaultMaterial) return;
    mMaterial = &kDefaultMaterial;
    mDevice->SetMaterial(mMaterial);
}

// Most image draws find every state in place: the check makes no call, so
// that it costs little.
void D3D9Renderer::ApplyImageStates(Image* image, bool alphaBlend) {
    if (!ImageStatesInPlace(image, alphaBlend)) SetImageStates(image, alphaBlend);
}

inline bool D3D9Renderer::ImageStatesInPlace(Image* image, bool alphaBlend) const {
    // Only an image of exactly this type_info, with no pixels to upload, is
    // checked here; any other takes the long way.
    IDirect3DTexture9* texture = nullptr;
    // Comparing the addresses of the type_info objects is cheaper than comparing the types. Should
    // a type have two such objects, the check merely fails and the long way is taken.
    if (image == nullptr || &typeid(*image) != &typeid(D3DImage) ||
        !static_cast<const D3DImage*>(image)->ReadyDeviceTexture(texture))
        return false;
    // Stage 0 must also be the active one, because the setters a caller uses next act on the
    // active stage.
    return ImageStagesInPlace() && mActiveStage == 0 && mStages[0].texture == texture &&
           alphaBlend == mAlphaBlend;
}

// Every image state but the texture and blending: the default material, the
// 2D projection, no texture above stage 0 and stage 0 modulating.
inline bool D3D9Renderer::ImageStagesInPlace() const {
    // The shift drops stage 0, which may hold any texture: binary 001 gives 0 and passes, while
    // 101 gives 10 and fails, as stage 2 would still colour the image.
    const StageCache& first = mStages[0];
    return mDevice != nullptr && mMaterial == &kDefaultMaterial &&
           mProjectionKind == kProjection2D && (mTexturedStages >> 1) == 0 &&
           first.colorOp == kOpModulate && first.alphaOp == kOpModulate;
}

// Most of the other image draws find every image state but the texture and
// blending in place already; the shadow copy tells, and only those two are
// then set, each only when it differs.
void D3D9Renderer::SetImageStates(Image* image, bool alphaBlend) {
    if (!ImageStagesInPlace()) {
        RendererCommon::ApplyImageStates(image, alphaBlend);
        return;
    }
    // Comes before the bind, which works on the active stage.
    mActiveStage = 0;
    // Asked for once and passed on, so the bind does not have to look it up again.
    IDirect3DTexture9* texture = DeviceTextureOf(image);
    if (texture != mStages[0].texture) BindImageTexture(image, texture);
    if (alphaBlend != mAlphaBlend) SetAlphaBlend(alphaBlend);
}

// Asking for the texture uploads pending pixels first.
inline IDirect3DTexture9* D3D9Renderer::DeviceTextureOf(Image* image) {
    if (image == nullptr) return nullptr;
    // Images of this renderer are D3DImages; the exact type is checked first
    // because that is cheaper than a cast searching the hierarchy.
    D3DImage* own = typeid(*image) == typeid(D3DImage) ? static_cast<D3DImage*>(image)
                                                        : dynamic_cast<D3DImage*>(image);
    if (own != nullptr) return own->DeviceTexture();
    // An image of another kind can still be drawn if its texture is a D3DTexture; otherwise the
    // result is null and the stage is left without a texture.
    auto* d3dTexture = dynamic_cast<D3DTexture*>(image->GetTexture().get());
    return d3dTexture != nullptr ? d3dTexture->GetDeviceTexture() : nullptr;
}

void D3D9Renderer::BindImage(Image* image) { BindImageTexture(image, DeviceTextureOf(image)); }

// When the texture is already bound, this returns before touching the address modes, so they stay
// as last set. A null image unbinds and keeps them as well.
void D3D9Renderer::BindImageTexture(Image* image, IDirect3DTexture9* texture) {
    if (mDevice == nullptr || mStages[mActiveStage].texture == texture) return;
    if (image != nullptr) {
        const int code = image->IsTileable() ? kAddressWrap : kAddressClamp;
        SetAddressU(code);
        SetAddressV(code);
    }
    SendTexture(mActiveStage, texture);
}

void D3D9Renderer::UnbindTexturesFrom(int stage) {
    if (mDevice == nullptr || stage < 0 || stage >= kStages) return;
    // Works on a shifted copy, so SendTexture may clear bits of the mask meanwhile. With stages 0
    // and 2 textured and stage 1 asked for, the copy is binary 10: stage 1 is skipped, stage 2
    // unbound, and the loop ends.
    for (unsigned left = mTexturedStages >> stage; left != 0; left >>= 1, ++stage)
        if (left & 1u) SendTexture(stage, nullptr);
}

// The smaller of the two limits, so that a square of this side fits in both directions.
int D3D9Renderer::GetMaxTextureSize() {
    return int(std::min(mCaps.MaxTextureWidth, mCaps.MaxTextureHeight));
}

// Both bits must be clear: a device with conditional support restricts such textures, for instance
// to clamped addressing, and counts as not supporting them.
bool D3D9Renderer::SupportsNonPow2Textures() {
    return (mCaps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) == 0;
}

void D3D9Renderer::SetViewMatrix(const cMatrix4x4* m) {
    if (mDevice == nullptr) return;
    mView = *m;
    mDevice->SetTransform(D3DTS_VIEW, AsDevice(&mView));
}

void D3D9Renderer::SetProjectionMatrix(const cMatrix4x4* m) {
    if (mDevice == nullptr) return;
    RendererCommon::SetProjectionMatrix(m);
    mDevice->SetTransform(D3DTS_PROJECTION, AsDevice(&mProjection));
}

// Replaces the top of the stack; the entries below keep their matrices for PopMatrix.
void D3D9Renderer::SetWorldMatrix(const cMatrix4x4* m) {
    if (mDevice == nullptr) return;
    mWorldStack[mWorldIndex] = *m;
    mDevice->SetTransform(D3DTS_WORLD, AsDevice(&mWorldStack[mWorldIndex]));
}

// Sends nothing, since the new top equals the matrix the device already has. At full depth the
// push is ignored while its pop still counts, so nesting must stay below kWorldStackDepth.
void D3D9Renderer::PushMatrix() {
    if (mWorldIndex + 1 >= kWorldStackDepth) return;
    ++mWorldIndex;
    mWorldStack[mWorldIndex] = mWorldStack[mWorldIndex - 1];
}

void D3D9Renderer::PopMatrix() {
    if (mWorldIndex == 0) return;
    --mWorldIndex;
    if (mDevice != nullptr) mDevice->SetTransform(D3DTS_WORLD, AsDevice(&mWorldStack[mWorldIndex]));
}

void D3D9Renderer::SendViewportAndProjection(int x, int y, int w, int h) {
    const D3DVIEWPORT9 viewport{DWORD(x), DWORD(y), DWORD(w), DWORD(h), 0.0f, 1.0f};
    mDevice->SetViewport(&viewport);
    RebuildProjections(w, h);
    // Marks the projection custom, so the next draw selects the rebuilt one.
    SetProjectionMatrix(&mProjection);
}

// The stored values describe the screen's viewport. Begin sends a texture target's size without
// storing it, so the next screen frame finds these unchanged.
void D3D9Renderer::SetViewport(int x, int y, int w, int h) {
    mViewportX = x;
    mViewportY = y;
    mViewportWidth = w;
    mViewportHeight = h;
    if (mDevice == nullptr) return;
    SendViewportAndProjection(x, y, w, h);
}

bool D3D9Renderer::BeginFrame() { return Begin(true); }

bool D3D9Renderer::BeginFrameToBeCovered() { return Begin(false); }

// Without a device no lock is taken, and EndFrame then releases none. In all other cases, failure
// included, EndFrame must follow.
bool D3D9Renderer::Begin(bool clear) {
    if (mDevice == nullptr) return false;
    Lock();
    auto* target = dynamic_cast<D3DImage*>(mRenderTarget);
    int x = mViewportX, y = mViewportY, w = mViewportWidth, h = mViewportHeight;
    bool ok;
    if (target != nullptr) {
        ok = target->BeginRenderTarget();
        // A texture target is drawn over its whole area, whatever viewport the screen has.
        x = y = 0;
        w = target->GetWidth();
        h = target->GetHeight();
    } else {
        ok = CHECK(mDevice->BeginScene());
    }
    // A failed start keeps the lock: EndFrame releases it.
    if (!ok) return false;
    SendViewportAndProjection(x, y, w, h);
    // Must follow the viewport, because a clear without rectangles fills only the current
    // viewport.
    if (clear) ClearTarget();
    // Set when the target changes; the whole shadow is then sent again before the first draw.
    if (mStatesDirty) {
        ApplyRenderStates();
        mStatesDirty = false;
    }
    return true;
}

// Chooses its way by mRenderTarget just as Begin did, so the target must not change between the
// two, or the wrong kind of frame would be ended.
bool D3D9Renderer::EndFrame() {
    if (mDevice == nullptr) return false;
    const HRESULT level = mDevice->TestCooperativeLevel();
    bool ok;
    if (auto* target = dynamic_cast<D3DImage*>(mRenderTarget)) {
        ok = target->EndRenderTarget();
    } else {
        ok = CHECK(mDevice->EndScene());
        // Only a screen frame is presented, and only if the device was ready; a texture frame ends
        // without a present.
        if (ok && level == D3D_OK) mDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    Unlock();
    // A lost device cannot be reset yet, so nothing is done until it reports that it is ready for
    // one. The frame's lock is released first, as ResetDevice takes the lock itself.
    if (ok && level == D3DERR_DEVICENOTRESET) ResetDevice(mPresentParameters);
    return ok;
}

// The device does the summing. Without one no check starts, and EndFrameCheck leaves the sum
// untouched.
bool D3D9Renderer::BeginFrameCheck() { return mDevice != nullptr && mDevice->BeginFrameCheck(); }

bool D3D9Renderer::EndFrameCheck(std::uint64_t& sum) { return mDevice != nullptr && mDevice->EndFrameCheck(sum); }

void D3D9Renderer::PresentUnchanged() {
    if (mDevice != nullptr) mDevice->PresentUnchanged();
}

// Null selects the screen, and an image without a texture is refused, leaving the old target. The
// change reaches the device only at the next Begin.
void D3D9Renderer::SetRenderTarget(Image* image) {
    if (image != nullptr && !image->HasTexture()) return;
    // The same target again keeps the states as they are.
    if (image == mRenderTarget) return;
    mRenderTarget = image;
    mStatesDirty = true;
}

void D3D9Renderer::ClearTarget() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, mClearColor, 1.0f, 0);
}

// Separate from ClearTarget, and not called by Begin; 1.0 is the far end of the depth range.
void D3D9Renderer::ClearDepth() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void D3D9Renderer::ChangeDisplayMode(bool fullscreen, int w, int h) {
    mPresentParameters.BackBufferWidth = UINT(w);
    mPresentParameters.BackBufferHeight = UINT(h);
    mPresentParameters.Windowed = fullscreen ? FALSE : TRUE;
    ResetDevice(mPresentParameters);
}

// The interval takes effect only through a device reset. Init starts again with vsync off, so this
// has to be called after it.
void D3D9Renderer::SetVSync(bool on) {
    mVSync = on;
    mPresentParameters.PresentationInterval =
        on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    ResetDevice(mPresentParameters);
}

// The order matters: Direct3D 9 refuses a reset while resources in its default pool exist, so
// textures are released before it and restored only after it, when the device can create them
// again.
void D3D9Renderer::ResetDevice(D3DPRESENT_PARAMETERS& parameters) {
    if (mDevice == nullptr) return;
    RendererLockScope lock(this);
    mTextures.erase(std::remove_if(mTextures.begin(), mTextures.end(),
                                   [](const std::weak_ptr<D3DTexture>& t) { return t.expired(); }),
                    mTextures.end());
    for (const auto& weak : mTextures)
        if (auto texture = weak.lock()) texture->ReleaseForReset();
    mDevice->Reset(&parameters);
    // Forgets the bindings and the vertex format. Otherwise a later bind of the same pointer, or a
    // draw in the same format, would be skipped as already in place.
    for (StageCache& s : mStages) s.texture = nullptr;
    mTexturedStages = 0;
    mFvf = 0;
    for (const auto& weak : mTextures)
        if (auto texture = weak.lock()) texture->RestoreAfterReset();
}

void D3D9Renderer::SetSharedPages(bool on) { gSharedPages = on; }

// Finds room in an open page or opens a new one. The page list holds weak pointers, so the caller
// must keep the returned page alive. The packer never takes a place back: room is regained only
// when the last owner lets go and the whole page expires.
bool D3D9Renderer::PlaceInSharedPage(int width, int height, std::shared_ptr<D3DTexture>& page,
                                     int& x, int& y) {
    RendererLockScope lock(this);
    // With a device limit of 4096 the side is 2048, so an image 2048 wide can still be placed and
    // one 2049 wide is refused.
    const int side = std::min(kPageSide, GetMaxTextureSize());
    if (!gSharedPages || width <= 0 || height <= 0 || width > side || height > side) return false;
    mPages.erase(std::remove_if(mPages.begin(), mPages.end(),
                                [](const SharedPage& p) { return p.texture.expired(); }),
                 mPages.end());
    for (SharedPage& open : mPages) {
        page = open.texture.lock();
        // The page may have lost its last owner since the expired ones were dropped, hence the
        // check before its places are used.
        if (page != nullptr && open.places.Place(width, height, x, y)) return true;
    }
    page = std::make_shared<D3DTexture>();
    page->SetSelf(page);
    SharedPage opened{page, RectanglePacker(side, side)};
    // The page joins the list only after both steps succeed, so a failed allocation leaves no
    // entry behind.
    if (!page->AllocateOnDevice(side, side) || !opened.places.Place(width, height, x, y)) {
        page.reset();
        return false;
    }
    mPages.push_back(std::move(opened));
    return true;
}

void D3D9Renderer::RegisterTexture(const std::shared_ptr<D3DTexture>& texture) {
    if (texture == nullptr) return;
    // Keeps the texture in the list once; a second entry would have it released and restored twice
    // at a reset.
    UnregisterTexture(texture.get());
    mTextures.push_back(texture);
}

// Drops every entry of the texture, and every expired one on the way.
void D3D9Renderer::UnregisterTexture(const D3DTexture* texture) {
    mTextures.erase(std::remove_if(mTextures.begin(), mTextures.end(),
                                   [texture](const std::weak_ptr<D3DTexture>& weak) {
                                       const auto live = weak.lock();
                                       return live == nullptr || live.get() == texture;
                                   }),
                    mTextures.end());
}

std::shared_ptr<Image> D3D9Renderer::CreateImage() { return std::make_shared<D3DImage>(); }

std::shared_ptr<Combiner> D3D9Renderer::CreateCombiner() {
    return std::make_shared<D3DCombiner>();
}

// Positions reach the device unshifted: the device samples at pixel centres
// the way the drawing code expects, so the half-pixel offset of the original
// device is not needed.
inline void D3D9Renderer::DrawTriangleList(RenderVertex* vertices, int count) {
    if (mDevice == nullptr) return;
    // Scaling comes after any clipping, so the clip rectangle is compared with positions in
    // application pixels.
    ScaleVertices(vertices, count, mCoordScale);
    SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // The format covers the first 24 of the 28 bytes; the stride steps over the trailing abgr
    // word. The count is in vertices, so 6 of them give two triangles.
    mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(count / 3), vertices, sizeof(RenderVertex));
}

inline void D3D9Renderer::SetVertexFormat(DWORD fvf) {
    if (fvf == mFvf) return;
    mFvf = fvf;
    mDevice->SetFVF(fvf);
}

void D3D9Renderer::DrawTrianglesClipped(RenderVertex* vertices, int count) {
    if (!mClipping) {
        DrawTriangleList(vertices, count);
        return;
    }
    // The clipper works on whole triangles, so a count such as 7 draws nothing here.
    if (count % 3 != 0) return;
    ClipTriangles(vertices, count / 3);
    std::vector<RenderVertex>& result = ClipResultList();
    // Clipping can remove everything, and then there is no list to hand over.
    if (!result.empty()) DrawTriangleList(result.data(), int(result.size()));
}

void D3D9Renderer::DrawLineList(LineVertex* vertices, int count) {
    if (mDevice == nullptr) return;
    ScaleVertices(vertices, count, mCoordScale);
    SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // These vertices carry no texture coordinates, and a bound texture would still be combined
    // with their colour. The shadow records the unbinding, so the next image draw binds its
    // texture again.
    UnbindTexturesFrom(0);
    mDevice->DrawPrimitiveUP(D3DPT_LINELIST, UINT(count / 2), vertices, sizeof(LineVertex));
}

// Unlike in DrawLineList the positions are not scaled, and the caller's array stays unchanged.
void D3D9Renderer::DrawLineList3D(LineVertex3D* vertices, int count) {
    if (mDevice == nullptr) return;
    SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    UnbindTexturesFrom(0);
    mDevice->DrawPrimitiveUP(D3DPT_LINELIST, UINT(count / 2), vertices, sizeof(LineVertex3D));
}

// Leaves z and abgr as the buffer has them. Every other field is written, so a buffer scaled by an
// earlier draw can be used again.
inline void D3D9Renderer::BuildQuad(RenderVertex* buffer, float x, float y, float w, float h,
                                    std::uint32_t colour, const Quad* texCoords) {
    // Two triangles: (0, 1, 3) and (1, 2, 3) of the quad's corners.
    const float xs[6] = {x, x + w, x, x + w, x + w, x};
    const float ys[6] = {y, y, y + h, y, y + h, y + h};
    // The corners run clockwise from the top left. For x 10, y 20, w 30, h 40, corner 2 is (40,
    // 60), and the fifth vertex takes its texture coordinates from there.
    const int corners[6] = {0, 1, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        buffer[i].x = xs[i];
        buffer[i].y = ys[i];
        buffer[i].u = texCoords->mCorners[corners[i]].x;
        buffer[i].v = texCoords->mCorners[corners[i]].y;
        buffer[i].argb = colour;
    }
}

void D3D9Renderer::BuildQuadMatrix(RenderVertex* buffer, const TesmiMatrix3* m, float w, float h,
                                   std::uint32_t colour, const Quad* texCoords) {
    // The quad is built around the origin, so the matrix turns it about its centre and its
    // translation says where the centre goes: 30 by 40 runs from (-15, -20) to (15, 20) before the
    // transform.
    BuildQuad(buffer, -w / 2, -h / 2, w, h, colour, texCoords);
    for (int i = 0; i < 6; ++i) {
        const TesmiVector2 p = m->TransformPoint(TesmiVector2(buffer[i].x, buffer[i].y));
        buffer[i].x = p.x;
        buffer[i].y = p.y;
    }
}

void D3D9Renderer::FillQuad(float x, float y, float w, float h, std::uint32_t colour) {
    BuildQuad(mQuadBuffer, x, y, w, h, colour, &mDefaultTexCoords);
    DrawTrianglesClipped(mQuadBuffer, 6);
}

void D3D9Renderer::FillQuadMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) {
    BuildQuadMatrix(mQuadBuffer, m, w, h, colour, &mDefaultTexCoords);
    DrawTrianglesClipped(mQuadBuffer, 6);
}

// The image is not looked at: the quad is drawn with whatever texture and states are set, so those
// must be in place before the call.
void D3D9Renderer::DrawTexturedQuad(Image*, float x, float y, float w, float h,
                                    std::uint32_t colour, const Quad* texCoords) {
    BuildQuad(mQuadBuffer, x, y, w, h, colour, texCoords);
    DrawTrianglesClipped(mQuadBuffer, 6);
}

void D3D9Renderer::DrawTexturedQuadMatrix(Image*, const TesmiMatrix3* m, float w, float h,
                                          std::uint32_t colour, const Quad* texCoords) {
    BuildQuadMatrix(mQuadBuffer, m, w, h, colour, texCoords);
    DrawTrianglesClipped(mQuadBuffer, 6);
}

// The count is in vertices, and only six are built: 6 draws the quad, 3 just its upper left
// triangle.
void D3D9Renderer::DrawQuadUnclipped(float x, float y, float w, float h, std::uint32_t colour,
                                     const Quad* texCoords, int count) {
    BuildQuad(mQuadBuffer, x, y, w, h, colour, texCoords);
    DrawTriangleList(mQuadBuffer, count);
}

void D3D9Renderer::DrawQuadMatrixUnclipped(const TesmiMatrix3* m, float w, float h,
                                           std::uint32_t colour, const Quad* texCoords,
                                           int count) {
    BuildQuadMatrix(mQuadBuffer, m, w, h, colour, texCoords);
    DrawTriangleList(mQuadBuffer, count);
}

// Six vertices per item; a batch is flushed once one more quad would reach the
// capacity, so it holds at most 191 quads.
template <class Item, class Builder>
void D3D9Renderer::DrawBatch(const Quad* texCoords, const Item* items, int n, Builder build) {
    int written = 0;
    for (int i = 0; i < n; ++i) {
        // The source rectangle is taken within the image's own coordinates, so it also works for
        // an image that fills only part of its texture.
        const Quad sub = MapSubRect(*texCoords, items[i].mSource);
        build(&mBatchBuffer[std::size_t(written)], items[i], sub);
        written += 6;
        // Tests for the next quad after writing this one: with room for 18 vertices, the second
        // quad makes 12, and 12 + 6 reaches 18, so two are drawn. Starting again at 0 also
        // rewrites vertices that the draw has scaled.
        if (written + 6 >= mBatchCapacity) {
            DrawTrianglesClipped(mBatchBuffer.data(), written);
            written = 0;
        }
    }
    if (written > 0) DrawTrianglesClipped(mBatchBuffer.data(), written);
}

// Nothing is bound between flushes, so all items share one texture; they are drawn in array order,
// later ones over earlier ones.
void D3D9Renderer::DrawQuadBatch(const Quad* texCoords, const ImageBatchItem* items, int n) {
    DrawBatch(texCoords, items, n, [](RenderVertex* out, const ImageBatchItem& item, const Quad& tc) {
        BuildQuad(out, item.mX, item.mY, item.mWidth, item.mHeight, item.mColor, &tc);
    });
}

void D3D9Renderer::DrawQuadBatchMatrix(const Quad* texCoords, const ImageMatrixBatchItem* items,
                                       int n) {
    DrawBatch(texCoords, items, n,
              [](RenderVertex* out, const ImageMatrixBatchItem& item, const Quad& tc) {
                  BuildQuadMatrix(out, &item.mMatrix, item.mWidth, item.mHeight, item.mColor, &tc);
              });
}

}  // namespace Tesmi
