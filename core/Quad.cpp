#include "core/Quad.h"

#include "core/TesmiMatrix3.h"

namespace Tesmi {

Quad::Quad(float x, float y, float width, float height)
    : mCorners{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}} {}

TesmiVector2 Quad::GetCorner(int i) const {
    if (i < 0 || i > 3) return {};
    return mCorners[i];
}

void Quad::RotateCorners() {
    const TesmiVector2 last = mCorners[3];
    for (int i = 3; i > 0; --i) mCorners[i] = mCorners[i - 1];
    mCorners[0] = last;
}

void Quad::RotateAboutCenter(float a) {
    const TesmiMatrix3 rotation = TesmiMatrix3::MakeRotationZ(a);
    const TesmiVector2 centre(0.5f, 0.5f);
    for (TesmiVector2& c : mCorners) c = rotation.TransformPoint(c - centre) + centre;
}

Quad Quad::MapUnitQuad(const Quad& params) const {
    const TesmiVector2 origin = mCorners[0];
    const TesmiVector2 alongU = mCorners[1] - origin;
    const TesmiVector2 alongV = mCorners[3] - origin;
    Quad r;
    for (int i = 0; i < 4; ++i) {
        const TesmiVector2& uv = params.mCorners[i];
        r.mCorners[i] = origin + alongU * uv.x + alongV * uv.y;
    }
    return r;
}

}  // namespace Tesmi
