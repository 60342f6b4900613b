/*
 * Keeps one alpha byte per image pixel and answers whether a drawn point lies on a pixel above a
 * threshold. Building copies the alpha out of the image's pixels; a hit test scales the drawn
 * point to a cell and compares its byte. ForImage shares finished maps between callers through a
 * table keyed by image and threshold, and reuses an entry only while the picture it was read from
 * is unchanged. One mutex guards that table, while the maps themselves have no lock, which is why
 * shared ones must not be modified.
 */
#include "graphics/widgets/cImageHitMap.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "graphics/Image.h"

namespace Tesmi {

void cImageHitMap::Clear() {
    Free();
    mThreshold = 0;
}

void cImageHitMap::Free() {
    // clear() alone would keep the capacity; shrink_to_fit asks for the memory back. The threshold
    // survives, so a rebuilt map tests as before.
    mData.clear();
    mData.shrink_to_fit();
    mDrawnWidth = mDrawnHeight = 0;
    mPixelWidth = mPixelHeight = 0;
}

namespace {

// The map cell of a drawn coordinate, or -1 outside [0, cells).
int Cell(int drawn, float drawnSize, int cells) {
    // Scales drawn units to pixels: 50 of 100 drawn units over 200 cells gives cell 100. The
    // negated comparisons below also turn away NaN, which would pass plain range checks.
    const float cell = static_cast<float>(drawn / drawnSize) * static_cast<float>(cells);
    // Truncation towards zero keeps (-1, 0) in the first cell.
    if (!(cell > -1.0f) || !(cell < static_cast<float>(cells))) return -1;
    return static_cast<int>(cell);
}

}  // namespace

bool cImageHitMap::HitTest(int x, int y, std::uint8_t threshold) const {
    // The drawn sizes are divisors in Cell, so they must be above zero; an empty map hits nothing.
    if (mData.empty() || !(mDrawnWidth > 0) || !(mDrawnHeight > 0)) return false;
    const int column = Cell(x, mDrawnWidth, mPixelWidth);
    const int row = Cell(y, mDrawnHeight, mPixelHeight);
    if (column < 0 || row < 0) return false;
    // The comparison is strict: threshold 0 accepts any alpha from 1 up, and threshold 255 accepts
    // none.
    return mData[static_cast<std::size_t>(row) * mPixelWidth + column] > threshold;
}

void cImageHitMap::BuildFromPixels(const std::uint8_t* source, int step, int rowBytes,
                                   float drawnWidth, float drawnHeight, int pixelWidth,
                                   int pixelHeight) {
    // Freed before the checks, so bad input leaves an empty map instead of the previous picture.
    Free();
    if (source == nullptr || pixelWidth <= 0 || pixelHeight <= 0) return;
    mData.resize(static_cast<std::size_t>(pixelWidth) * pixelHeight);
    for (int row = 0; row < pixelHeight; ++row) {
        // Widened to size_t before multiplying, so the offset of a large picture does not overflow
        // int.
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
    // Starting at byte 3 with step 4 reads bytes 3, 7, 11 and so on; for a width of 2 the second
    // row begins at byte 8 and its first alpha is byte 11.
    BuildFromPixels(bytes + 3, 4, width * 4, image->GetWidthF(), image->GetHeightF(), width,
                    height);
}

namespace {

// What a shared map was read from: while all of it is unchanged, the image
// shows the same pixels.
struct Picture {
    // Weak, so a kept map does not hold its texture in memory.
    std::weak_ptr<ImageTexture> texture;
    std::string colourFile;
    std::string alphaFile;
    int pixelWidth = 0;
    int pixelHeight = 0;
    float drawnWidth = 0;
    float drawnHeight = 0;
    bool placed = false;
    bool rotated = false;
    int atlasX = 0;
    int atlasY = 0;
};

// The picture the image shows now; false when it is not one read from files
// (a render target or an image made from pixels changes without a load).
bool CurrentPicture(Image& image, Picture* picture) {
    if (!image.IsReady() || image.GetName().empty()) return false;
    const std::shared_ptr<ImageTexture> texture = image.GetTexture();
    if (texture == nullptr || !image.GetPixelSize(picture->pixelWidth, picture->pixelHeight)) return false;
    picture->texture = texture;
    picture->colourFile = image.GetName();
    picture->alphaFile = image.GetAlphaFileName();
    picture->drawnWidth = image.GetWidthF();
    picture->drawnHeight = image.GetHeightF();
    picture->placed = image.IsPlaced();
    picture->rotated = image.IsRotated();
    picture->atlasX = image.GetAtlasX();
    picture->atlasY = image.GetAtlasY();
    return true;
}

bool SameTexture(const std::weak_ptr<ImageTexture>& a, const std::weak_ptr<ImageTexture>& b) {
    // Compares ownership, not addresses: the weak reference keeps the control block alive, so a
    // new texture at a reused address is still told apart. The expired check stops two empty
    // references from counting as equal.
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

bool SamePicture(const Picture& a, const Picture& b) {
    return SameTexture(a.texture, b.texture) && a.colourFile == b.colourFile && a.alphaFile == b.alphaFile &&
           a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight && a.drawnWidth == b.drawnWidth &&
           a.drawnHeight == b.drawnHeight && a.placed == b.placed && a.rotated == b.rotated &&
           a.atlasX == b.atlasX && a.atlasY == b.atlasY;
}

struct SharedMap {
    Picture picture;
    std::shared_ptr<cImageHitMap> map;
};

using SharedKey = std::pair<const Image*, std::uint8_t>;

struct SharedMaps {
    std::mutex mutex;
    std::map<SharedKey, SharedMap> maps;
    // The count after the last sweep of maps whose texture went with an
    // image that was destroyed without an Unload.
    std::size_t swept = 0;
};

SharedMaps& Shared() {
    static SharedMaps* shared = new SharedMaps;  // outlives every image
    return *shared;
}

// A null or unreadable image still gives a valid pointer, to an empty map that hits nothing.
std::shared_ptr<cImageHitMap> BuiltMap(Image* image, std::uint8_t threshold) {
    auto map = std::make_shared<cImageHitMap>();
    map->BuildFromImage(image);
    map->SetThreshold(threshold);
    return map;
}

}  // namespace

std::shared_ptr<cImageHitMap> cImageHitMap::ForImage(Image* image, std::uint8_t threshold) {
    Picture picture;
    if (image == nullptr || !CurrentPicture(*image, &picture)) return BuiltMap(image, threshold);
    SharedMaps& shared = Shared();
    const SharedKey key(image, threshold);
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        const auto found = shared.maps.find(key);
        if (found != shared.maps.end() && SamePicture(found->second.picture, picture)) return found->second.map;
    }
    // Read outside the lock: reading pixels may wait for the device.
    std::shared_ptr<cImageHitMap> map = BuiltMap(image, threshold);
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Two threads may both miss and build the same map. The later one replaces the entry, and the
    // earlier caller's map lives on through its own shared pointer.
    shared.maps[key] = SharedMap{std::move(picture), map};
    // The sweep waits until the table has doubled since the last one, plus 64, so its cost is
    // spread over many insertions: the first comes at 64 entries, and if 50 survive, the next at
    // 164.
    if (shared.maps.size() >= 2 * shared.swept + 64) {
        for (auto it = shared.maps.begin(); it != shared.maps.end();) {
            if (it->second.picture.texture.expired())
                it = shared.maps.erase(it);
            else
                ++it;
        }
        shared.swept = shared.maps.size();
    }
    return map;
}

void cImageHitMap::Forget(const Image* image) {
    SharedMaps& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Keys sort by image first, then threshold, so the range from 0 to 0xFF covers every threshold
    // of this image. The pointer is only compared, never followed.
    shared.maps.erase(shared.maps.lower_bound(SharedKey(image, 0)),
                      shared.maps.upper_bound(SharedKey(image, 0xFF)));
}

std::size_t cImageHitMap::SharedCount() {
    SharedMaps& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Counts entries, so one image kept at two thresholds counts twice, and entries with an
    // expired texture count until a sweep.
    return shared.maps.size();
}

}  // namespace Tesmi
