#pragma once
// An image on the Direct3D 9 renderer: holds its texture (its own, or a shared
// atlas texture) and loads, creates, reads back and binds it.
#include "graphics/Image.h"
#include "graphics/Renderer/Renderer/DirectX/D3DTexture.h"

#include <memory>

namespace Tesmi {

class D3DImage : public Image {
public:
    D3DImage() = default;

    void Unload() override;
    bool Bind(int stage) override;
    std::shared_ptr<ImageTexture> CreateTexture(int width, int height) override;
    std::shared_ptr<ImageTexture> GetTexture() override;
    // The device texture, pending pixels uploaded first; null without one.
    IDirect3DTexture9* DeviceTexture();
    // The device texture when no pixels wait to be uploaded; false otherwise
    // (and without a texture).
    bool ReadyDeviceTexture(IDirect3DTexture9*& texture) const {
        if (mTexture == nullptr || mTexture->HasPendingPixels()) return false;
        texture = mTexture->GetDeviceTexture();
        return true;
    }
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool IsReady() const override { return mReady; }
    bool LoadFromFiles(const std::string& colourFile, const std::string& alphaFile) override;
    bool SharePictureOf(const Image& loaded, const std::string& colourFile, const std::string& alphaFile) override;
    bool CreateRenderTarget(int width, int height, int unused) override;
    bool CreateFromPixels(int width, int height, const std::uint32_t* pixels) override;
    bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out) override;
    bool HasTexture() const override { return mTexture != nullptr; }
    // A picture in a shared page whose sides are powers of two first moves
    // to a texture of its own, as it would have had, to be drawn repeated.
    bool CanRepeat() const override;

    bool BeginRenderTarget();
    bool EndRenderTarget();
    // A new texture of the image's own; null without a renderer.
    std::shared_ptr<D3DTexture> MakeOwnTexture();

private:
    // Puts decoded pixels into the image's texture (steps after decoding);
    // a texture of the picture's own keeps the files it was decoded from in
    // their place, when given.
    bool StorePixels(std::vector<std::uint32_t>& pixels, int width, int height,
                     ImageLib::EncodedPicture* files = nullptr);
    // Puts a small picture loaded from files into a shared page, framed by a
    // copy of its edge pixels; false, changing nothing, when it does not go there.
    bool StoreInSharedPage(const std::vector<std::uint32_t>& pixels, int width, int height);
    // Copies the picture out of its shared page into a texture of its own.
    void MoveToOwnTexture();
    // Lets go of the shared page's place (when the image still holds it).
    void LeaveSharedPage();
    // The texture size for a picture: its own, or powers of two when required.
    static void TextureSizeFor(int width, int height, int& textureWidth, int& textureHeight);

    std::shared_ptr<D3DTexture> mTexture;
    bool mReady = false;
    // The pixels came from files (not a placeholder for ones that did not read).
    bool mDecoded = false;
    // The shared page this image was put in, and where (null when none).
    const D3DTexture* mSharedPage = nullptr;
    int mSharedX = 0, mSharedY = 0;
};

}  // namespace Tesmi
