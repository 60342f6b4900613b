#pragma once
// The texture object that images share (an image's own, or an atlas), and the
// pixel copy that places an image in a texture.
#include "core/Quad.h"

#include <cstdint>
#include <string>

namespace Tesmi {

class ImageTexture {
public:
    ImageTexture() = default;
    virtual ~ImageTexture() = default;
    ImageTexture(const ImageTexture&) = delete;
    ImageTexture& operator=(const ImageTexture&) = delete;

    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetMemorySize() const { return mMemorySize; }
    virtual bool IsValid() const = 0;
    virtual bool Create() = 0;
    virtual bool SaveToFile(const std::string& /*fileName*/) { return false; }
    virtual void SetExpectedImageCount(int count) { mExpectedImageCount = count; }
    virtual int GetExpectedImageCount() const { return mExpectedImageCount; }
    virtual int GetLoadedImageCount() const { return mLoadedImageCount; }
    virtual int AddLoadedImage() { return ++mLoadedImageCount; }

protected:
    int mExpectedImageCount = 0;
    int mLoadedImageCount = 0;
    int mWidth = 1;
    int mHeight = 1;
    int mMemorySize = 0;
};

// Copies source pixels (rows contiguous) into a texture's rows at (x, y); with
// rotate, the picture turned a quarter turn clockwise. Sets texCoords to the
// region (corners following the rotation). A region that does not fit leaves
// the texture and texCoords untouched and answers false.
bool CopyIntoTexture(std::uint32_t* destination, int textureWidth, int textureHeight,
                     int pitchBytes, const std::uint32_t* source, int sourceWidth,
                     int sourceHeight, int x, int y, bool rotate, Quad& texCoords);

// Copies source pixels into a texture's rows with a one-pixel frame around
// them, the frame's top-left corner at (x, y): the frame repeats the edge
// pixels beside it, or with wrap those of the opposite edge (as clamped or
// repeated addressing would read past the edge). A framed region that does
// not fit, or an empty source, leaves the texture untouched and answers false.
bool CopyFramedIntoTexture(std::uint32_t* destination, int textureWidth, int textureHeight,
                           int pitchBytes, const std::uint32_t* source, int sourceWidth,
                           int sourceHeight, int x, int y, bool wrap);

}  // namespace Tesmi
