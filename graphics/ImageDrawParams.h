#pragma once
// The optional settings of one image draw, and the items of image batches.
#include "core/TRect.h"
#include "core/TesmiMatrix3.h"

#include <cstdint>

namespace Tesmi {

struct ImageDrawParams {
    enum Flags {
        kWidth = 1,
        kHeight = 2,
        kColor = 4,
        kPixelSource = 8,    // source rectangle in pixels of the image
        kTextureSource = 16,  // source rectangle in texture units
        kBlend = 32,
    };
    int mFlags = 0;
    float mWidth = 0;
    float mHeight = 0;
    std::uint32_t mColor = 0xFFFFFFFFu;
    TRect<float> mSource;
    std::uint8_t mBlend = 1;
};

// A quad at (x, y); the source rectangle is in fractions of the image.
struct ImageBatchItem {
    float mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    TRect<float> mSource;
    std::uint32_t mColor = 0xFFFFFFFFu;
};

// A quad of width x height centred on the matrix's origin.
struct ImageMatrixBatchItem {
    TesmiMatrix3 mMatrix;
    float mWidth = 0, mHeight = 0;
    TRect<float> mSource;
    std::uint32_t mColor = 0xFFFFFFFFu;
};

}  // namespace Tesmi
