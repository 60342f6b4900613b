#pragma once
// The alpha values of an image, one byte per pixel, for hit tests that only
// accept the opaque parts of a button's picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tesmi {

class Image;

class cImageHitMap {
public:
    // Back to an empty map with threshold 0.
    void Clear();
    // Drops the alpha data.
    void Free();
    void SetThreshold(std::uint8_t threshold) { mThreshold = threshold; }
    // (x, y) in drawn units; true when the alpha there is above the threshold.
    bool HitTest(int x, int y, std::uint8_t threshold) const;
    bool IsOpaqueAt(int x, int y) const { return HitTest(x, y, mThreshold); }
    // Copies one byte every step bytes from rows of rowBytes bytes.
    void BuildFromPixels(const std::uint8_t* source, int step, int rowBytes, float drawnWidth,
                         float drawnHeight, int pixelWidth, int pixelHeight);
    // The alpha of the image's own pixels; an image without pixels leaves the map empty.
    void BuildFromImage(Image* image);

    // The map of the image at the threshold, shared by every caller and never
    // to be changed. A picture loaded from files is read once while it keeps
    // its files, texture, place and size (until its Unload); an image without
    // those (drawn into, made from pixels, not ready) gets a new map each call.
    static std::shared_ptr<cImageHitMap> ForImage(Image* image, std::uint8_t threshold);
    // Drops the image's shared maps (its picture goes or changes).
    static void Forget(const Image* image);
    // How many images have shared maps kept.
    static std::size_t SharedCount();

    std::vector<std::uint8_t> mData;
    float mDrawnHeight = 0;
    float mDrawnWidth = 0;
    int mPixelHeight = 0;
    int mPixelWidth = 0;
    std::uint8_t mThreshold = 0;
};

}  // namespace Tesmi
