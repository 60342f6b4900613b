// Cutting triangle lists against the clip rectangle.
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tesmi;

namespace {

// One argb value fills both colour fields, so a test can follow the same colour in either byte
// order: blue is the low byte of argb and bits 16 to 23 of abgr.
RenderVertex V(float x, float y, float u = 0, float v = 0, std::uint32_t argb = 0xFF000000u) {
    RenderVertex r;
    r.x = x;
    r.y = y;
    r.u = u;
    r.v = v;
    r.argb = argb;
    r.abgr = RendererCommon::ArgbToAbgr(argb);
    return r;
}

// Two triangles of the quad (x, y, w, h), with u, v running 0..1 over it.
std::vector<RenderVertex> QuadTriangles(float x, float y, float w, float h,
                                        std::uint32_t left = 0xFF000000u,
                                        std::uint32_t right = 0xFF000000u) {
    // The quad is split along the diagonal from top right to bottom left. Both halves run in the
    // same direction: each has a SignedArea of w * h, positive for positive sizes.
    return {V(x, y, 0, 0, left),     V(x + w, y, 1, 0, right), V(x, y + h, 0, 1, left),
            V(x + w, y, 1, 0, right), V(x + w, y + h, 1, 1, right), V(x, y + h, 0, 1, left)};
}

// Cross product of two sides, which is twice the area; callers after the true area halve it. With
// y growing downwards a positive result is clockwise on screen.
float SignedArea(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

class TriangleClip : public ::testing::Test {
protected:
    // The arguments are x, y, width and height, so the edges lie at x = 10 and 110 and at y = 10
    // and 60. The expected numbers in the tests rest on these four lines.
    void SetUp() override { renderer.SetClipRect(10, 10, 100, 50); }

    // Takes a list whose size is a multiple of three, since the clipper is given a triangle count.
    // The result is handed on by reference, so finish reading it before calling Clip again.
    const std::vector<RenderVertex>& Clip(const std::vector<RenderVertex>& in) {
        renderer.ClipTriangles(in.data(), int(in.size() / 3));
        return renderer.ClipResult();
    }

    D3D9Renderer renderer;  // no device: only the clipper is used
};

TEST_F(TriangleClip, InsideIsUnchangedAndOutsideIsDropped) {
    const auto inside = QuadTriangles(20, 20, 30, 30);
    const auto& kept = Clip(inside);
    ASSERT_EQ(kept.size(), inside.size());
    // Exact comparison, index by index: vertices of an inside triangle must come back in the same
    // order without any rounding.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].x, inside[i].x);
        EXPECT_EQ(kept[i].y, inside[i].y);
    }
    EXPECT_TRUE(Clip(QuadTriangles(200, 20, 30, 30)).empty());
}

TEST_F(TriangleClip, SideOnAnEdgeLineIsKeptOnlyWithAnInsideVertexInTheCall) {
    // Two corners on x = 110 (the right edge), two outside, none inside.
    const auto onEdge = QuadTriangles(110, 20, 30, 30);
    EXPECT_TRUE(Clip(onEdge).empty());
    auto withInside = QuadTriangles(20, 20, 10, 10);
    withInside.insert(withInside.end(), onEdge.begin(), onEdge.end());
    // The outcome depends on the whole call, not on each triangle alone. The inside quad accounts
    // for 6 vertices, so a total of 12 means the edge quad, dropped a moment ago, now adds its 6.
    EXPECT_EQ(Clip(withInside).size(), withInside.size());
}

TEST_F(TriangleClip, StraddlingTheLeftEdgeInterpolatesPositionTexCoordsAndColour) {
    // From x = 0 to 20 across the left edge at x = 10: the cut lies halfway.
    const auto& out = Clip(QuadTriangles(0, 20, 20, 20, 0xFF000000u, 0xFF0000FFu));
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.size() % 3, 0u);
    bool sawCut = false;
    // The cut is at (10 - 0) / (20 - 0) = 0.5 of the way, so u is 0.5 and blue is 127.5, stored as
    // 127. Comparing x with 10 exactly picks out the cut vertices.
    for (const RenderVertex& v : out) {
        EXPECT_GE(v.x, 10.0f);
        if (v.x == 10.0f) {
            sawCut = true;
            EXPECT_FLOAT_EQ(v.u, 0.5f);
            EXPECT_EQ(v.argb & 0xFF, 127u) << "halfway between 0 and 255 truncates";
            EXPECT_EQ((v.abgr >> 16) & 0xFF, 127u);
        }
    }
    // Without this flag the loop could pass with no cut vertex ever examined.
    EXPECT_TRUE(sawCut);
}

