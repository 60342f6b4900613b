/*
 * Keeps a picture's pixels in a Direct3D texture, either one of its own or a place in a page
 * shared with other small pictures. Loading tries the page first and falls back to an own texture,
 * whose pixels or encoded files may wait there until the texture is first asked for. mTexCoords
 * maps the picture to its part of the texture. The page place counts only while mTexture is still
 * the page named by mSharedPage, since the texture can be replaced from outside.
 */
#include "graphics/Renderer/Renderer/DirectX/D3DImage.h"

#include "core/MathHelpers.h"

#include <algorithm>
#include "graphics/ImageLib.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/Renderer/Renderer/DirectX/RendererLockScope.h"

namespace Tesmi {

namespace {

constexpr int kPlaceholderSide = 32;
// Pictures up to this side may share a page; larger ones keep their own texture.
constexpr int kSharedSide = 512;

// 32 x 32 single-pixel checkerboard: red where column + row is even, else blue.
std::vector<std::uint32_t> Placeholder() {
    std::vector<std::uint32_t> pixels(kPlaceholderSide * kPlaceholderSide);
    for (int r = 0; r < kPlaceholderSide; ++r)
        for (int c = 0; c < kPlaceholderSide; ++c)
            pixels[std::size_t(r) * kPlaceholderSide + c] = (c + r) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
    return pixels;
}

}  // namespace

void D3DImage::Unload() {
    Image::Unload();
    mDecoded = false;
    // This compares mTexture with the page, so it has to run before the texture is let go.
    LeaveSharedPage();
    mTexture.reset();
}

// Asking can change the image: a 64 x 64 picture in a shared page moves to a texture of its own
// here, because repeating addressing on the page would run into its neighbours. A 100 x 64 picture
// stays in the page.
bool D3DImage::CanRepeat() const {
    if (mSharedPage != nullptr && mTexture.get() == mSharedPage && IsPowerOfTwo(mWidth) &&
        IsPowerOfTwo(mHeight))
        const_cast<D3DImage*>(this)->MoveToOwnTexture();
    return Image::CanRepeat();
}

void D3DImage::MoveToOwnTexture() {
    RendererLockScope lock;
    std::vector<std::uint32_t> pixels(std::size_t(mWidth) * std::size_t(mHeight));
    // The pixels are read before the page is left, since dropping the last reference would free
    // the page and the only copy with it. If the read fails, the image stays in the page as it
    // was.
    if (!mTexture->ReadPixels(mAtlasX, mAtlasY, mWidth, mHeight, pixels.data())) return;
    LeaveSharedPage();
    if (StorePixels(pixels, mWidth, mHeight)) mTileable = true;
}

void D3DImage::LeaveSharedPage() {
    if (mSharedPage == nullptr) return;
    // The resource manager may have placed the image in an atlas since.
    if (mTexture.get() == mSharedPage) {
        // The placement is cleared only if it is still the one the page gave; one set since then
        // belongs to someone else and is kept.
        if (mPlaced && mAtlasX == mSharedX && mAtlasY == mSharedY && !mRotated) ClearAtlasPlacement();
        mTexture.reset();
    }
    mSharedPage = nullptr;
}

// A picture whose sides are both powers of two is drawn with repeating
// addressing in a texture of its own: its frame repeats the opposite edges,
// and it leaves the page when it is to be drawn repeated (CanRepeat).
bool D3DImage::StoreInSharedPage(const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (!mMayShareTexture || mPlaced || width <= 0 || height <= 0 || width > kSharedSide ||
        height > kSharedSide)
        return false;
    const auto renderer = D3D9Renderer::Current();
    if (renderer == nullptr) return false;
    // A one-pixel frame: filtering at the picture's edges then reads what its
    // own texture's addressing (clamped, or repeated) would give.
    const bool repeats = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    std::shared_ptr<D3DTexture> page;
    int x = 0, y = 0;
    // The place includes the frame, so a 100 x 50 picture asks for 102 x 52. Given the place (10,
    // 20), its own pixels start at (11, 21), and on a page 1024 wide its left coordinate is 11 /
    // 1024. The image's fields change only after both calls succeed, so a failure leaves it ready
    // for StorePixels.
    if (!renderer->PlaceInSharedPage(width + 2, height + 2, page, x, y) ||
        !page->CopyFramedIn(pixels.data(), width, height, x, y, repeats))
        return false;
    mTexture = page;
    mSharedPage = page.get();
    mSharedX = x + 1;
    mSharedY = y + 1;
    SetAtlasPlacement(mSharedX, mSharedY, false);
    const float pageWidth = float(page->GetWidth()), pageHeight = float(page->GetHeight());
    mTexCoords = Quad(float(mSharedX) / pageWidth, float(mSharedY) / pageHeight, float(width) / pageWidth,
                      float(height) / pageHeight);
    return true;
}

std::shared_ptr<D3DTexture> D3DImage::MakeOwnTexture() {
    if (D3D9Renderer::Current() == nullptr) return nullptr;
    mTexture = std::make_shared<D3DTexture>();
    mTexture->SetSelf(mTexture);
    mSharedPage = nullptr;
    return mTexture;
}

IDirect3DTexture9* D3DImage::DeviceTexture() {
    if (mTexture == nullptr) return nullptr;
    // Waiting pixels go to the device at the first request, so a picture that is never drawn does
    // not take up a device texture.
    if (mTexture->HasPendingPixels()) mTexture->Create();
    return mTexture->GetDeviceTexture();
}

std::shared_ptr<ImageTexture> D3DImage::CreateTexture(int width, int height) {
    if (MakeOwnTexture() == nullptr) return nullptr;
    if (!mTexture->Allocate(width, height)) {
        mTexture.reset();
        return nullptr;
    }
    return mTexture;
}

std::shared_ptr<ImageTexture> D3DImage::GetTexture() {
    if (mTexture != nullptr && mTexture->HasPendingPixels()) mTexture->Create();
    return mTexture;
}

bool D3DImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
    // A texture of another kind becomes null in this cast, and the image then loses its texture
    // and its ready state. Setting the texture it already has changes nothing, so a shared place
    // stays in force.
    auto d3dTexture = std::dynamic_pointer_cast<D3DTexture>(texture);
    if (d3dTexture != mTexture) {
        mReady = false;
        mTexture = d3dTexture;
        mSharedPage = nullptr;
    }
    return true;
}

