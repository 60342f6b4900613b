// The software clipper of RendererCommon: four passes (top, right, bottom,
// left) that cut a triangle list against the clip rectangle, interpolating
// position, texture coordinates and both colour words on the cut edges.
#include "graphics/RendererCommon.h"

#include <cmath>

namespace Tesmi {

namespace {

// ClipPass sorts vertices into these classes by signed distance from an edge. Those in the narrow
// kOnEdge band stay where they are and cause no cut, which avoids slivers: with a top edge at y =
// 10, a vertex at 9.995 is on the edge and one at 9.9 is outside.
enum VertexClass : std::uint8_t { kOutside = 0, kOnEdge = 1, kInside = 2 };
constexpr float kTolerance = 0.01f;

float Cross(const TesmiVector2& u, const TesmiVector2& v) { return u.x * v.y - v.x * u.y; }

// Each byte is blended on its own, so the same code serves both channel orders. The fraction t
// must lie within 0..1; halfway between 0 and 255 gives 127.
std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        // Truncated toward zero, not rounded.
        out |= (std::uint32_t(int(ca + (cb - ca) * t)) & 0xFFu) << shift;
    }
    return out;
}

RenderVertex LerpVertex(const RenderVertex& a, const RenderVertex& b, float t) {
    RenderVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    // Depth is not interpolated: a vertex made by a cut has z = 0.
    v.z = 0;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.argb = LerpColor(a.argb, b.argb, t);
    v.abgr = LerpColor(a.abgr, b.abgr, t);
    return v;
}

}  // namespace

// One side of the clip rectangle as a directed line through p along d. The direction decides which
// side is inside: the top edge runs to the right, so n is (0, 1) and Distance gives v.y - y,
// positive below the edge. Swapping an edge's two points would keep the wrong side.
struct RendererCommon::ClipEdge {
    TesmiVector2 p, d, n;
    float dist;

    ClipEdge(TesmiVector2 first, TesmiVector2 second) : p(first), d(second - first) {
        n = TesmiVector2(-d.y, d.x).Normalize();
        dist = -n.Dot(p);
    }
    float Distance(const RenderVertex& v) const { return n.Dot(TesmiVector2(v.x, v.y)) + dist; }
    RenderVertex Intersect(const RenderVertex& a, const RenderVertex& b) const {
        const TesmiVector2 pa(a.x, a.y), pb(b.x, b.y);
        // Solves for the fraction of the way from a to b at which the line is met: with the right
        // edge at 100, a.x = 80 and b.x = 120 give 20 / 40 = 0.5. A zero denominator means a
        // segment parallel to the edge.
        const float denominator = Cross(pb - pa, d);
        const float t = denominator == 0 ? 0.0f : Cross(p - pa, d) / denominator;
        return LerpVertex(a, b, t);
    }
};

bool RendererCommon::ClipTriangles(const RenderVertex* vertices, int triangleCount) {
    std::vector<RenderVertex>& result = mClipLists[1];
    // The input is copied here, so vertices must not point into the result list itself. A count of
    // zero or less gives an empty list, which the first pass discards, and the call returns true.
    result.assign(vertices, vertices + 3 * std::size_t(triangleCount > 0 ? triangleCount : 0));
    const float x = mClipRect.mX, y = mClipRect.mY;
    const float right = x + mClipRect.mWidth, bottom = y + mClipRect.mHeight;
    const ClipEdge edges[4] = {
        ClipEdge({0, y}, {1, y}),                  // top
        ClipEdge({right, 0}, {right, 1}),          // right
        ClipEdge({1, bottom}, {0, bottom}),        // bottom
        ClipEdge({x, 1}, {x, 0}),                  // left
    };
    // The current vertices live in mClipLists[current]; a pass that cuts
    // writes the other list and makes it current, one that cuts nothing
    // leaves them where they are.
    int current = 1;
    bool clipped = false;
    for (int pass = 0; pass < 4; ++pass) {
        const PassResult r = ClipPass(edges[pass], mClipLists[current], mClipLists[1 - current]);
        if (r == kDiscarded) {
            result.clear();
            return true;
        }
        if (r == kCut) {
            current = 1 - current;
            clipped = true;
        }
    }
    // ClipResult reads list 1, so after an odd number of cutting passes the vertices have to be
    // moved there.
    if (current != 1) mClipLists[0].swap(mClipLists[1]);
    return clipped;
}

