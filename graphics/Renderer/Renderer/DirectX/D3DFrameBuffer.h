#pragma once
// Switches the device to draw into a render-target texture and back.
#include "platform/d3d9/D3D9.h"

namespace Tesmi {

class D3D9Renderer;

struct D3DFrameBuffer {
    D3DFrameBuffer() = default;
    ~D3DFrameBuffer() { Release(); }
    D3DFrameBuffer(const D3DFrameBuffer&) = delete;
    D3DFrameBuffer& operator=(const D3DFrameBuffer&) = delete;

    // Takes level 0 of the texture as target and makes a depth surface of its size.
    bool Init(IDirect3DTexture9* texture);
    // Saves the device's target and depth surface, draws into ours, begins a scene.
    bool Begin();
    // Ends the scene and puts the saved surfaces back.
    bool End();
    void Release();
    void RestoreTargets();
    void ReleaseSaved();

    D3D9Renderer* mRenderer = nullptr;
    IDirect3DSurface9* mTarget = nullptr;
    IDirect3DSurface9* mDepth = nullptr;
    IDirect3DSurface9* mSavedTarget = nullptr;
    IDirect3DSurface9* mSavedDepth = nullptr;
    bool mActive = false;
};

}  // namespace Tesmi