bool D3DImage::Bind(int stage) {
    const auto renderer = D3D9Renderer::Current();
    if (mTexture == nullptr || renderer == nullptr) return false;
    // The following stage is emptied first, so that a texture left there by an earlier two-stage
    // material does not mix into this image. The image's own stage is then made active for the
    // settings below.
    renderer->SetActiveStage(stage + 1);
    renderer->BindImage(nullptr);
    renderer->SetActiveStage(stage);
    renderer->ApplyDefaultMaterial();
    renderer->SetTexCoordIndex(0);
    renderer->SetColorOp(Renderer::kOpModulate);
    renderer->SetAlphaOp(Renderer::kOpModulate);
    renderer->SetMinFilter(Renderer::kFilterLinear);
    renderer->SetMagFilter(Renderer::kFilterLinear);
    renderer->SetBlendFunc(Renderer::kBlendSrcAlpha, Renderer::kBlendInvSrcAlpha);
    return true;
}

void D3DImage::TextureSizeFor(int width, int height, int& textureWidth, int& textureHeight) {
    const auto renderer = D3D9Renderer::Current();
    if (renderer != nullptr && renderer->SupportsNonPow2Textures()) {
        textureWidth = width;
        textureHeight = height;
        return;
    }
    // Without support for free sizes each side grows to a power of two: 100 x 60 becomes 128 x 64,
    // and the picture covers only part of the texture.
    textureWidth = RoundUpToPowerOfTwo(width);
    textureHeight = RoundUpToPowerOfTwo(height);
}

