// Textures and surfaces of the stand-in. Managed textures keep their pixels in
// memory (0xAARRGGBB, rows top first) and upload them on the device thread
// when next used; render targets live only in GL, with a framebuffer object.
#include "platform/d3d9/D3D9.h"

#include "platform/d3d9/DeviceShared.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace {

// The last content number given; 0 is none.
std::atomic<std::uint64_t> gLastContent{0};

}  // namespace

// All textures draw from one counter, so no two fills share a number. fetch_add returns the old
// value and the 1 is added again, so the first number given is 1 and 0 stays free for none.
void IDirect3DTexture9::NoteNewContent() {
    mContent.store(gLastContent.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_release);
}

IDirect3DSurface9::IDirect3DSurface9(Kind kind, UINT width, UINT height, D3DFORMAT format,
                                     D3DPOOL pool, IDirect3DTexture9* container)
    : mKind(kind), mContainer(container) {
    mDesc.Format = format;
    mDesc.Type = D3DRTYPE_SURFACE;
    mDesc.Usage = kind == Kind::Depth ? D3DUSAGE_DEPTHSTENCIL : 0;
    mDesc.Pool = pool;
    mDesc.Width = width;
    mDesc.Height = height;
    // Only a system memory surface owns pixels, which is why LockRect and UnlockRect refuse the
    // other kinds.
    if (kind == Kind::SystemMemory) mPixels.assign(std::size_t(width) * height, 0u);
}

// A texture's level 0 is a member of the texture and cannot be freed by itself. Its count is
// therefore the texture's: holding the surface keeps the whole texture alive.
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

// The pitch is always that of the whole surface, also for a part. With a width of 64, a rect
// starting at left 3, top 2 begins at pixel 2 * 64 + 3 = 131, and rows stay 256 bytes apart.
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

// A texture starts in one of four ways: a render target without pixels, held by GL alone, with the
// caller's pixels, or zeroed. Given pixels must number width * height, since uploads read that
// many.
IDirect3DTexture9::IDirect3DTexture9(std::shared_ptr<D3D9Stand::DeviceShared> shared, UINT width,
                                     UINT height, DWORD usage, D3DPOOL pool,
                                     std::vector<std::uint32_t>* pixels, bool inGlOnly)
    : mShared(std::move(shared)),
      mWidth(width),
      mHeight(height),
      mUsage(usage),
      mLevel0(IDirect3DSurface9::Kind::TextureLevel, width, height, D3DFMT_A8R8G8B8, pool, this) {
    NoteNewContent();
    if (IsRenderTarget()) return;
    if (inGlOnly) {
        mHeldByGl = true;
    } else if (pixels != nullptr) {
        // The buffer is taken over without a copy, and the caller's vector is left empty.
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
    // The reference is taken on the texture, and the surface's Release gives it back there.
    AddRef();
    *surface = &mLevel0;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return mLevel0.GetDesc(desc);
}

// There are three outcomes. Pixels in memory are handed out directly; a whole lock of a texture
// held by GL reads everything back first; a partial lock of such a texture gets a buffer of its
// own, which UnlockRect queues for upload.
HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    DWORD flags) {
    // Render targets cannot be locked; their pixels are read through a surface.
    if (level != 0 || locked == nullptr || IsRenderTarget()) return D3DERR_INVALIDCALL;
    if (rect != nullptr && (rect->left < 0 || rect->top < 0 || rect->right > LONG(mWidth) ||
                            rect->bottom > LONG(mHeight) || rect->left > rect->right ||
                            rect->top > rect->bottom))
        return D3DERR_INVALIDCALL;
    // The exchange tests and takes the lock in one step, so a second lock before UnlockRect fails.
    // Failures below this line must clear mLocked again, or the texture could never be locked
    // afterwards.
    if (mLocked.exchange(true)) return D3DERR_INVALIDCALL;
    const bool whole = rect == nullptr || (rect->left == 0 && rect->top == 0 && rect->right == LONG(mWidth) &&
                                           rect->bottom == LONG(mHeight));
    if (!HoldsPixels()) {
        const bool deviceThread = mShared->MayCallGlQuickly();
        if (whole) {
            // The whole texture comes back from GL into memory.
            if (!deviceThread) {
                mLocked = false;
                return D3DERR_INVALIDCALL;
            }
            const RECT all{0, 0, LONG(mWidth), LONG(mHeight)};
            std::vector<std::uint32_t> pixels(std::size_t(mWidth) * mHeight);
            ReadFromGl(all, pixels.data());
            mPixels.swap(pixels);
            // From here the memory copy counts again, until RefreshGlTexture uploads it and may
            // drop it.
            mHeldByGl = false;
        } else {
            // The part alone, as GL has it where GL may be called and the
            // caller does not discard it; else zeroed, for a lock that
            // writes all of it.
            const bool readOnly = (flags & D3DLOCK_READONLY) != 0;
            // A reader needs the real pixels, which only the device thread can fetch, so elsewhere
            // the lock fails. A writer on another thread gets zeros instead.
            if (readOnly && !deviceThread) {
                mLocked = false;
                return D3DERR_INVALIDCALL;
            }
            mLockedPart.rect = *rect;
            mLockedPart.readOnly = readOnly;
            mLockedPart.pixels.assign(std::size_t(rect->right - rect->left) * std::size_t(rect->bottom - rect->top), 0u);
            if (deviceThread && (flags & D3DLOCK_DISCARD) == 0 && !mLockedPart.pixels.empty())
                ReadFromGl(*rect, mLockedPart.pixels.data());
            // The pitch is that of the part, not of the texture. A rect from (8, 4) to (24, 12)
            // gives 16 * 8 = 128 pixels with rows 64 bytes apart.
            locked->Pitch = static_cast<int>((rect->right - rect->left) * 4);
            locked->pBits = mLockedPart.pixels.data();
            return D3D_OK;
        }
    }
    std::uint32_t* bits = mPixels.data();
    if (rect != nullptr) bits += std::size_t(rect->top) * mWidth + std::size_t(rect->left);
    locked->Pitch = static_cast<int>(mWidth * 4);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level != 0 || !mLocked) return D3DERR_INVALIDCALL;
    // Locks of the memory copy leave mLockedPart empty, so its pixels or its width show that a
    // part was locked.
    if (!mLockedPart.pixels.empty() || mLockedPart.rect.right > mLockedPart.rect.left) {
        if (!mLockedPart.readOnly && !mLockedPart.pixels.empty()) {
            // Another thread may unlock a part while the device thread takes the list in
            // SendParts.
            const std::lock_guard<std::mutex> lock(mPartsMutex);
            mParts.push_back(std::move(mLockedPart));
        }
        // A part that has been moved from still has its rect, so it is reset before the next
        // unlock tests it.
        mLockedPart = Part{};
    }
    // The order matters: the part is queued before the texture is marked dirty, and the lock ends
    // last. RefreshGlTexture skips a locked texture, so it cannot take the memory copy for
    // finished before this point.
    mDirty = true;
    NoteNewContent();
    mLocked = false;
    return D3D_OK;
}

