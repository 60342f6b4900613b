#pragma once
// The drawing state of a Graphics, copied as a whole.
#include "core/Color.h"
#include "core/TRect.h"

#include <cstdint>

namespace Tesmi {

class Font;

struct GraphicsState {
    float mTransX = 0;
    float mTransY = 0;
    TRect<float> mClipRect;  // absolute; Graphics starts it at the application area
    Color mColor;
    Font* mFont = nullptr;   // not owned
    int mBlendSrc = 4;       // renderer blend-factor codes
    int mBlendDst = 5;
    bool mTintImages = false;
    bool mLinearFilter = true;
    std::uint8_t mExtraFlag = 0;
    bool mAlphaBlend = true;
    int mAddressMode = 1;    // clamp
};

}  // namespace Tesmi