bool D3DImage::LoadFromFiles(const std::string& colourFile, const std::string& alphaFile) {
    int width = 0, height = 0;
    ImageLib::EncodedPicture files;
    // Decoded pixels are copied into a page or dropped for the files, never kept.
    const ImageLib::TransientPixels transient;
    std::vector<std::uint32_t> pixels = ImageLib::LoadImageWithAlpha(
        colourFile, alphaFile.empty() ? nullptr : alphaFile.c_str(), width, height, false, &files);
    const bool decoded = !pixels.empty();
    if (!decoded) {
        // The image is still completed, with a placeholder that shows it is missing.
        pixels = Placeholder();
        width = height = kPlaceholderSide;
    }

    // Decoding is finished before the lock is taken, so only the texture work runs under it.
    RendererLockScope lock;
    LeaveSharedPage();
    // A placeholder skips the shared page and passes no files, since there is nothing to decode it
    // from again; its pixels themselves are kept.
    const bool stored = (decoded && StoreInSharedPage(pixels, width, height)) ||
                        StorePixels(pixels, width, height, decoded ? &files : nullptr);
    // The buffer can be reused here because StorePixels, when given files, adopts those and only
    // reads the pixels. A placeholder's buffer may have been adopted, so it is left alone.
    if (decoded) ImageLib::RecyclePixels(pixels);
    if (!stored) return false;
    mWidth = width;
    mHeight = height;
    // This is worked out after storing because a place in a page rules out tiling.
    // MoveToOwnTexture sets the flag later if the picture leaves the page.
    mTileable = !mPlaced && IsPowerOfTwo(width) && IsPowerOfTwo(height);
    mName = colourFile;
    mAlphaFileName = alphaFile;
    mStageCount = 1;
    mReady = true;
    mDecoded = decoded;
    // For a placeholder this is false although the image is ready to draw, so the result tells
    // whether the files were read, not whether the image can be used.
    return decoded;
}

// Takes over the texture of an image already loaded from the same two files, which saves decoding
// them again. Placeholders are refused through mDecoded. Both images then hold one texture, which
// lives until the last of them lets it go.
bool D3DImage::SharePictureOf(const Image& loaded, const std::string& colourFile, const std::string& alphaFile) {
    const auto* source = dynamic_cast<const D3DImage*>(&loaded);
    if (source == nullptr || source == this) return false;
    RendererLockScope lock;
    if (!source->mReady || !source->mDecoded || source->mTexture == nullptr || source->mName != colourFile ||
        source->mAlphaFileName != alphaFile)
        return false;
    // A place in an atlas belongs to its own record; a shared page's place
    // or a texture of its own holds the decoded picture alone.
    const bool inPage = source->mSharedPage != nullptr && source->mTexture.get() == source->mSharedPage;
    if ((source->mPlaced && !inPage) || mPlaced) return false;
    LeaveSharedPage();
    mTexture = source->mTexture;
    mSharedPage = inPage ? source->mSharedPage : nullptr;
    // The page position is copied along with the placement, because LeaveSharedPage compares the
    // two when this image leaves the page.
    mSharedX = source->mSharedX;
    mSharedY = source->mSharedY;
    if (inPage) SetAtlasPlacement(source->mAtlasX, source->mAtlasY, source->mRotated);
    mTexCoords = source->mTexCoords;
    mWidth = source->mWidth;
    mHeight = source->mHeight;
    mTileable = source->mTileable;
    mName = colourFile;
    mAlphaFileName = alphaFile;
    mStageCount = 1;
    mReady = true;
    mDecoded = true;
    return true;
}