void IDirect3DTexture9::SendParts() {
    std::vector<Part> parts;
    {
        // The list is swapped out under the mutex and sent without it, so writers never wait for
        // GL. Parts go in the order of their unlocks, so where two overlap the later one wins.
        const std::lock_guard<std::mutex> lock(mPartsMutex);
        parts.swap(mParts);
    }
    if (parts.empty()) return;
    glBindTexture(GL_TEXTURE_2D, mGlTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (const Part& part : parts)
        glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(part.rect.left), GLint(part.rect.top),
                        GLsizei(part.rect.right - part.rect.left), GLsizei(part.rect.bottom - part.rect.top), GL_BGRA,
                        GL_UNSIGNED_BYTE, part.pixels.data());
}

// Needs the device thread. The texture is attached to a short-lived framebuffer, as glReadPixels
// reads from framebuffers only. A texture not made yet is made first, so a lock before the first
// draw works too.
void IDirect3DTexture9::ReadFromGl(const RECT& rect, std::uint32_t* out) {
    mShared->BeforeGl();
    if (mGlTexture == 0) MakeGlTexture();
    // Parts written but not yet sent are newer than GL's pixels.
    SendParts();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mGlTexture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Rows are kept top first in GL as in memory: GL row y is row y.
    glReadPixels(GLint(rect.left), GLint(rect.top), GLsizei(rect.right - rect.left), GLsizei(rect.bottom - rect.top),
                 GL_BGRA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

void IDirect3DTexture9::MakeGlTexture() {
    const bool fromMemory = !IsRenderTarget() && HoldsPixels();
    glGenTextures(1, &mGlTexture);
    glBindTexture(GL_TEXTURE_2D, mGlTexture);
    // Only level 0 exists; without this limit a mipmapping filter would find the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mWidth), GLsizei(mHeight), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 fromMemory ? mPixels.data() : nullptr);
    if (IsRenderTarget() || fromMemory) return;
    // Zeroed a band of rows at a time, then the parts written so far.
    const UINT band = std::max(1u, std::min(mHeight, (1u << 19) / (mWidth * 4u)));
    const std::vector<std::uint32_t> zeros(std::size_t(mWidth) * band, 0u);
    for (UINT row = 0; row < mHeight; row += band)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(row), GLsizei(mWidth), GLsizei(std::min(band, mHeight - row)),
                        GL_BGRA, GL_UNSIGNED_BYTE, zeros.data());
    SendParts();
}

unsigned IDirect3DTexture9::RefreshGlTexture() {
    // Worked out once at the start, because mGlTexture and mDirty change below and the last step
    // still needs the answer. A locked texture is not refreshed, but it is created if GL has none
    // yet; its unlock then marks it dirty for another upload.
    const bool upload = mGlTexture == 0 || (mDirty && !mLocked && !IsRenderTarget());
    if (upload) mShared->BeforeGl();
    // Marked clean before the parts are taken, so that a part written
    // meanwhile marks it again.
    if (mGlTexture == 0) {
        mDirty = false;
        MakeGlTexture();
    } else if (mDirty && !mLocked && !IsRenderTarget()) {
        mDirty = false;
        glBindTexture(GL_TEXTURE_2D, mGlTexture);
        if (HoldsPixels()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_BGRA,
                            GL_UNSIGNED_BYTE, mPixels.data());
        } else {
            SendParts();
        }
    }
    // A managed texture in GL keeps no copy in memory.
    if (upload && !IsRenderTarget() && mLevel0.Pool() == D3DPOOL_MANAGED && !mLocked && HoldsPixels()) {
        mPixels.clear();
        mPixels.shrink_to_fit();
        mHeldByGl = true;
    }
    return mGlTexture;
}

unsigned IDirect3DTexture9::GlFramebuffer() {
    if (mGlFramebuffer == 0 && IsRenderTarget()) {
        // GlTexture may make GL calls of its own, so it comes before the framebuffer is bound. A
        // texture that is no render target gets 0.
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
