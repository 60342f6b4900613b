#pragma once
// The general image node: an image cut into a grid of cells played as an
// animation (start frame, play, pause, reverse), a source rectangle of the
// current cell, texture scrolling inside it, its own colour times its clip's
// colour, an optional fader, and its blending, filtering and alpha switches.
#include <cstdint>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/SavedFlag.h"
#include "animation/TFader.h"
#include "core/Color.h"
#include "core/TRect.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Image;

class TImageExRenderable : public TUpdatable {
public:
    TImageExRenderable();
    explicit TImageExRenderable(Image* image);
    // The image of that resource id; none when the id names no image.
    explicit TImageExRenderable(const std::string& resourceId);
    // The fader's image, fading through that fader.
    explicit TImageExRenderable(const boost::shared_ptr<TFader>& fader);
    ~TImageExRenderable() override;

    // A copy of every field; it shares the image and the fader.
    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void SetColor(const Color& clipColor) override;
    // Runs the animation time and the scrolling.
    void Update(float seconds) override;

    // Replaces the image and resets every setting to its default.
    void SetImage(Image* image);
    void SetImageById(const std::string& id);
    Image* GetImage() const { return mImage; }

    // Playing from the start frame; an image of one cell stays stopped.
    void Play(std::int16_t startFrame);
    void PlayFromStart() { Play(0); }
    void Rewind();
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    void Stop() { mPlaying = false; }
    bool IsPlaying() const { return mPlaying; }
    bool IsPaused() const { return mPaused; }
    std::int16_t GetCurrentFrame() const { return mCurrentFrame; }
    void SetCurrentFrame(std::int16_t frame) { mCurrentFrame = frame; }
    float GetAnimTime() const { return mAnimTime; }

    // Negative values become 0.
    void SetSourceRect(float x, float y, float width, float height);
    TRect<float> GetSourceRect() const { return mSourceRect; }
    int GetCellWidth() const;
    int GetCellHeight() const;
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    int GetFrameCount() const { return mFrameCount; }

    void SetImageColor(const Color& color);
    const Color& GetImageColor() const { return mOwnColor; }
    const Color& GetDrawnColor() const { return mDrawnColor; }
    // 1 additive, anything else normal blending.
    void SetBlendMode(int mode);
    void SetUseAlpha(bool useAlpha) { mUseAlpha = useAlpha; }
    bool GetUseAlpha() const { return mUseAlpha; }
    void SetColorized(bool colorized) { mColorized = colorized; }
    void SetReversed(bool reversed) { mReversed = reversed; }
    void SetFiltering(bool filtering) { mFiltering = filtering; }
    bool GetFiltering() const { return mFiltering; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    void SetScrollSpeed(float x, float y);
    float GetScrollOffsetX() const { return mScrollOffsetX; }
    float GetScrollOffsetY() const { return mScrollOffsetY; }
    // Makes a fader of this image on first use.
    boost::shared_ptr<TFader> GetFader();
    void SetFader(const boost::shared_ptr<TFader>& fader) { mFader = fader; }

    // Registered callback: shows or hides the image.
    void mSetVisible(bool visible) { mVisible = visible; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int);

private:
    // The colour the image is drawn in; false when faded out.
    bool ColorToDraw(Color& out) const;
    void AdvanceFrame();
    // Counts draws at an unchanged matrix; true once it has stood still.
    bool TrackSteadiness(const TesmiTransform2D& matrix);
    void DrawCell(Graphics* g, const TesmiTransform2D& matrix, int column, int row) const;

    std::int16_t mCurrentFrame = 0;
    bool mColorized = false;
    bool mPlaying = false;
    bool mVisible = true;
    bool mReversed = false;
    Image* mImage = nullptr;
    TRect<float> mSourceRect;
    float mAnimTime = 0;
    std::int16_t mColumns = 1;
    std::int16_t mRows = 1;
    std::int16_t mCellWidth = 1;
    std::int16_t mCellHeight = 1;
    std::int16_t mStartFrame = 0;
    std::int16_t mFrameCount = 1;
    float mScrollOffsetX = 0;
    float mScrollOffsetY = 0;
    float mScrollSpeedX = 0;
    float mScrollSpeedY = 0;
    bool mPaused = false;
    bool mFiltering = true;
    bool mUseAlpha = true;
    TesmiTransform2D mLastMatrix;
    int mSteadyDraws = kFreshSteadyDraws;
    int mBlendSrc = 4;
    int mBlendDst = 5;
    Color mOwnColor{255, 255, 255, 255};
    Color mClipColor{255, 255, 255, 255};
    Color mDrawnColor{255, 255, 255, 255};
    boost::shared_ptr<TFader> mFader;

    static constexpr int kFreshSteadyDraws = 100000;
};

template <class Archive>
void TImageExRenderable::serialize(Archive& ar, unsigned int)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    ar& make_nvp("mCurrentFrame", mCurrentFrame);
    SerializeFlag(ar, "mColorized", mColorized);
    SerializeFlag(ar, "mPlaying", mPlaying);
    SerializeFlag(ar, "mVisible", mVisible);
    SerializeFlag(ar, "mReversed", mReversed);
    SerializeImageRef(ar, mImage);
    ar& make_nvp("mSourceRect", mSourceRect) & make_nvp("mAnimTime", mAnimTime);
    ar& make_nvp("mColumns", mColumns) & make_nvp("mRows", mRows);
    ar& make_nvp("mCellWidth", mCellWidth) & make_nvp("mCellHeight", mCellHeight);
    ar& make_nvp("mStartFrame", mStartFrame) & make_nvp("mFrameCount", mFrameCount);
    ar& make_nvp("mScrollOffsetX", mScrollOffsetX) & make_nvp("mScrollOffsetY", mScrollOffsetY);
    ar& make_nvp("mScrollSpeedX", mScrollSpeedX) & make_nvp("mScrollSpeedY", mScrollSpeedY);
    SerializeFlag(ar, "mPaused", mPaused);
    SerializeFlag(ar, "mFiltering", mFiltering);
    SerializeFlag(ar, "mUseAlpha", mUseAlpha);
    ar& make_nvp("mOwnColor", mOwnColor) & make_nvp("mClipColor", mClipColor);
    ar& make_nvp("mDrawnColor", mDrawnColor);
    ar& make_nvp("mFader", mFader);
    ar& make_nvp("mBlendSrc", mBlendSrc) & make_nvp("mBlendDst", mBlendDst);
}

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TImageExRenderable, "Tesmi::TImageExRenderable")
