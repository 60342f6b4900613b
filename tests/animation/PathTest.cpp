/*
 * Checks that line, circle and Bezier paths turn a time into the right offset, and that their
 * durations and geometry match values worked out by hand. Most expected numbers go through
 * ExpectNear, which compares vectors axis by axis, while MakeBezier supplies a zigzag of control
 * points for the curve tests. The last test writes different path types to an archive through base
 * pointers, reads them back and compares both sides. In these coordinates y grows downwards, so a
 * direction of 90 degrees gives a negative y velocity.
 */
#include <cmath>
#include <memory>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "animation/CirclePath.h"
#include "animation/LinePath.h"
#include "animation/cBezierPath.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"

namespace {

using Tesmi::CirclePath;
using Tesmi::cBezierPath;
using Tesmi::LinePath;
using Tesmi::Path;
using Tesmi::TesmiVector2;

constexpr float kTol = 1e-3f;

void ExpectNear(const TesmiVector2& actual, float x, float y, float tol = kTol)
{
    EXPECT_NEAR(actual.x, x, tol);
    EXPECT_NEAR(actual.y, y, tol);
}

TEST(LinePath, DisplacementAndAngleConstructors)
{
    // The displacement (30, 40) has length 5 * 10 = 50 and is covered in 2, which gives the
    // velocity (15, 20).
    const LinePath line(2.0f, TesmiVector2(30, 40));
    EXPECT_FLOAT_EQ(line.GetLength(), 50);
    ExpectNear(line.GetVelocity(), 15, 20);
    EXPECT_NEAR(line.GetDuration(), 2, 1e-6);
    ExpectNear(line.GetOffset(1), 15, 20);
    // no clamping past the end
    ExpectNear(line.GetOffset(3), 45, 60);

    const LinePath up = LinePath::FromAngle(90, 10, 50);
    ExpectNear(up.GetVelocity(), 0, -10);
    EXPECT_NEAR(up.GetDuration(), 5, 1e-5);
}

TEST(LinePath, DegenerateLinesGiveNoNaN)
{
    // A line without length reports duration 0, although 2 was passed in.
    const LinePath still(2.0f, TesmiVector2(0, 0));
    EXPECT_EQ(still.GetDuration(), 0.0f);
    const LinePath instant(0.0f, TesmiVector2(3, 4));
    EXPECT_EQ(instant.GetDuration(), 0.0f);
    // A velocity of (3, 4) / 0 would be infinite, and infinity times 0 is NaN, so time 0 is the
    // critical one to ask for.
    ExpectNear(instant.GetOffset(0), 0, 0);
}

// One row of the arc table, with the arc starting at (0, 0). The sweep is unsigned and the
// direction shows in the sign of angularSpeed, negative for clockwise. The probe fields name one
// time and the offset expected there.
struct ArcCase {
    const char* name;
    float endX, endY;
    bool clockwise, shortArc;
    float centreX, centreY, startAngle, sweep, angularSpeed;
    float probeT, probeX, probeY;
};

TEST(CirclePath, ArcGeometryTable)
{
    const float third = 2.0943952f;
    // A chord of 100 on radius 100 spans 60 degrees, so the centre lies 86.60254 from the chord
    // and the arc covers either 60 or 300 degrees. Over a duration of 2 the short arc turns
    // 1.0471976 / 2 = 0.5235988 per time unit. Its middle stands 100 - 86.60254 = 13.39746 off the
    // chord.
    const ArcCase cases[] = {
        {"ccw short", 100, 0, false, true, 50, -86.60254f, -third, 1.0471976f, 0.5235988f, 1, 50, 13.39746f},
        {"cw short", 100, 0, true, true, 50, 86.60254f, third, 1.0471976f, -0.5235988f, 1, 50, -13.39746f},
        {"ccw long", 100, 0, false, false, 50, 86.60254f, third, 5.2359877f, 2.6179938f, 1, 50, 186.60254f},
        {"end above, flipped", 0, -100, false, true, -86.60254f, -50, NAN, 1.0471976f, 0.5235988f, 2, 0, -100},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CirclePath arc(2.0f, c.endX, c.endY, 100, c.clockwise, c.shortArc);
        ExpectNear(arc.GetCentre(), c.centreX, c.centreY);
        // NAN in the table marks a start angle that is not checked. Comparing with it would fail
        // for every result.
        if (!std::isnan(c.startAngle)) {
            EXPECT_NEAR(arc.GetStartAngle(), c.startAngle, 1e-5);
        }
        EXPECT_NEAR(arc.GetSweep(), c.sweep, 1e-5);
        EXPECT_NEAR(arc.GetAngularSpeed(), c.angularSpeed, 1e-5);
        EXPECT_NEAR(arc.GetDuration(), 2, 1e-5);
        ExpectNear(arc.GetOffset(c.probeT), c.probeX, c.probeY, 2e-3f);
        ExpectNear(arc.GetOffset(2), c.endX, c.endY, 2e-3f);
    }
    // The flipped case bulges to the right of its vertical chord.
    EXPECT_GT(CirclePath(2.0f, 0, -100, 100, false, true).GetOffset(1).x, 0);
}

TEST(CirclePath, FromAnglesAndAtSpeed)
{
    // Speed 50 on radius 50 turns 1 radian per time unit, so the half turn lasts pi.
    const CirclePath arc = CirclePath::CirclePathFromAngles(50, 0, 180, 50);
    ExpectNear(arc.GetCentre(), 50, 0);
    EXPECT_NEAR(arc.GetStartAngle(), -3.1415927f, 1e-6);
    EXPECT_FLOAT_EQ(arc.GetAngularSpeed(), 1);
    EXPECT_NEAR(arc.GetDuration(), 3.1415927f, 1e-6);
    ExpectNear(arc.GetOffset(3.1415927f / 2), 50, 50);
    ExpectNear(arc.GetOffset(arc.GetDuration()), 100, 0);

    const CirclePath fast = CirclePath::CirclePathAtSpeed(100, 0, 100, 50, true, true);
    // Speed 50 on radius 100 gives 0.5, negative because the arc runs clockwise.
    EXPECT_FLOAT_EQ(fast.GetAngularSpeed(), -0.5f);
    ExpectNear(fast.GetOffset(fast.GetDuration()), 100, 0, 2e-3f);
}

TEST(CirclePath, DegenerateArcsGiveNoNaN)
{
    // Radius below half the chord: raised to a half circle that still ends on the point.
    const CirclePath tight(1.0f, 100, 0, 10, false, true);
    EXPECT_FLOAT_EQ(tight.GetRadius(), 50);
    ExpectNear(tight.GetOffset(1), 100, 0, 2e-3f);
    // End point on the start: no sweep, no movement.
    const CirclePath none(1.0f, 0, 0, 10, false, true);
    EXPECT_EQ(none.GetDuration(), 0.0f);
    ExpectNear(none.GetOffset(0.5f), 0, 0);
    // Zero duration: infinite speed, yet finite offsets.
    const CirclePath instant(0.0f, 100, 0, 100, false, true);
    ExpectNear(instant.GetOffset(0), 0, 0);
}

// Builds points at x = 0, 10, 20 and so on, with y alternating between 0 and 20. The offset (5,
// -5) is added to each position on the curve, which is why the expected values below are written
// as sums with 5 and -5.
cBezierPath MakeBezier(int points, float duration)
{
    cBezierPath path;
    for (int i = 0; i < points; ++i)
        path.AddPoint(TesmiVector2(static_cast<float>(i * 10), static_cast<float>(i % 2 ? 20 : 0)));
    path.mDuration = duration;
    path.mOffset = TesmiVector2(5, -5);
    return path;
}

TEST(cBezierPath, SegmentsAndEnds)
{
    cBezierPath four = MakeBezier(4, 2);
    // The first segment needs four points and each further one needs three more, because
    // neighbours share an end point.
    ASSERT_EQ(four.GetSegmentCount(), 1);
    // (P0 + 3 P1 + 3 P2 + P3) / 8 with P = (0,0) (10,20) (20,0) (30,20).
    ExpectNear(four.GetOffset(1), 5 + 15, -5 + 10);
    ExpectNear(four.GetOffset(-1), 5, -5);
    const TesmiVector2 end = four.GetOffset(2);
    // The x values are evenly spaced, so x grows linearly: 30 * 0.999 + 5 = 34.97, just short of
    // 35.
    EXPECT_EQ(end.x, four.GetOffset(100).x) << "clamped to 0.999";
    EXPECT_LT(end.x, 35);

    cBezierPath seven = MakeBezier(7, 2);
    EXPECT_EQ(seven.GetSegmentCount(), 2);
    // P3 where the segments meet
    ExpectNear(seven.GetOffset(1), 5 + 30, -5 + 20);

    for (int n : {1, 3}) {
        cBezierPath few = MakeBezier(n, 2);
        EXPECT_EQ(few.GetSegmentCount(), 0);
        // no segment, offset field not added
        ExpectNear(few.GetOffset(1), 0, 0);
    }
    // Two points are left over after the first segment, too few for a second.
    EXPECT_EQ(MakeBezier(6, 2).GetSegmentCount(), 1);

    cBezierPath zero = MakeBezier(4, 0);
    // zero duration starts at P0, not NaN
    ExpectNear(zero.GetOffset(0), 5, -5);
}

// Serves only as a callback to attach; the test looks at whether it is set and does not run the
// path.
bool Hold() { return false; }

TEST(Paths, CopiesKeepCallbacksAndSaveThroughBasePointers)
{
    LinePath line(1, 2, 3);
    line.SetOnStart(&Hold);
    // ClonePath returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Path> copy(line.ClonePath());
    EXPECT_FALSE(copy->GetOnStart().empty());

    cBezierPath bezier = MakeBezier(7, 3);
    bezier.SetPathColor(0x80FF0000u);
    std::vector<boost::shared_ptr<Path>> paths{
        boost::make_shared<LinePath>(1, 2, 3),
        boost::make_shared<CirclePath>(2.0f, 100, 0, 100, true, false),
        boost::shared_ptr<Path>(bezier.ClonePath())};
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << paths; });
    std::vector<boost::shared_ptr<Path>> loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    Tesmi::ClearStoredPointers();

    ASSERT_EQ(loaded.size(), 3u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Durations are compared exactly, so saving must not round the floats.
        EXPECT_EQ(loaded[i]->GetDuration(), paths[i]->GetDuration());
        EXPECT_EQ(loaded[i]->GetOffset(0.7f), paths[i]->GetOffset(0.7f));
    }
    // The cast succeeds only if the archive restored the derived type behind the base pointer.
    auto* bez = dynamic_cast<cBezierPath*>(loaded[2].get());
    ASSERT_NE(bez, nullptr);
    EXPECT_EQ(bez->GetPathColor(), 0x80FF0000u);
    EXPECT_EQ(bez->GetPoints().size(), 7u);
}

}  // namespace
