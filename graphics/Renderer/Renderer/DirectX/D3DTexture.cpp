/*
 * Carries a picture from its encoded files, through pixels waiting in memory, to a Direct3D 9
 * texture, and reads it back from whichever of these holds it. The Adopt and Allocate methods fill
 * a stage, DecodeEncoded turns files into mPending, and Create uploads mPending and empties it.
 * Writes and reads go to mPending while it has pixels and to the device afterwards. Render targets
 * skip the waiting stage: MakeRenderTarget makes them on the device and registers them with the
 * renderer, and the two reset methods drop and remake their device objects.
 */
#include "graphics/Renderer/Renderer/DirectX/D3DTexture.h"

#include "core/BmpWriter.h"
#include "core/MathHelpers.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/Renderer/Renderer/DirectX/RendererLockScope.h"

#include <cstring>

namespace Tesmi {

namespace {

const char* const kSource = "Renderer/Renderer/DirectX/D3DImage";
// A macro, so that __LINE__ is the line of the call being checked.
#define CHECK(call) D3D9Renderer::CheckResult((call), kSource, __LINE__)

// Null without a renderer, so each caller tests the result before using it.
IDirect3DDevice9* CurrentDevice() {
    const auto renderer = D3D9Renderer::Current();
    return renderer != nullptr ? renderer->GetDevice() : nullptr;
}

// Copies a rectangle of rows (pitch in bytes) into packed rows of width pixels.
void CopyRows(const void* bits, int pitch, int x, int y, int width, int height,
              std::uint32_t* out) {
    for (int row = 0; row < height; ++row) {
        // The row offset is counted in bytes, as a pitch can be wider than the pixels in a row,
        // and x in pixels after the cast. With pitch 1040, x 2 and y 3 the first row starts at
        // byte 3 * 1040 + 2 * 4 = 3128.
        const auto* src = reinterpret_cast<const std::uint32_t*>(
                              static_cast<const std::uint8_t*>(bits) + std::ptrdiff_t(y + row) * pitch) +
                          x;
        std::memcpy(out + std::size_t(row) * width, src, std::size_t(width) * 4);
    }
}

}  // namespace

D3DTexture::~D3DTexture() {
    Clear();
    mFrameBuffer.Release();
}

// False while pixels wait, even if a device texture exists, because that texture does not show
// them yet.
bool D3DTexture::IsValid() const { return mDeviceTexture != nullptr && !HasPendingPixels(); }

// IsSizeSupported passes what the renderer supports, but MakeRenderTarget passes false, so a
// render target needs power-of-two sides on every device: 640x480 is refused, 512x256 passes if
// the maximum allows it.
bool D3DTexture::CanCreate(int width, int height, bool nonPowerOfTwoAllowed) {
    const auto renderer = D3D9Renderer::Current();
    if (renderer == nullptr || width < 0 || height < 0) return false;
    const int max = renderer->GetMaxTextureSize();
    if (width > max || height > max) return false;
    // A side of 0 passes the power-of-two rule here.
    const auto sideAllowed = [](int side) { return side == 0 || IsPowerOfTwo(side); };
    return nonPowerOfTwoAllowed || (sideAllowed(width) && sideAllowed(height));
}

bool D3DTexture::IsSizeSupported(int width, int height) {
    const auto renderer = D3D9Renderer::Current();
    return renderer != nullptr && CanCreate(width, height, renderer->SupportsNonPow2Textures());
}

// Common first step of the methods that take new contents. A refused size returns before anything
// changes, so the old picture stays.
bool D3DTexture::PrepareForPixels(int width, int height) {
    if (!IsSizeSupported(width, height)) return false;
    // Emptied before the IsValid test, which is false while pixels wait: a device texture would
    // otherwise escape the Clear below.
    mPending.clear();
    mEncoded.reset();
    if (IsValid()) Clear();
    // Set after Clear, which puts the size back to 1x1.
    mWidth = width;
    mHeight = height;
    return true;
}

// A side of 0 leaves mPending empty, so HasPendingPixels stays false and Create finds nothing to
// upload.
bool D3DTexture::Allocate(int width, int height) {
    RendererLockScope lock;
    if (!PrepareForPixels(width, height)) return false;
    mPending.assign(std::size_t(width) * std::size_t(height), 0u);
    return true;
}

bool D3DTexture::AllocateOnDevice(int width, int height) {
    RendererLockScope lock;
    if (!PrepareForPixels(width, height)) return false;
    IDirect3DDevice9* device = CurrentDevice();
    if (device == nullptr || !CHECK(device->CreateManagedTextureInGl(UINT(width), UINT(height), &mDeviceTexture))) {
        // Other methods take a non-null pointer for a texture they may use and must release.
        mDeviceTexture = nullptr;
        return false;
    }
    return true;
}

// Both tests come before any change, so on false the caller still has its buffer and the texture
// its old contents.
bool D3DTexture::AdoptPixels(std::vector<std::uint32_t>& pixels, int width, int height) {
    RendererLockScope lock;
    if (pixels.size() != std::size_t(width) * std::size_t(height)) return false;
    if (!PrepareForPixels(width, height)) return false;
    mPending.swap(pixels);
    // After the swap the caller's vector has the old mPending storage, which may still have
    // capacity; this frees it.
    pixels.clear();
    pixels.shrink_to_fit();
    return true;
}

bool D3DTexture::AdoptEncoded(ImageLib::EncodedPicture&& picture, int width, int height) {
    RendererLockScope lock;
    if (width <= 0 || height <= 0 || !PrepareForPixels(width, height)) return false;
    // PrepareForPixels emptied the vector but kept its capacity, which is given back here.
    mPending.clear();
    mPending.shrink_to_fit();
    mEncoded = std::make_unique<const ImageLib::EncodedPicture>(std::move(picture));
    return true;
}

// Runs at most once for each set of files, as they are dropped after decoding. Methods that look
// at mPending call it first, under the lock.
void D3DTexture::DecodeEncoded() {
    if (mEncoded == nullptr) return;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels = ImageLib::DecodeKept(*mEncoded, width, height);
    mEncoded.reset();
    // Later copies index mPending by mWidth and mHeight, so its length must match them. Files kept
    // as 64x64 that decode to 64x32 are replaced by 4096 zero pixels.
    if (width != mWidth || height != mHeight || pixels.size() != std::size_t(mWidth) * std::size_t(mHeight))
        pixels.assign(std::size_t(mWidth) * std::size_t(mHeight), 0u);
    mPending.swap(pixels);
}

// With nothing waiting, the result just tells whether a device texture exists, so repeated calls
// are cheap. When an upload fails mPending is kept, and a later call can try again.
bool D3DTexture::Create() {
    RendererLockScope lock;
    DecodeEncoded();
    if (mPending.empty()) return mDeviceTexture != nullptr;
    IDirect3DDevice9* device = CurrentDevice();
    if (device == nullptr) return false;
    if (mDeviceTexture == nullptr) {
        // The device texture takes the pending pixels as they are.
        if (!CHECK(device->CreateManagedTextureFrom(UINT(mWidth), UINT(mHeight), mPending,
                                                    &mDeviceTexture))) {
            mDeviceTexture = nullptr;
            ReleaseAndUnregister();
            return false;
        }
        mPending.clear();
        mPending.shrink_to_fit();
        return true;
    }
    D3DLOCKED_RECT locked{};
    if (!CHECK(mDeviceTexture->LockRect(0, &locked, nullptr, 0))) {
        ReleaseAndUnregister();
        return false;
    }
    // Copied row by row because the locked pitch may be wider than mWidth * 4 bytes.
    for (int row = 0; row < mHeight; ++row)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + std::ptrdiff_t(row) * locked.Pitch,
                    mPending.data() + std::size_t(row) * mWidth, std::size_t(mWidth) * 4);
    mDeviceTexture->UnlockRect(0);
    mPending.clear();
    mPending.shrink_to_fit();
    return true;
}

