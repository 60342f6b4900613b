#pragma once
// A fade value between a lower and an upper clamp, with an optional image it
// draws stretched to a set size, tinted by its colour and faded by the value.
// Clips take their alpha from a fader, and renderables scale theirs by one.
#include <cstdint>

#include <boost/serialization/export.hpp>

#include "core/Color.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Image;

class TFader : public TUpdatable {
public:
    TFader() = default;
    // The drawn size is the image's size.
    explicit TFader(Image* image);
    ~TFader() override;

    // A plain fader with every field copied.
    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    // The colour the owning clip hands down.
    void SetColor(const Color& color) override;

    // Draws at (x, y), turned by `degrees` and scaled by `scale`.
    virtual void DrawAt(Graphics* g, int x, int y, double degrees, float scale);
    // Clamped from above by the maximum, then from below by the minimum;
    // NaN is ignored.
    virtual void SetFade(float fade);
    virtual void SetSize(int width, int height);

    void AddFade(float delta) { SetFade(mFade + delta); }
    float GetFade() const { return mFade; }
    // Clamped to 0..1; the current fade is not re-clamped.
    void SetMaxFade(float fade);
    void SetMinFade(float fade);
    float GetMaxFade() const { return mMaxFade; }
    float GetMinFade() const { return mMinFade; }
    Image* GetImage() const { return mImage; }
    // Keeps the size.
    void SetImage(Image* image) { mImage = image; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    void SetFaderColor(const Color& color);
    const Color& GetDrawColor() const { return mDrawColor; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

protected:
    Image* mImage = nullptr;
    float mFade = 0;
    float mMaxFade = 1;
    float mMinFade = 0;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    Color mColor = Color::White;
    Color mClipColor = Color::White;
    Color mDrawColor = Color::White;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TFader, "Tesmi::TFader")
