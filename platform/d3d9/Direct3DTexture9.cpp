// Textures and surfaces of the stand-in. Managed textures keep their pixels in
// memory (0xAARRGGBB, rows top first) and upload them on the device thread
// when next used; render targets live only in GL, with a framebuffer object.
#include "platform/d3d9/D3D9.h"

#include "platform/d3d9/DeviceShared.h"

#include <epoxy/gl.h>

IDirect3DSurface9::IDirect3DSurface9(Kind kind, UINT width, UINT height, D3DFORMAT format,
                                     D3DPOOL pool, IDirect3DTexture9* container)
    : mKind(kind), mContainer(container) {
    mDesc.Format = format;
    mDesc.Type = D3DRTYPE_SURFACE;
    mDesc.Usage = kind == Kind::Depth ? D3DUSAGE_DEPTHSTENCIL : 0;
    mDesc.Pool = pool;
    mDesc.Width = width;
    mDesc.Height = height;
    if (kind == Kind::SystemMemory) mPixels.assign(std::size_t(width) * height, 0u);
}

ULONG IDirect3DSurface9::AddRef() {
    return mContainer != nullptr ? mContainer->AddRef() : D3DUnknown::AddRef();
}

ULONG IDirect3DSurface9::Release() {
    return mContainer != nullptr ? mContainer->Release() : D3DUnknown::Release();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = mDesc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD /*flags*/) {
    if (locked == nullptr || mKind != Kind::SystemMemory) return D3DERR_INVALIDCALL;
    const int pitch = static_cast<int>(mDesc.Width * 4);
    std::uint32_t* bits = mPixels.data();
    if (rect != nullptr) bits += std::size_t(rect->top) * mDesc.Width + std::size_t(rect->left);
    locked->Pitch = pitch;
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
    return mKind == Kind::SystemMemory ? D3D_OK : D3DERR_INVALIDCALL;
}

IDirect3DTexture9::IDirect3DTexture9(std::shared_ptr<D3D9Stand::DeviceShared> shared, UINT width,
                                     UINT height, DWORD usage, D3DPOOL pool,
                                     std::vector<std::uint32_t>* pixels)
    : mShared(std::move(shared)),
      mWidth(width),
      mHeight(height),
      mUsage(usage),
      mLevel0(IDirect3DSurface9::Kind::TextureLevel, width, height, D3DFMT_A8R8G8B8, pool, this) {
    if (IsRenderTarget()) return;
    if (pixels != nullptr) {
        mPixels.swap(*pixels);
        pixels->clear();
        pixels->shrink_to_fit();
    } else {
        mPixels.assign(std::size_t(width) * height, 0u);
    }
}

IDirect3DTexture9::~IDirect3DTexture9() { mShared->Delete(mGlTexture, mGlFramebuffer); }

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (surface == nullptr || level != 0) return D3DERR_INVALIDCALL;
    AddRef();
    *surface = &mLevel0;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return mLevel0.GetDesc(desc);
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    DWORD /*flags*/) {
    // Render targets cannot be locked; their pixels are read through a surface.
    if (level != 0 || locked == nullptr || IsRenderTarget()) return D3DERR_INVALIDCALL;
    if (rect != nullptr && (rect->left < 0 || rect->top < 0 || rect->right > LONG(mWidth) ||
                            rect->bottom > LONG(mHeight) || rect->left > rect->right ||
                            rect->top > rect->bottom))
        return D3DERR_INVALIDCALL;
    if (mLocked.exchange(true)) return D3DERR_INVALIDCALL;
    std::uint32_t* bits = mPixels.data();
    if (rect != nullptr) bits += std::size_t(rect->top) * mWidth + std::size_t(rect->left);
    locked->Pitch = static_cast<int>(mWidth * 4);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level != 0 || !mLocked) return D3DERR_INVALIDCALL;
    mDirty = true;
    mLocked = false;
    return D3D_OK;
}

unsigned IDirect3DTexture9::RefreshGlTexture() {
    const bool upload = mGlTexture == 0 || (mDirty && !mLocked && !IsRenderTarget());
    if (upload) mShared->BeforeGl();
    if (mGlTexture == 0) {
        glGenTextures(1, &mGlTexture);
        glBindTexture(GL_TEXTURE_2D, mGlTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mWidth), GLsizei(mHeight), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, IsRenderTarget() ? nullptr : mPixels.data());
        mDirty = false;
    } else if (mDirty && !mLocked && !IsRenderTarget()) {
        glBindTexture(GL_TEXTURE_2D, mGlTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_BGRA,
                        GL_UNSIGNED_BYTE, mPixels.data());
        mDirty = false;
    }
    return mGlTexture;
}

unsigned IDirect3DTexture9::GlFramebuffer() {
    if (mGlFramebuffer == 0 && IsRenderTarget()) {
        const GLuint texture = GlTexture();
        mShared->BeforeGl();
        glGenFramebuffers(1, &mGlFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mGlFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // A new target starts transparent black.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return mGlFramebuffer;
}