// Gives write one of two views. For a 10x4 rectangle at (20, 30) in a 64x64 texture, waiting
// pixels are passed whole, with pitch 256, position (20, 30) and size 64x64, and the range is left
// for write to check. On the device only the rectangle is locked, so write gets position (0, 0)
// and size 10x4.
template <typename Write>
bool D3DTexture::WritePixels(int x, int y, int width, int height, Write write) {
    RendererLockScope lock;
    DecodeEncoded();
    if (!mPending.empty()) return write(mPending.data(), mWidth * 4, x, y, mWidth, mHeight);
    // A render target texture in the default pool cannot be locked.
    if (mDeviceTexture == nullptr || mRenderTarget) return false;
    // Added in 64 bits, since x + width could overflow an int and pass the test.
    if (x < 0 || y < 0 || width < 0 || height < 0 || std::int64_t(x) + width > mWidth ||
        std::int64_t(y) + height > mHeight)
        return false;
    // Only the rectangle written is locked: the device keeps no copy of the
    // rest once the texture is on it. Every writer fills the whole
    // rectangle, so what the device held there is not read.
    const RECT rect{LONG(x), LONG(y), LONG(x + width), LONG(y + height)};
    D3DLOCKED_RECT locked{};
    if (!CHECK(mDeviceTexture->LockRect(0, &locked, &rect, D3DLOCK_NOSYSLOCK | D3DLOCK_DISCARD))) return false;
    const bool ok = write(static_cast<std::uint32_t*>(locked.pBits), locked.Pitch, 0, 0, width, height);
    mDeviceTexture->UnlockRect(0);
    return ok;
}

