#pragma once
// A device texture with, before it exists on the device, a buffer of pending
// 0xAARRGGBB pixels. Made on the device at first use; can be a render target.
// Every operation holds the renderer's frame lock.
#include "graphics/ImageLib.h"
#include "graphics/ImageTexture.h"
#include "graphics/Renderer/Renderer/DirectX/D3DFrameBuffer.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tesmi {

class D3DTexture : public ImageTexture {
public:
    D3DTexture() = default;
    ~D3DTexture() override;

    bool IsValid() const override;
    bool Create() override;
    bool SaveToFile(const std::string& fileName) override;

    // Both sides at most the device maximum, and powers of two (or 0) unless allowed.
    static bool CanCreate(int width, int height, bool nonPowerOfTwoAllowed);
    static bool IsSizeSupported(int width, int height);

    // Pending pixels of that size, zeroed.
    bool Allocate(int width, int height);
    // A device texture of that size, zeroed, that keeps no copy of its pixels
    // in memory: what is written into it later goes to the device alone.
    bool AllocateOnDevice(int width, int height);
    // Takes the caller's buffer (width x height pixels) as pending pixels.
    bool AdoptPixels(std::vector<std::uint32_t>& pixels, int width, int height);
    // Takes a picture's files, decoding to width x height pixels, in place of
    // its pending pixels: they are decoded when first needed (made on the
    // device, read or written), so a picture that waits to be drawn holds
    // only its files.
    bool AdoptEncoded(ImageLib::EncodedPicture&& picture, int width, int height);
    bool CopyPixelsIn(const std::uint32_t* pixels, int width, int height, int x, int y,
                      bool rotated, Quad& texCoords);
    // The picture with a one-pixel frame (CopyFramedIntoTexture) at (x, y).
    bool CopyFramedIn(const std::uint32_t* pixels, int width, int height, int x, int y, bool wrap);
    bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out);
    bool MakeRenderTarget(int width, int height);
    bool CreateRenderTargetTexture(int width, int height);
    void ReleaseDeviceObjects();
    void ReleaseAndUnregister();
    void Clear();
    void ReleaseForReset();
    void RestoreAfterReset();
    bool BeginRender() { return mFrameBuffer.Begin(); }
    bool EndRender() { return mFrameBuffer.End(); }

    void SetSelf(const std::shared_ptr<D3DTexture>& self) { mSelf = self; }
    bool HasPendingPixels() const { return !mPending.empty() || mEncoded != nullptr; }
    bool IsRenderTarget() const { return mRenderTarget; }
    IDirect3DTexture9* GetDeviceTexture() const { return mDeviceTexture; }

private:
    bool PrepareForPixels(int width, int height);
    // Decodes kept files into pending pixels (transparent ones should they
    // no longer decode to the size they had).
    void DecodeEncoded();
    // Runs write(bits, pitchBytes, x, y, bitsWidth, bitsHeight) on pixels
    // holding the rectangle at (x, y) to change, where the rectangle lies at
    // (x, y) in bits of bitsWidth x bitsHeight: the pending ones whole, else
    // the device texture's rectangle, locked; false without either or for a
    // rectangle outside the texture. write fills the whole rectangle: what
    // the device held there is not read first.
    template <typename Write>
    bool WritePixels(int x, int y, int width, int height, Write write);
    bool ReadFromDevice(int x, int y, int width, int height, std::uint32_t* out);

    std::vector<std::uint32_t> mPending;
    std::unique_ptr<const ImageLib::EncodedPicture> mEncoded;
    bool mRenderTarget = false;
    bool mRegistered = false;
    IDirect3DTexture9* mDeviceTexture = nullptr;
    IDirect3DSurface9* mReadBack = nullptr;
    std::weak_ptr<D3DTexture> mSelf;
    D3DFrameBuffer mFrameBuffer;
};

}  // namespace Tesmi
