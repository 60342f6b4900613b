/*
 * Redirects drawing into a texture for the span of one scene. Init takes the texture's surface,
 * Begin saves the device's current surfaces and opens a scene on the texture, and End closes it
 * and restores them. The mActive flag pairs the two: a second Begin, or an End without a Begin,
 * returns false and touches nothing.
 */
#include "graphics/Renderer/Renderer/DirectX/D3DFrameBuffer.h"

#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

namespace Tesmi {

namespace {
const char* const kSource = "Renderer/Renderer/DirectX/D3DFrameBuffer";
#define CHECK(call) D3D9Renderer::CheckResult((call), kSource, __LINE__)

void ReleaseSurface(IDirect3DSurface9*& surface) {
    if (surface != nullptr) surface->Release();
    surface = nullptr;
}
}  // namespace

bool D3DFrameBuffer::Init(IDirect3DTexture9* texture) {
    if (mTarget != nullptr) return false;
    mRenderer = D3D9Renderer::Current().get();
    if (mRenderer == nullptr || mRenderer->GetDevice() == nullptr || texture == nullptr ||
        !CHECK(texture->GetSurfaceLevel(0, &mTarget))) {
        mTarget = nullptr;
        mRenderer = nullptr;
        return false;
    }
    D3DSURFACE_DESC desc{};
    mTarget->GetDesc(&desc);
    if (!CHECK(mRenderer->GetDevice()->CreateDepthStencilSurface(
            desc.Width, desc.Height, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &mDepth, nullptr))) {
        mDepth = nullptr;
        ReleaseSurface(mTarget);
        mRenderer = nullptr;
        return false;
    }
    return true;
}

bool D3DFrameBuffer::Begin() {
    if (mActive || mTarget == nullptr) return false;
    IDirect3DDevice9* device = mRenderer->GetDevice();
    // The device adds a reference to each surface it hands out here, so every way out must pass
    // through ReleaseSaved to give it back.
    if (device == nullptr || !CHECK(device->GetRenderTarget(0, &mSavedTarget))) {
        mSavedTarget = nullptr;
        return false;
    }
    if (!CHECK(device->GetDepthStencilSurface(&mSavedDepth))) {
        mSavedDepth = nullptr;
        ReleaseSaved();
        return false;
    }
    if (!CHECK(device->SetRenderTarget(0, mTarget))) {
        ReleaseSaved();
        return false;
    }
    const bool depthOk = CHECK(device->SetDepthStencilSurface(nullptr));
    const bool sceneOk = CHECK(device->BeginScene());
    if (!depthOk || !sceneOk) {
        RestoreTargets();
        return false;
    }
    mActive = true;
    return true;
}

bool D3DFrameBuffer::End() {
    if (!mActive) return false;
    const bool ok = CHECK(mRenderer->GetDevice()->EndScene());
    RestoreTargets();
    mActive = false;
    return ok;
}

void D3DFrameBuffer::RestoreTargets() {
    IDirect3DDevice9* device = mRenderer != nullptr ? mRenderer->GetDevice() : nullptr;
    if (device != nullptr) {
        // Setting a render target resets the device's viewport to the whole of that target, so a
        // smaller viewport set earlier does not survive the switch.
        if (mSavedTarget != nullptr) device->SetRenderTarget(0, mSavedTarget);
        if (mSavedDepth != nullptr) device->SetDepthStencilSurface(mSavedDepth);
    }
    ReleaseSaved();
}

void D3DFrameBuffer::ReleaseSaved() {
    ReleaseSurface(mSavedTarget);
    ReleaseSurface(mSavedDepth);
}

void D3DFrameBuffer::Release() {
    // A release in the middle of a frame first closes the scene and puts the old target back, so
    // the device does not go on drawing into a surface given up below.
    if (mActive) {
        if (mRenderer != nullptr && mRenderer->GetDevice() != nullptr)
            mRenderer->GetDevice()->EndScene();
        RestoreTargets();
        mActive = false;
    }
    ReleaseSaved();
    ReleaseSurface(mTarget);
    ReleaseSurface(mDepth);
    mRenderer = nullptr;
}

}  // namespace Tesmi
