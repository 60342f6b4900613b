#pragma once
// Darkens the whole game area around bright spots for a while, then fades
// out. Started by hints and tutorial texts, updated and drawn by the game
// screen. This form darkens the area plainly and keeps the spots' places.
#include <cstdint>
#include <vector>

#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Highlighting : public TClipContent {
public:
    struct Spot {
        int x, y, radius;
    };

    static constexpr float kMinFadeTime = 0.01f;
    static constexpr std::uint8_t kDefaultAlpha = 192;

    Highlighting() = default;
    ~Highlighting() override;

    // Not copied.
    TClipContent* Clone() const override { return nullptr; }
    // The darkening at the current alpha while started and not faded out.
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    // Drops the spots and darkens at alpha for `hold` seconds, then fades out.
    void Start(float hold, std::uint8_t alpha, float fade);
    // Adds a bright spot (radius clamped to 32 .. the screen height); its index.
    int AddSpot(int x, int y, int radius);
    void Update(float seconds) override;
    // Starts the fade-out now.
    void Hide();

    bool IsFinished() const { return mFinished; }
    bool IsActive() const { return mStarted && !mFinished; }
    std::uint8_t GetAlpha() const { return mAlpha; }
    const std::vector<Spot>& GetSpots() const { return mSpots; }

private:
    std::vector<Spot> mSpots;
    float mElapsed = 0;
    float mHoldTime = 1.0f;
    float mFadeTime = 0;
    std::uint8_t mAlpha = kDefaultAlpha;
    std::uint8_t mDrawAlpha = kDefaultAlpha;
    bool mFinished = false;
    bool mStarted = false;
};

}  // namespace Tesmi