RendererCommon::PassResult RendererCommon::ClipPass(const ClipEdge& edge, const std::vector<RenderVertex>& in,
                              std::vector<RenderVertex>& out) {
    const std::size_t count = in.size();
    mClipClasses.resize(count);
    std::size_t inside = 0, outside = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float distance = edge.Distance(in[i]);
        const VertexClass c = distance < -kTolerance ? kOutside
                              : distance > kTolerance ? kInside
                                                      : kOnEdge;
        mClipClasses[i] = c;
        inside += c == kInside;
        outside += c == kOutside;
    }
    if (inside == 0) return kDiscarded;
    if (outside == 0) return kUnchanged;

    // Edge e of a triangle runs from its vertex e to the next one.
    mClipIntersections.clear();
    // Refilled with -1 on each pass, because the loop below takes an index of zero or more as a
    // crossing and would act on stale ones.
    mClipEdgeIntersection.assign(count, -1);
    for (std::size_t t = 0; t + 2 < count; t += 3)
        for (std::size_t e = 0; e < 3; ++e) {
            const std::size_t a = t + e, b = t + (e + 1) % 3;
            const std::uint8_t ca = mClipClasses[a], cb = mClipClasses[b];
            if (ca == cb || ca == kOnEdge || cb == kOnEdge) continue;
            mClipEdgeIntersection[a] = int(mClipIntersections.size());
            mClipIntersections.push_back(edge.Intersect(in[a], in[b]));
        }

    // A triangle yields at most two, so this is room enough for emit, which does not check bounds.
    out.resize(count * 2);
    std::size_t written = 0;
    auto emit = [&](const RenderVertex& p, const RenderVertex& q, const RenderVertex& r) {
        out[written++] = p;
        out[written++] = q;
        out[written++] = r;
    };
    for (std::size_t t = 0; t + 2 < count; t += 3) {
        const RenderVertex &A = in[t], &B = in[t + 1], &C = in[t + 2];
        const int iAB = mClipEdgeIntersection[t], iBC = mClipEdgeIntersection[t + 1],
                  iCA = mClipEdgeIntersection[t + 2];
        const bool aIn = mClipClasses[t] == kInside, bIn = mClipClasses[t + 1] == kInside,
                   cIn = mClipClasses[t + 2] == kInside;
        const bool ab = iAB >= 0, bc = iBC >= 0, ca = iCA >= 0;
        // A closed outline changes sides an even number of times, so three crossings cannot occur;
        // a single one means that the third vertex lies on the edge.
        const int crossings = int(ab) + int(bc) + int(ca);
        if (crossings == 0) {
            const bool allOutside = mClipClasses[t] == kOutside && mClipClasses[t + 1] == kOutside &&
                                    mClipClasses[t + 2] == kOutside;
            if (!allOutside) emit(A, B, C);
            continue;
        }
        const RenderVertex* xAB = ab ? &mClipIntersections[iAB] : nullptr;
        const RenderVertex* xBC = bc ? &mClipIntersections[iBC] : nullptr;
        const RenderVertex* xCA = ca ? &mClipIntersections[iCA] : nullptr;
        if (crossings == 1) {
            if (ab) {
                if (aIn) emit(A, *xAB, C); else emit(*xAB, B, C);
            } else if (bc) {
                if (bIn) emit(A, B, *xBC); else emit(A, *xBC, C);
            } else {
                if (aIn) emit(A, B, *xCA); else emit(*xCA, B, C);
            }
        } else if (crossings == 2) {
            // The vertex shared by both cut edges is alone on its side. If it is inside, one
            // triangle remains; if not, the four-sided rest is split in two, in a corner order
            // that keeps the winding of A, B, C.
            if (ab && bc) {
                if (bIn) {
                    emit(*xAB, B, *xBC);
                } else {
                    emit(A, *xAB, C);
                    emit(*xAB, *xBC, C);
                }
            } else if (ab && ca) {
                if (aIn) {
                    emit(A, *xAB, *xCA);
                } else {
                    emit(*xCA, *xAB, C);
                    emit(*xAB, B, C);
                }
            } else {
                if (cIn) {
                    emit(*xCA, *xBC, C);
                } else {
                    emit(*xCA, B, *xBC);
                    emit(A, B, *xCA);
                }
            }
        }
    }
    out.resize(written);
    return kCut;
}

}  // namespace Tesmi
