/*
 * Holds the bookkeeping of a picture: its own size, an optional size from the resource list, and
 * its place in a shared atlas texture. The texture functions here are defaults that report
 * failure, and subclasses override them to supply real pixels. GetPixels builds on the overridable
 * ReadPixels and hides from the caller where, and which way round, the picture is stored.
 */
#include "graphics/Image.h"

#include "core/MathHelpers.h"
#include "graphics/widgets/cImageHitMap.h"

#include <vector>

namespace Tesmi {

void Image::Unload() {
    // The buttons' shared maps of this picture no longer hold.
    cImageHitMap::Forget(this);
    mResource = nullptr;
    // Reset leaves the resource size alone, so it is cleared here; otherwise GetWidth and
    // GetHeight would go on reporting the old override.
    mResWidth = mResHeight = -1;
    mReadOriginY = 0;
    Reset();
}

std::shared_ptr<ImageTexture> Image::CreateTexture(int, int) { return nullptr; }

std::shared_ptr<ImageTexture> Image::GetTexture() { return nullptr; }

bool Image::SetTexture(std::shared_ptr<ImageTexture>) { return false; }

bool Image::ReadPixels(int, int, int, int, std::uint32_t*) { return false; }

void Image::SetResourceSize(int width, int height) {
    mResWidth = width;
    mResHeight = height;
}

void Image::Reset() {
    mName.clear();
    mAlphaFileName.clear();
    mStageCount = 0;
    mTileable = false;
    mKind = kImage;
    mMemorySize = 0;
    mWidth = mHeight = 1;
}

void Image::SetAtlasPlacement(int x, int y, bool rotated) {
    mAtlasX = x;
    mAtlasY = y;
    mRotated = rotated;
    mPlaced = true;
}

void Image::ClearAtlasPlacement() {
    mAtlasX = mAtlasY = 0;
    mRotated = mPlaced = false;
}

// Reports the picture's own size, not the resource list's override that GetWidth would return.
bool Image::GetPixelSize(int& width, int& height) {
    if (GetTexture() == nullptr) {
        width = height = 0;
        return false;
    }
    width = mWidth;
    height = mHeight;
    return true;
}

bool Image::GetPixels(std::uint32_t* buffer, std::size_t lengthBytes) {
    const std::size_t count = std::size_t(mWidth) * std::size_t(mHeight);
    if (buffer == nullptr || lengthBytes < count * 4) return false;
    if (!mPlaced) return ReadPixels(0, mReadOriginY, mWidth, mHeight, buffer);
    if (!mRotated) return ReadPixels(mAtlasX, mAtlasY, mWidth, mHeight, buffer);

    // The region holds the picture turned clockwise: turn it back.
    std::vector<std::uint32_t> turned(count);
    // Width and height are swapped because the stored region is turned. For a 3 x 2 picture the
    // region is 2 wide and 3 high: the top-left pixel comes from index 1, the region's top right,
    // and the bottom-right one from index 4, its bottom left.
    if (!ReadPixels(mAtlasX, mAtlasY, mHeight, mWidth, turned.data())) return false;
    for (int i = 0; i < mHeight; ++i)
        for (int j = 0; j < mWidth; ++j)
            buffer[std::size_t(i) * mWidth + j] = turned[std::size_t(j) * mHeight + (mHeight - 1 - i)];
    return true;
}

bool Image::IsResized() const {
    return mResWidth != -1 && mResHeight != -1 && mResWidth != mWidth && mResHeight != mHeight;
}

bool Image::CanRepeat() const {
    return !mPlaced && HasTexture() && IsPowerOfTwo(mWidth) && IsPowerOfTwo(mHeight);
}

}  // namespace Tesmi
