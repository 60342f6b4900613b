#pragma once
// Darkens the whole game area except soft circular spots for a while, then
// fades out. Started by hints and tutorial texts, updated and drawn by the
// game screen. The spots are rendered once per added spot into a mask at one
// eighth of the game area, whose alpha comes from the spot image's first
// colour channel; the overlay draws that mask stretched over the area.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "scenegraph/TClipContent.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

class Image;

class Highlighting : public TClipContent {
public:
    // A spot as placed: centre and radius in game pixels.
    struct Spot {
        int x, y, radius;
    };

    static constexpr float kMinFadeTime = 0.01f;
    static constexpr std::uint8_t kDefaultAlpha = 192;
    static constexpr int kMinSpotRadius = 32;
    static constexpr int kMaskDivisor = 8;

    // The spot picture ("IMAGE_HIGHTLIGHT"), set by the application when its
    // content is loaded. Without one (or one of width 0) a highlight does nothing.
    static void SetSpotImage(Image* image) { sSpotImage = image; }
    static Image* GetSpotImage() { return sSpotImage; }

    Highlighting() = default;
    ~Highlighting() override;

    // Not copied.
    TClipContent* Clone() const override { return nullptr; }
    // The mask stretched over the game area, black at the current alpha.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    // Drops the spots and darkens at alpha for `hold` seconds, then fades out
    // over `fade` seconds (at least 0.01).
    void Start(float hold, std::uint8_t alpha, float fade);
    // Adds a spot (radius clamped to 32 .. the application width) and renders
    // the mask again; its index, or -1 without a spot image.
    int AddSpot(int x, int y, int radius);
    void Update(float seconds) override;
    // Starts the fade-out now, unless finished.
    void Hide();

    bool IsFinished() const { return mFinished; }
    bool IsActive() const { return HasSpotImage() && !mFinished && mStarted; }
    std::uint8_t GetAlpha() const { return mAlpha; }
    std::uint8_t GetDrawAlpha() const { return mDrawAlpha; }
    float GetFadeTime() const { return mFadeTime; }
    std::vector<Spot> GetSpots() const;
    const std::shared_ptr<Image>& GetMask() const { return mMaskImage; }

private:
    static bool HasSpotImage();
    void RenderMask();

    static Image* sSpotImage;

    std::vector<boost::shared_ptr<TTransform>> mSpots;
    float mElapsed = 0;
    float mHoldTime = 1.0f;
    float mFadeTime = 0;
    std::uint8_t mAlpha = kDefaultAlpha;
    std::uint8_t mDrawAlpha = kDefaultAlpha;
    bool mFinished = false;
    std::shared_ptr<Image> mMaskImage;
    std::shared_ptr<Image> mMaskTarget;
    bool mStarted = false;
};

}  // namespace Tesmi
