#pragma once
// A chain of cubic Bezier segments run through in a fixed duration. Points
// 3k..3k+3 form segment k; time is shared evenly among the segments.
#include <cstdint>
#include <vector>

#include <boost/serialization/export.hpp>

#include "animation/Path.h"
#include "core/TesmiVector3.h"
#include "core/cMatrix4x4.h"

namespace Tesmi {

class cBezierPath : public Path {
public:
    cBezierPath() = default;
    ~cBezierPath() override;

    // Appends (p.x, p.y, 0); builds the next segment once its fourth point
    // has arrived. Returns (number of points - 1) / 3.
    std::int32_t AddPoint(const TesmiVector2& p);
    void SetPathColor(std::uint32_t argb) { mColor = argb; }
    std::uint32_t GetPathColor() const { return mColor; }

    // The curve at t / duration, clamped to 0..0.999, plus the offset field;
    // (0, 0) without segments.
    TesmiVector2 GetOffset(float t) const override;
    float GetDuration() const override { return mDuration; }
    Path* ClonePath() const override { return new cBezierPath(*this); }
    TClipContent* Clone() const override { return new cBezierPath(*this); }

    const std::vector<TesmiVector3>& GetPoints() const { return mPoints; }
    const std::vector<cMatrix4x4>& GetSegments() const { return mSegments; }
    std::int32_t GetSegmentCount() const { return mSegmentCount; }

    // Set directly by the code that builds the path.
    float mDuration = 1.0f;
    TesmiVector2 mOffset;

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<TesmiVector3> mPoints;
    std::vector<cMatrix4x4> mSegments;
    std::uint32_t mColor = 0xFFFFFFFFu;
    std::int32_t mSegmentCount = 0;
};

// The cubic Bezier basis: rows (-1, 3, -3, 1), (3, -6, 3, 0), (-3, 3, 0, 0), (1, 0, 0, 0).
extern const cMatrix4x4 gBezierBasis;

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::cBezierPath, "cBezierPath")
