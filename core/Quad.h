#pragma once
// Four corners of a drawn quad; one made from a rectangle runs top left, top
// right, bottom right, bottom left.
#include "core/TesmiVector2.h"

namespace Tesmi {

struct Quad {
    TesmiVector2 mCorners[4];

    Quad() = default;
    Quad(float x, float y, float width, float height)
        : mCorners{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}} {}
    Quad(const TesmiVector2& c0, const TesmiVector2& c1, const TesmiVector2& c2,
         const TesmiVector2& c3)
        : mCorners{c0, c1, c2, c3} {}

    // Corner i; an index outside 0..3 gives (0, 0).
    TesmiVector2 GetCorner(int i) const;
    // Turns the corner order by one: corner 0 takes corner 3's value and every
    // other corner the previous one's.
    void RotateCorners();
    // Turns each corner by a radians about (0.5, 0.5), the centre of the unit
    // square, with the z rotation of TesmiMatrix3.
    void RotateAboutCenter(float a);
    // A quad whose corner i is c0 + (c1 - c0) u_i + (c3 - c0) v_i, with
    // (u_i, v_i) the corners of params: maps a sub-rectangle of the unit square
    // onto this quad.
    // Inline: every image drawn from part of a picture comes through here.
    Quad MapUnitQuad(const Quad& params) const {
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
};

}  // namespace Tesmi
