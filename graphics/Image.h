#pragma once
// A picture: a material with a texture of its own, or a region of a shared
// atlas texture, possibly stored turned a quarter turn clockwise.
#include "graphics/ImageTexture.h"
#include "graphics/Material.h"
#include "resources/ResourceManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tesmi {

class Image : public Material {
public:
    Image() = default;

    void Unload() override;
    // Final and inline: every image draw asks for its size.
    int GetWidth() const final { return mResWidth != -1 ? mResWidth : mWidth; }
    int GetHeight() const final { return mResHeight != -1 ? mResHeight : mHeight; }
    float GetWidthF() const final { return static_cast<float>(GetWidth()); }
    float GetHeightF() const final { return static_cast<float>(GetHeight()); }
    const Quad& GetTexCoords() const override { return mTexCoords; }

    virtual std::shared_ptr<ImageTexture> CreateTexture(int width, int height);
    virtual std::shared_ptr<ImageTexture> GetTexture();
    virtual bool SetTexture(std::shared_ptr<ImageTexture> texture);
    virtual bool IsReady() const { return true; }
    virtual bool LoadFromFiles(const std::string& colourFile, const std::string& alphaFile) = 0;
    // Shows the picture another image decoded from exactly these colour and
    // alpha file names (its texture, or its place in a shared page) as a
    // load of them would; false, changing nothing, when that image holds no
    // such picture or this kind of image cannot share one.
    virtual bool SharePictureOf(const Image& /*loaded*/, const std::string& /*colourFile*/,
                                const std::string& /*alphaFile*/) {
        return false;
    }
    virtual bool CreateRenderTarget(int width, int height, int unused) = 0;
    virtual bool CreateFromPixels(int width, int height, const std::uint32_t* pixels) = 0;
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out);
    virtual bool HasTexture() const { return false; }
    // True for an image in a texture of its own (not an atlas entry) whose
    // sides are powers of two, so that repeating addressing works on it.
    virtual bool CanRepeat() const;

    // The resource list's "W" and "H" (-1 when not given) replace the image's
    // own size in GetWidth and GetHeight.
    void SetResourceSize(int width, int height);
    // Clears both names, the stage count and the tileable flag; size 1 x 1.
    void Reset();
    void SetAtlasPlacement(int x, int y, bool rotated);
    void ClearAtlasPlacement();
    bool IsPlaced() const { return mPlaced; }
    bool IsRotated() const { return mRotated; }
    int GetAtlasX() const { return mAtlasX; }
    int GetAtlasY() const { return mAtlasY; }
    // The own size and true when the image has a texture; else 0, 0 and false.
    bool GetPixelSize(int& width, int& height);
    // The image's own width x height pixels, rows from the top; false when the
    // buffer (length in bytes) is too small or the read fails.
    bool GetPixels(std::uint32_t* buffer, std::size_t lengthBytes);
    bool IsResized() const;
    // Whether the next load from files may put a small picture into a texture
    // shared with other small pictures (the resource manager's loads do).
    void SetMayShareTexture(bool may) { mMayShareTexture = may; }

    // The resource record the image was loaded through; null for an image
    // made without one. The resource manager sets it when it loads the image
    // and clears it when the record lets the image go.
    void SetResourceRecord(const ResourceManager::ImageRes* record) { mResource = record; }
    const ResourceManager::ImageRes* GetResourceRecord() const { return mResource; }
    // The record's path, which saved games store in place of the image;
    // empty without a record.
    std::string GetResourcePath() const { return mResource ? mResource->mPath : std::string(); }

protected:
    const ResourceManager::ImageRes* mResource = nullptr;  // not owned
    int mResWidth = -1;
    int mResHeight = -1;
    Quad mTexCoords;
    int mAtlasX = 0;
    int mAtlasY = 0;
    bool mRotated = false;
    bool mPlaced = false;
    int mReadOriginY = 0;
    bool mMayShareTexture = false;
};

}  // namespace Tesmi