// A rotated picture takes a region with its sides swapped: 100x40 pixels fill 40x100. The source
// size passed to the copy stays unswapped. texCoords is written only on success.
bool D3DTexture::CopyPixelsIn(const std::uint32_t* pixels, int width, int height, int x, int y,
                              bool rotated, Quad& texCoords) {
    const int regionWidth = rotated ? height : width, regionHeight = rotated ? width : height;
    Quad region;
    if (!WritePixels(x, y, regionWidth, regionHeight,
                     [&](std::uint32_t* bits, int pitch, int atX, int atY, int bitsWidth, int bitsHeight) {
                         return CopyIntoTexture(bits, bitsWidth, bitsHeight, pitch, pixels, width, height, atX,
                                                atY, rotated, region);
                     }))
        return false;
    // Where the region lies in the whole texture.
    const float tw = float(mWidth), th = float(mHeight);
    // The copy's own region is relative to the bits it was given, which may be just the locked
    // rectangle, so it is not used. A 64x32 region at (128, 0) in a 256x256 texture gives 0.5, 0,
    // 0.25, 0.125.
    texCoords = Quad(x / tw, y / th, regionWidth / tw, regionHeight / th);
    if (rotated)
        for (int i = 0; i < 3; ++i) texCoords.RotateCorners();
    return true;
}

bool D3DTexture::CopyFramedIn(const std::uint32_t* pixels, int width, int height, int x, int y,
                              bool wrap) {
    // An empty picture has no edge pixels to frame, yet would still ask for a 2x2 region.
    if (width <= 0 || height <= 0) return false;
    return WritePixels(x, y, width + 2, height + 2,
                       [&](std::uint32_t* bits, int pitch, int atX, int atY, int bitsWidth, int bitsHeight) {
                           return CopyFramedIntoTexture(bits, bitsWidth, bitsHeight, pitch, pixels, width, height,
                                                        atX, atY, wrap);
                       });
}

bool D3DTexture::ReadPixels(int x, int y, int width, int height, std::uint32_t* out) {
    if (out == nullptr || x < 0 || y < 0 || width < 0 || height < 0 ||
        std::int64_t(x) + width > mWidth || std::int64_t(y) + height > mHeight)
        return false;
    RendererLockScope lock;
    DecodeEncoded();
    // Here this means that pixels wait in memory, or that there are none at all.
    if (!IsValid()) {
        if (mPending.empty()) return false;
        CopyRows(mPending.data(), mWidth * 4, x, y, width, height, out);
        return true;
    }
    return ReadFromDevice(x, y, width, height, out);
}

bool D3DTexture::ReadFromDevice(int x, int y, int width, int height, std::uint32_t* out) {
    D3DLOCKED_RECT locked{};
    if (!mRenderTarget) {
        // Nothing to copy, so no empty rectangle is locked.
        if (width == 0 || height == 0) return true;
        // The rectangle alone, read-only: the device may hold the pixels in GL only.
        const RECT rect{LONG(x), LONG(y), LONG(x + width), LONG(y + height)};
        if (!CHECK(mDeviceTexture->LockRect(0, &locked, &rect, D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY)))
            return false;
        // The lock points at the rectangle's own corner, hence (0, 0) and not (x, y).
        CopyRows(locked.pBits, locked.Pitch, 0, 0, width, height, out);
        mDeviceTexture->UnlockRect(0);
        return true;
    }
    IDirect3DDevice9* device = CurrentDevice();
    if (device == nullptr || mFrameBuffer.mTarget == nullptr) return false;
    // Made at the first read and kept until ReleaseDeviceObjects. It has the whole texture's size
    // and format because GetRenderTargetData needs both to match the target.
    if (mReadBack == nullptr &&
        !CHECK(device->CreateOffscreenPlainSurface(UINT(mWidth), UINT(mHeight), D3DFMT_A8R8G8B8,
                                                   D3DPOOL_SYSTEMMEM, &mReadBack, nullptr))) {
        mReadBack = nullptr;
        return false;
    }
    if (!CHECK(device->GetRenderTargetData(mFrameBuffer.mTarget, mReadBack)) ||
        !CHECK(mReadBack->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK)))
        return false;
    // The whole surface is locked here, so x and y do apply.
    CopyRows(locked.pBits, locked.Pitch, x, y, width, height, out);
    mReadBack->UnlockRect();
    return true;
}

