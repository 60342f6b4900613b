#pragma once
// Square-matrix arithmetic shared by TesmiMatrix3, TesmiTransform2D and
// cMatrix4x4. Matrices are float[N][N] stored row by row; points are row
// vectors, so A x B applies A first.
#include <cmath>

namespace Tesmi {
namespace MatrixOps {

template <int N>
using Mat = float[N][N];

template <int N>
void LoadIdentity(Mat<N>& m) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

// out = a x b; out may not alias a or b.
template <int N>
void Multiply(const Mat<N>& a, const Mat<N>& b, Mat<N>& out) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < N; ++k) sum += a[r][k] * b[k][c];
            out[r][c] = sum;
        }
}

template <int N>
void Transpose(Mat<N>& m) {
    for (int r = 0; r < N; ++r)
        for (int c = r + 1; c < N; ++c) {
            const float t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
}

template <int N>
bool ApproxEquals(const Mat<N>& a, const Mat<N>& b, float tolerance) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (std::fabs(a[r][c] - b[r][c]) > tolerance) return false;
    return true;
}

// The matrix without row skipRow and column skipCol.
template <int N>
void Minor(const Mat<N>& m, int skipRow, int skipCol, Mat<N - 1>& out) {
    for (int r = 0, rr = 0; r < N; ++r) {
        if (r == skipRow) continue;
        for (int c = 0, cc = 0; c < N; ++c) {
            if (c == skipCol) continue;
            out[rr][cc++] = m[r][c];
        }
        ++rr;
    }
}

template <int N>
float Determinant(const Mat<N>& m);

template <int N>
float Cofactor(const Mat<N>& m, int r, int c) {
    Mat<N - 1> minor;
    Minor<N>(m, r, c, minor);
    const float d = Determinant<N - 1>(minor);
    return ((r + c) % 2 == 0) ? d : -d;
}

// Expanded along row 0.
template <int N>
float Determinant(const Mat<N>& m) {
    float det = 0.0f;
    for (int c = 0; c < N; ++c) det += m[0][c] * Cofactor<N>(m, 0, c);
    return det;
}

template <>
inline float Determinant<1>(const Mat<1>& m) {
    return m[0][0];
}

// out = adjugate(m) / det (the transposed cofactor matrix divided by det).
template <int N>
void ScaledAdjugate(const Mat<N>& m, float det, Mat<N>& out) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) out[c][r] = Cofactor<N>(m, r, c) / det;
}

// Inverts m in place; false and m unchanged when |det| < 0.001.
template <int N>
bool Invert(Mat<N>& m) {
    const float det = Determinant<N>(m);
    if (std::fabs(det) < 0.001f) return false;
    Mat<N> inv;
    ScaledAdjugate<N>(m, det, inv);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) m[r][c] = inv[r][c];
    return true;
}

}  // namespace MatrixOps
}  // namespace Tesmi