bool D3DImage::StorePixels(std::vector<std::uint32_t>& pixels, int width, int height,
                           ImageLib::EncodedPicture* files) {
    // A placement without a texture has nothing to copy into, so it is dropped and the picture
    // gets a texture of its own. With a texture, the pixels go into the placed area instead.
    if (mPlaced && mTexture == nullptr) ClearAtlasPlacement();
    if (mPlaced) return mTexture->CopyPixelsIn(pixels.data(), width, height, mAtlasX, mAtlasY,
                                               mRotated, mTexCoords);

    // A texture with only pending pixels is reused; one on the device is not.
    if ((mTexture == nullptr || mTexture->IsValid()) && MakeOwnTexture() == nullptr) return false;
    int textureWidth, textureHeight;
    TextureSizeFor(width, height, textureWidth, textureHeight);
    // Only an exact fit can be adopted whole. Otherwise the pixels are copied into the corner of
    // the larger texture, and mTexCoords is passed along to be set to the part they fill.
    if (textureWidth == width && textureHeight == height) {
        // A texture of its own waits for its first use with its files alone.
        if (files != nullptr ? !mTexture->AdoptEncoded(std::move(*files), width, height)
                             : !mTexture->AdoptPixels(pixels, width, height))
            return false;
        mTexCoords = Quad(0, 0, 1, 1);
        return true;
    }
    // Too large for the device: the texture stays empty and the image draws untextured.
    if (mTexture->Allocate(textureWidth, textureHeight))
        mTexture->CopyPixelsIn(pixels.data(), width, height, 0, 0, false, mTexCoords);
    return true;
}

bool D3DImage::CreateRenderTarget(int width, int height, int) {
    Unload();
    const auto renderer = D3D9Renderer::Current();
    if (renderer == nullptr) return false;
    const int max = renderer->GetMaxTextureSize();
    // With a limit of 2048, a width of 300 gets a texture 512 wide and u = 300 / 512, about 0.59.
    // A width of 3000 gets 2048 and u = 1, while mWidth still keeps 3000, so drawing is scaled
    // down into the texture.
    const int textureWidth = width >= max ? max : RoundUpToPowerOfTwo(width);
    const int textureHeight = height >= max ? max : RoundUpToPowerOfTwo(height);
    if (MakeOwnTexture() == nullptr || !mTexture->MakeRenderTarget(textureWidth, textureHeight))
        return false;
    const float u = width > max ? 1.0f : float(width) / float(textureWidth);
    const float v = height > max ? 1.0f : float(height) / float(textureHeight);
    mTexCoords = Quad(0, 0, u, v);
    mName.clear();
    mWidth = width;
    mHeight = height;
    mReady = true;
    return true;
}

bool D3DImage::CreateFromPixels(int width, int height, const std::uint32_t* pixels) {
    if (pixels == nullptr) return false;
    // Unload also clears mDecoded, so SharePictureOf does not take an image made from memory as a
    // source.
    Unload();
    int textureWidth, textureHeight;
    TextureSizeFor(width, height, textureWidth, textureHeight);
    if (CreateTexture(textureWidth, textureHeight) != nullptr)
        mTexture->CopyPixelsIn(pixels, width, height, 0, 0, false, mTexCoords);
    mName.clear();
    mAlphaFileName.clear();
    mStageCount = 1;
    mWidth = width;
    mHeight = height;
    // The image counts as ready even when no texture could be made, so success here does not
    // promise one.
    mReady = true;
    return true;
}

bool D3DImage::ReadPixels(int x, int y, int width, int height, std::uint32_t* out) {
    // The position is passed on as it is, counted from the texture's corner, with no atlas offset
    // added.
    return mTexture != nullptr && mTexture->ReadPixels(x, y, width, height, out);
}

bool D3DImage::BeginRenderTarget() { return mTexture != nullptr && mTexture->BeginRender(); }

bool D3DImage::EndRenderTarget() { return mTexture != nullptr && mTexture->EndRender(); }

}  // namespace Tesmi
