/*
 * Builds a curve point by point and samples it by time. AddPoint turns each completed group of
 * four points into a matrix of polynomial coefficients, so GetOffset only picks a segment and
 * evaluates a cubic, without touching the points again. Saving keeps both points and matrices.
 */
#include "animation/cBezierPath.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/vector.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::cBezierPath)

namespace Tesmi {

namespace {

cMatrix4x4 MakeBezierBasis()
{
    static const float rows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    cMatrix4x4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = rows[i][j];
    return m;
}

}  // namespace

const cMatrix4x4 gBezierBasis = MakeBezierBasis();

cBezierPath::~cBezierPath() = default;

std::int32_t cBezierPath::AddPoint(const TesmiVector2& p)
{
    mPoints.emplace_back(p.x, p.y, 0.0f);
    // The point just added keeps size() - 1 from wrapping. Four points give 3 / 3 = 1 segment,
    // five and six still 1, seven give 2.
    const std::int32_t complete = static_cast<std::int32_t>((mPoints.size() - 1) / 3);
    if (complete > mSegmentCount) {
        // Neighbouring segments share a point: segment 1 starts at point 3, the end of segment 0.
        const std::size_t first = static_cast<std::size_t>(mSegmentCount) * 3;
        cMatrix4x4 geometry;
        for (std::size_t row = 0; row < 4; ++row) {
            const TesmiVector3& q = mPoints[first + row];
            geometry.m[row][0] = q.x;
            geometry.m[row][1] = q.y;
            geometry.m[row][2] = q.z;
        }
        // Rows 0 to 3 of the product hold the coefficients of s cubed, s squared, s and 1.
        mSegments.push_back(gBezierBasis.Multiply(geometry));
        mSegmentCount = complete;
    }
    return complete;
}

TesmiVector2 cBezierPath::GetOffset(float t) const
{
    if (mSegments.empty())
        return {};
    float u = t / mDuration;
    // A NaN (zero duration at t = 0) counts as the start.
    if (!(u >= 0.0f))
        u = 0.0f;
    else if (u > 0.999f)
        u = 0.999f;
    // The whole part picks the segment and the fraction is the place within it: two segments at u
    // = 0.75 give w = 1.5, so segment 1 at s = 0.5. The cap at 0.999 keeps the index below the
    // segment count.
    const float w = static_cast<float>(mSegments.size()) * u;
    const int i = static_cast<int>(w);
    const float s = w - static_cast<float>(i);
    const cMatrix4x4& seg = mSegments[static_cast<std::size_t>(i)];
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float x = s3 * seg.m[0][0] + s2 * seg.m[1][0] + s * seg.m[2][0] + seg.m[3][0];
    const float y = s3 * seg.m[0][1] + s2 * seg.m[1][1] + s * seg.m[2][1] + seg.m[3][1];
    return {mOffset.x + x, mOffset.y + y};
}

void cBezierPath::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<Path>(*this);
    // load must read these fields in the same order.
    ar << mPoints << mSegments << mColor << mDuration << mSegmentCount << mOffset;
}

// The segments are read back, not rebuilt; a count that disagrees with them
// is a damaged record.
void cBezierPath::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<Path>(*this);
    ar >> mPoints >> mSegments >> mColor >> mDuration >> mSegmentCount >> mOffset;
    if (mSegmentCount < 0 || static_cast<std::size_t>(mSegmentCount) != mSegments.size())
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

}  // namespace Tesmi
