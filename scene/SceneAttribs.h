#pragma once
// The attributes the clip elements of a scene file share, read into one
// record, and how they become a clip's transform and a drawable's pivot.
#include <string>
#include <string_view>

#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"

namespace Tesmi {

class Image;
class TTransform;

struct sSceneNodeAttribs {
    // Common to every clip element.
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;  // degrees
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    int mScreenAlign = 1;   // 0 centre, 1 left, 2 right
    int mScreenVAlign = 1;  // 0 centre, 1 top, 2 bottom
    // The texts are views into the reader's text, which outlives the
    // element's reading; empty when absent.
    std::string_view mId;
    std::string_view mName;
    int mCenterColor = static_cast<int>(0xFF000000u);
    int mColor = static_cast<int>(0xFFFFFFFFu);
    bool mFlipV = false;
    bool mFlipH = false;
    bool mDrawCenter = false;
    bool mVisible = true;
    bool mDrawAbsolute = false;
    bool mAbsoluteSize = false;
    int mLayerMask = -1;
    // The text of the "value" attribute (of the typed value elements), in
    // the reader's text; null when absent or empty.
    const char* mValueText = nullptr;

    // Images.
    int mAlign = 0;   // 0 centre, 1 left, 2 right
    int mVAlign = 0;  // 0 centre, 1 top, 2 bottom
    bool mCell = false;
    bool mRow = false;
    bool mColorGiven = false;
    bool mReversed = false;
    bool mPaused = false;
    bool mFiltering = true;
    bool mUseAlpha = true;
    std::string_view mPath;
    int mStartFrame = 0;
    float mUPan = 0.0f;
    float mVPan = 0.0f;
    bool mAdditive = false;

    // Rectangles and frames.
    float mWidth = 1.0f;
    float mHeight = 1.0f;
    std::string_view mBorderImage;
    std::string_view mCornerImage;

    // Texts.
    std::string_view mText;
    // Left empty by the other readers, which keeps every element cheaper to
    // read; ReadTextAttribs names the default font when none is given.
    std::string_view mFont;
    int mWordWrap = 0;

    // What the screen alignment adds to the translation, from the
    // application's size.
    TesmiVector2 GetScreenOffset() const;
    // What the pivot adds to the translation of a drawable of that size.
    TesmiVector2 GetPivotOffset(const Image* image) const;
    TesmiVector2 GetPivotOffsetForSize(float width, float height) const;
};

// Flips, scale, rotation, translation and screen alignment, added to the
// transform as it stands.
void ApplyNodeTransform(TTransform& transform, const sSceneNodeAttribs& attribs);
// Moves the transform by `offset`, unless that would leave its translation
// as it is to the bit (then nothing is rebuilt or handed on).
void TranslateUnlessUnchanged(TTransform& transform, const TesmiVector2& offset);

}  // namespace Tesmi
