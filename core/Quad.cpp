/*
 * Reorders and turns the four corners in place, while GetCorner hands out copies.
 */
#include "core/Quad.h"

#include "core/TesmiMatrix3.h"

namespace Tesmi {

TesmiVector2 Quad::GetCorner(int i) const {
    if (i < 0 || i > 3) return {};
    return mCorners[i];
}

void Quad::RotateCorners() {
    const TesmiVector2 last = mCorners[3];
    // Runs downward so that each corner is read before it is overwritten; corner 3 is saved
    // beforehand.
    for (int i = 3; i > 0; --i) mCorners[i] = mCorners[i - 1];
    mCorners[0] = last;
}

void Quad::RotateAboutCenter(float a) {
    const TesmiMatrix3 rotation = TesmiMatrix3::MakeRotationZ(a);
    const TesmiVector2 centre(0.5f, 0.5f);
    for (TesmiVector2& c : mCorners) c = rotation.TransformPoint(c - centre) + centre;
}

}  // namespace Tesmi
