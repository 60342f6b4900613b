#include "graphics/widgets/cImageHitMap.h"

#include "graphics/Image.h"

namespace Tesmi {

void cImageHitMap::Clear() {
    Free();
    mThreshold = 0;
}

void cImageHitMap::Free() {
    mData.clear();
    mData.shrink_to_fit();
    mDrawnWidth = mDrawnHeight = 0;
    mPixelWidth = mPixelHeight = 0;
}

namespace {

// The map cell of a drawn coordinate, or -1 outside [0, cells).
int Cell(int drawn, float drawnSize, int cells) {
    const float cell = static_cast<float>(drawn / drawnSize) * static_cast<float>(cells);
    // Truncation towards zero keeps (-1, 0) in the first cell.
    if (!(cell > -1.0f) || !(cell < static_cast<float>(cells))) return -1;
    return static_cast<int>(cell);
}

}  // namespace

bool cImageHitMap::HitTest(int x, int y, std::uint8_t threshold) const {
    if (mData.empty() || !(mDrawnWidth > 0) || !(mDrawnHeight > 0)) return false;
    const int column = Cell(x, mDrawnWidth, mPixelWidth);
    const int row = Cell(y, mDrawnHeight, mPixelHeight);
    if (column < 0 || row < 0) return false;
    return mData[static_cast<std::size_t>(row) * mPixelWidth + column] > threshold;
}

void cImageHitMap::BuildFromPixels(const std::uint8_t* source, int step, int rowBytes,
                                   float drawnWidth, float drawnHeight, int pixelWidth,
                                   int pixelHeight) {
    Free();
    if (source == nullptr || pixelWidth <= 0 || pixelHeight <= 0) return;
    mData.resize(static_cast<std::size_t>(pixelWidth) * pixelHeight);
    for (int row = 0; row < pixelHeight; ++row) {
        const std::uint8_t* in = source + static_cast<std::size_t>(row) * rowBytes;
        std::uint8_t* out = &mData[static_cast<std::size_t>(row) * pixelWidth];
        for (int column = 0; column < pixelWidth; ++column) out[column] = in[column * step];
    }
    mDrawnWidth = drawnWidth;
    mDrawnHeight = drawnHeight;
    mPixelWidth = pixelWidth;
    mPixelHeight = pixelHeight;
}

void cImageHitMap::BuildFromImage(Image* image) {
    Free();
    int width = 0, height = 0;
    if (image == nullptr || !image->GetPixelSize(width, height) || width <= 0 || height <= 0)
        return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (!image->GetPixels(pixels.data(), pixels.size() * 4)) return;
    // Pixels are 0xAARRGGBB in memory order B, G, R, A: alpha is the fourth byte.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    BuildFromPixels(bytes + 3, 4, width * 4, image->GetWidthF(), image->GetHeightF(), width,
                    height);
}

}  // namespace Tesmi