bool D3DTexture::SaveToFile(const std::string& fileName) {
    if (mWidth <= 0 || mHeight <= 0) return false;
    std::vector<std::uint32_t> pixels(std::size_t(mWidth) * mHeight);
    const bool ok = ReadPixels(0, 0, mWidth, mHeight, pixels.data());
    if (ok) WriteBmp24(pixels.data(), mWidth, mHeight, mWidth * 4, fileName, false);
    return ok;
}

// Needs SetSelf first, as the renderer is given a shared pointer. The old contents go before the
// size is tested, so a refused size leaves an empty 1x1 texture.
bool D3DTexture::MakeRenderTarget(int width, int height) {
    RendererLockScope lock;
    const std::shared_ptr<D3DTexture> self = mSelf.lock();
    if (self == nullptr) return false;
    Clear();
    if (!CanCreate(width, height, false)) return false;
    if (!CreateRenderTargetTexture(width, height)) {
        Clear();
        return false;
    }
    D3D9Renderer::Current()->RegisterTexture(self);
    mWidth = width;
    mHeight = height;
    mRenderTarget = mRegistered = true;
    // Four bytes a pixel: 512x256 counts as 524288.
    mMemorySize = width * height * 4;
    return true;
}

// Leaves size and flags alone, so MakeRenderTarget and RestoreAfterReset can share it. On failure
// neither texture nor frame buffer remains.
bool D3DTexture::CreateRenderTargetTexture(int width, int height) {
    ReleaseDeviceObjects();
    IDirect3DDevice9* device = CurrentDevice();
    if (device == nullptr ||
        !CHECK(device->CreateTexture(UINT(width), UINT(height), 1, D3DUSAGE_RENDERTARGET,
                                     D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mDeviceTexture, nullptr))) {
        mDeviceTexture = nullptr;
        return false;
    }
    if (!mFrameBuffer.Init(mDeviceTexture)) {
        ReleaseDeviceObjects();
        return false;
    }
    return true;
}

// Keeps mPending, the size and the flags, from which the objects can be made again. The pointers
// become null, so calling it twice releases nothing twice.
void D3DTexture::ReleaseDeviceObjects() {
    RendererLockScope lock;
    mFrameBuffer.Release();
    if (mReadBack != nullptr) mReadBack->Release();
    mReadBack = nullptr;
    if (mDeviceTexture != nullptr) mDeviceTexture->Release();
    mDeviceTexture = nullptr;
}

void D3DTexture::ReleaseAndUnregister() {
    ReleaseDeviceObjects();
    if (!mRegistered) return;
    if (const auto renderer = D3D9Renderer::Current()) renderer->UnregisterTexture(this);
}

// mRegistered is reset last because ReleaseAndUnregister reads it to decide whether the renderer
// must be told.
void D3DTexture::Clear() {
    RendererLockScope lock;
    ReleaseAndUnregister();
    mPending.clear();
    mPending.shrink_to_fit();
    mEncoded.reset();
    mMemorySize = 0;
    mWidth = mHeight = 1;
    mRenderTarget = mRegistered = false;
}

// Direct3D 9 cannot reset a device while default-pool resources exist; managed textures may stay.
void D3DTexture::ReleaseForReset() {
    if (mRenderTarget) ReleaseDeviceObjects();
}

// Brings back the render target but not what was drawn in it, which has to be drawn again.
void D3DTexture::RestoreAfterReset() {
    if (mRegistered) CreateRenderTargetTexture(mWidth, mHeight);
}

}  // namespace Tesmi