TEST_F(TriangleClip, VertexWithinToleranceCountsAsOnTheEdgeAndIsNotMoved) {
    // The first vertex is 0.005 outside the left edge. It must keep its x of 9.995 instead of
    // being snapped to 10 or replaced by cut points, so the triangle stays at three vertices.
    const std::vector<RenderVertex> in = {V(9.995f, 20), V(50, 20), V(50, 40)};
    const auto& out = Clip(in);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].x, 9.995f);
}

TEST_F(TriangleClip, CutTrianglesKeepTheirWinding) {
    // A large triangle crossing two corners of the rectangle, both windings.
    for (bool clockwise : {true, false}) {
        // SignedArea is 200 * 200 - 30 * 30 = 39100 in this order and -39100 once the last two
        // vertices are swapped.
        std::vector<RenderVertex> in = {V(0, 0), V(200, 30), V(30, 200)};
        if (!clockwise) std::swap(in[1], in[2]);
        const float sign = SignedArea(in[0], in[1], in[2]) > 0 ? 1.0f : -1.0f;
        const auto& out = Clip(in);
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.size() % 3, 0u);
        for (std::size_t t = 0; t < out.size(); t += 3) {
            const float area = SignedArea(out[t], out[t + 1], out[t + 2]);
            // Cutting may leave triangles of no area, which have no winding to compare.
            if (area != 0.0f) {
                EXPECT_GT(area * sign, 0.0f);
            }
            for (int k = 0; k < 3; ++k) {
                // The bounds allow 0.01 because a vertex within the tolerance is left where it is,
                // slightly outside the rectangle.
                EXPECT_GE(out[t + k].x, 10.0f - 0.01f);
                EXPECT_LE(out[t + k].x, 110.0f + 0.01f);
                EXPECT_GE(out[t + k].y, 10.0f - 0.01f);
                EXPECT_LE(out[t + k].y, 60.0f + 0.01f);
            }
        }
    }
}

TEST_F(TriangleClip, CutQuadsCoverExactlyTheirOverlapWithTheRectangle) {
    // The rectangle is (10, 10) to (110, 60); each quad crosses a different set
    // of its edges, so the passes that cut come in every pattern.
    struct Case {
        const char* edges;
        float x, y, w, h;
    };
    const Case cases[] = {
        {"top", 20, 0, 30, 20},
        {"right", 100, 20, 30, 20},
        {"top and right", 100, 0, 30, 20},
        {"left and bottom", 0, 50, 30, 20},
        {"top, right and bottom", 90, 0, 40, 80},
        {"all four", 0, 0, 200, 100},
    };
    for (const Case& c : cases) {
        const auto& out = Clip(QuadTriangles(c.x, c.y, c.w, c.h));
        ASSERT_EQ(out.size() % 3, 0u) << c.edges;
        float area = 0;
        // Absolute areas are summed, so a gap makes the total too small and an overlap makes it
        // too large.
        for (std::size_t t = 0; t < out.size(); t += 3)
            area += std::fabs(SignedArea(out[t], out[t + 1], out[t + 2])) * 0.5f;
        // Overlap of two intervals: the smaller right end minus the larger left end. For "top,
        // right and bottom" that is 110 - 90 = 20 by 60 - 10 = 50, an area of 1000.
        const float overlapW = std::min(c.x + c.w, 110.0f) - std::max(c.x, 10.0f);
        const float overlapH = std::min(c.y + c.h, 60.0f) - std::max(c.y, 10.0f);
        EXPECT_NEAR(area, overlapW * overlapH, 0.01f) << c.edges;
        for (const RenderVertex& v : out) {
            EXPECT_GE(v.x, 10.0f - 0.01f) << c.edges;
            EXPECT_LE(v.x, 110.0f + 0.01f) << c.edges;
            EXPECT_GE(v.y, 10.0f - 0.01f) << c.edges;
            EXPECT_LE(v.y, 60.0f + 0.01f) << c.edges;
        }
    }
}

TEST_F(TriangleClip, QuadCutByOneEdgeBecomesTwoToFourTriangles) {
    const auto& out = Clip(QuadTriangles(90, 20, 40, 20));  // crosses the right edge
    // One line leaves of each triangle either a triangle or a four-sided piece that needs two,
    // hence 2 to 4 triangles, or 6 to 12 vertices.
    EXPECT_GE(out.size(), 6u);
    EXPECT_LE(out.size(), 12u);
}

}  // namespace
