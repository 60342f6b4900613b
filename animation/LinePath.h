#pragma once
// A straight movement at constant velocity for a given length.
#include <boost/serialization/export.hpp>

#include "animation/Path.h"

namespace Tesmi {

class LinePath : public Path {
public:
    LinePath() = default;
    LinePath(float velocityX, float velocityY, float length);
    // Covers the displacement in the given seconds.
    LinePath(float duration, const TesmiVector2& displacement);
    // Moves at `degrees` counter-clockwise from the x axis on the screen.
    static LinePath FromAngle(float degrees, float speed, float length);
    ~LinePath() override;

    // velocity x t, unclamped. A zero-duration line (infinite velocity) gives
    // (0, 0) at t = 0 rather than a NaN.
    TesmiVector2 GetOffset(float t) const override;
    // length / speed; 0 for a line that neither moves nor has length.
    float GetDuration() const override;
    Path* ClonePath() const override { return new LinePath(*this); }

    const TesmiVector2& GetVelocity() const { return mVelocity; }
    float GetLength() const { return mLength; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    TesmiVector2 mVelocity;
    float mLength = 0;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::LinePath, "LinePath")
