/*
 * Turns calls for lines, rectangles, images and materials into vertices and quads, and passes them
 * to lower-level calls such as DrawLineList and DrawTexturedQuad. Fills and image draws set their
 * material, projection, stage and blending first, so they do not depend on what was drawn before.
 * The projection in force is remembered by kind, which lets the 2D and 3D calls skip setting it
 * again. It also keeps the viewport and clip rectangle, and builds the projection and view
 * matrices.
 */
#include "graphics/RendererCommon.h"

#include "graphics/ApplicationSize.h"
#include "graphics/Image.h"

#include <cmath>

namespace Tesmi {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The colour is stored in both byte orders, so drawing code can read either without converting.
LineVertex MakeLineVertex(float x, float y, std::uint32_t colour) {
    LineVertex v;
    v.x = x;
    v.y = y;
    v.argb = colour;
    v.abgr = RendererCommon::ArgbToAbgr(colour);
    return v;
}

LineVertex3D MakeLineVertex3D(const TesmiVector3& p, std::uint32_t colour) {
    LineVertex3D v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.argb = colour;
    v.abgr = RendererCommon::ArgbToAbgr(colour);
    return v;
}

// The four edges of a rectangle as eight line ends: top, right, bottom, left.
void OutlineVertices(LineVertex (&out)[8], const TesmiVector2 (&corners)[4], std::uint32_t colour) {
    for (int edge = 0; edge < 4; ++edge) {
        const TesmiVector2& from = corners[edge];
        // The remainder closes the outline: edge 3 runs from corner 3 back to corner 0 and fills
        // out[6] and out[7].
        const TesmiVector2& to = corners[(edge + 1) % 4];
        out[edge * 2] = MakeLineVertex(from.x, from.y, colour);
        out[edge * 2 + 1] = MakeLineVertex(to.x, to.y, colour);
    }
}

}  // namespace

// The default coordinates cover the whole texture, going round from (0, 0) by way of (1, 0), the
// corner order the outlines here use too.
RendererCommon::RendererCommon()
    : mDefaultTexCoords(TesmiVector2(0, 0), TesmiVector2(1, 0), TesmiVector2(1, 1),
                        TesmiVector2(0, 1)),
      mBatchBuffer(kBatchCapacity) {}

void RendererCommon::GetViewport(int& x, int& y, int& w, int& h) {
    x = mViewportX;
    y = mViewportY;
    w = mViewportWidth;
    h = mViewportHeight;
}

// The rectangle is stored as given even when clipping stays off. With an 800x600 application,
// (0.4, 0, 800.9, 600) truncates to the full area and turns clipping off, while (0, 0, 400, 600)
// turns it on.
void RendererCommon::SetClipRect(float x, float y, float w, float h) {
    mClipRect = TRect<float>(x, y, w, h);
    int appWidth, appHeight;
    GetApplicationSize(appWidth, appHeight);
    // The exact application area (after truncation) needs no clipping.
    mClipping = !(int(x) == 0 && int(y) == 0 && int(w) == appWidth && int(h) == appHeight);
}

// The rectangle takes the application size at the time of the call.
void RendererCommon::ClearClipRect() {
    int appWidth, appHeight;
    GetApplicationSize(appWidth, appHeight);
    mClipRect = TRect<float>(0, 0, float(appWidth), float(appHeight));
    mClipping = false;
}

void RendererCommon::DrawLine(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    DrawLineV(TesmiVector2(x1, y1), TesmiVector2(x2, y2), colour);
}

void RendererCommon::DrawLineV(TesmiVector2 a, TesmiVector2 b, std::uint32_t colour) {
    LineVertex v[2] = {MakeLineVertex(a.x, a.y, colour), MakeLineVertex(b.x, b.y, colour)};
    DrawLineList(v, 2);
}

void RendererCommon::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                                std::uint32_t colour) {
    DrawLine3DV(TesmiVector3(x1, y1, z1), TesmiVector3(x2, y2, z2), colour);
}

void RendererCommon::DrawLine3DV(TesmiVector3 a, TesmiVector3 b, std::uint32_t colour) {
    LineVertex3D v[2] = {MakeLineVertex3D(a, colour), MakeLineVertex3D(b, colour)};
    DrawLineList3D(v, 2);
}

// The rectangle is centred on the matrix's origin: 100x40 has corners from (-50, -20) to (50, 20)
// before the transform. m must not be null.
void RendererCommon::DrawRectOutlineMatrix(const TesmiMatrix3* m, float w, float h,
                                           std::uint32_t colour) {
    TesmiVector2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (TesmiVector2& c : corners) c = m->TransformPoint(c);
    LineVertex v[8];
    OutlineVertices(v, corners, colour);
    DrawLineList(v, 8);
}

// Here (x, y) is a corner, not the centre as in the matrix form.
void RendererCommon::DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) {
    const TesmiVector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    LineVertex v[8];
    OutlineVertices(v, corners, colour);
    DrawLineList(v, 8);
}

// The stage is chosen before the operations, which name no stage themselves. Blending is always
// on, so the alpha of the fill colour counts.
void RendererCommon::ApplyFillStates() {
    ApplyDefaultMaterial();
    Use2DProjection();
    SetActiveStage(0);
    SetColorOp(kOpModulate);
    SetAlphaOp(kOpModulate);
    BindImage(nullptr);
    SetAlphaBlend(true);
}

// Modulate multiplies the picture by the vertex colour, so opaque white leaves it unchanged.
void RendererCommon::ApplyImageStates(Image* image, bool alphaBlend) {
    ApplyDefaultMaterial();
    Use2DProjection();
    // Textures left on later stages, by a material for example, would otherwise mix into the
    // image.
    UnbindTexturesFrom(1);
    SetActiveStage(0);
    BindImage(image);
    SetColorOp(kOpModulate);
    SetAlphaOp(kOpModulate);
    SetAlphaBlend(alphaBlend);
}

void RendererCommon::FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) {
    ApplyFillStates();
    FillQuadMatrix(m, w, h, colour);
}

void RendererCommon::FillRect(float x, float y, float w, float h, std::uint32_t colour) {
    ApplyFillStates();
    FillQuad(x, y, w, h, colour);
}

// The states and texture coordinates are set up once for all n items, which is what a batch saves
// over single draws.
void RendererCommon::DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int n) {
    if (image == nullptr) return;
    ApplyImageStates(image, true);
    DrawQuadBatchMatrix(&image->GetTexCoords(), items, n);
}

void RendererCommon::DrawImageBatch(Image* image, const ImageBatchItem* items, int n) {
    if (image == nullptr) return;
    ApplyImageStates(image, true);
    DrawQuadBatch(&image->GetTexCoords(), items, n);
}

void RendererCommon::DrawImageMatrixColored(Image* image, const TesmiMatrix3* m,
                                            std::uint32_t colour) {
    if (image == nullptr) return;
    ApplyImageStates(image, true);
    DrawTexturedQuadMatrix(image, m, image->GetWidthF(), image->GetHeightF(), colour,
                           &image->GetTexCoords());
}

void RendererCommon::DrawImageColored(Image* image, float x, float y, std::uint32_t colour) {
    if (image == nullptr) return;
    ApplyImageStates(image, true);
    DrawTexturedQuad(image, x, y, image->GetWidthF(), image->GetHeightF(), colour,
                     &image->GetTexCoords());
}

namespace {

// What DrawImageParams and DrawImageMatrix draw: size, colour, coordinates.
struct ImageQuad {
    float width, height;
    std::uint32_t colour;
    Quad texCoords;
    bool blend;
};

// Starts from the whole image at its own size, opaque white and blended, which is also the result
// for null params; each flag then replaces one part. A source rectangle changes only the
// coordinates: without kWidth and kHeight the part is stretched to the full image size.
inline ImageQuad ResolveParams(Image* image, const ImageDrawParams* p) {
    const Quad& texCoords = image->GetTexCoords();
    ImageQuad q{image->GetWidthF(), image->GetHeightF(), kOpaqueWhite, texCoords, true};
    if (p == nullptr) return q;
    // Pixel source wins when both source flags are set. It must be worked out before kWidth and
    // kHeight replace q.width and q.height, which are still the image's size here. In a 200x100
    // image, source (50, 25, 100, 50) becomes (0.25, 0.25, 0.5, 0.5), which MapSubRect places
    // within the image's own coordinates, as these may cover only part of a shared texture.
    if (p->mFlags & ImageDrawParams::kPixelSource) {
        const TRect<float> unit(p->mSource.mX / q.width, p->mSource.mY / q.height,
                                p->mSource.mWidth / q.width, p->mSource.mHeight / q.height);
        q.texCoords = RendererCommon::MapSubRect(texCoords, unit);
    } else if (p->mFlags & ImageDrawParams::kTextureSource) {
        // These values are already texture coordinates and replace the image's own without
        // mapping.
        q.texCoords = Quad(p->mSource.mX, p->mSource.mY, p->mSource.mWidth, p->mSource.mHeight);
    }
    if (p->mFlags & ImageDrawParams::kWidth) q.width = p->mWidth;
    if (p->mFlags & ImageDrawParams::kHeight) q.height = p->mHeight;
    if (p->mFlags & ImageDrawParams::kColor) q.colour = p->mColor;
    if (p->mFlags & ImageDrawParams::kBlend) q.blend = p->mBlend != 0;
    return q;
}

}  // namespace

void RendererCommon::DrawImageMatrix(Image* image, const TesmiMatrix3* m,
                                     const ImageDrawParams* p) {
    if (image == nullptr) return;
    const ImageQuad q = ResolveParams(image, p);
    ApplyImageStates(image, q.blend);
    DrawTexturedQuadMatrix(image, m, q.width, q.height, q.colour, &q.texCoords);
}

void RendererCommon::DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p) {
    if (image == nullptr) return;
    const ImageQuad q = ResolveParams(image, p);
    ApplyImageStates(image, q.blend);
    DrawTexturedQuad(image, x, y, q.width, q.height, q.colour, &q.texCoords);
}

// Operations, blending and later stages are not set here as they are for images; that is left to
// the material. Bind comes after ApplyDefaultMaterial so that the defaults do not replace it.
void RendererCommon::DrawMaterialMatrix(Material* material, const TesmiMatrix3* m,
                                        std::uint32_t colour) {
    if (material == nullptr) return;
    ApplyDefaultMaterial();
    Use2DProjection();
    material->Bind(0);
    DrawQuadMatrixUnclipped(m, material->GetWidthF(), material->GetHeightF(), colour,
                            &material->GetTexCoords(), 6);
}

void RendererCommon::DrawMaterial(Material* material, float x, float y, std::uint32_t colour) {
    if (material == nullptr) return;
    ApplyDefaultMaterial();
    Use2DProjection();
    material->Bind(0);
    DrawQuadUnclipped(x, y, material->GetWidthF(), material->GetHeightF(), colour,
                      &material->GetTexCoords(), 6);
}

void RendererCommon::DrawTestPattern() {
    PushMatrix();
    const cMatrix4x4 identity;
    SetWorldMatrix(&identity);
    const float s = 512.0f;
    const std::uint32_t white = kOpaqueWhite;
    // The cube's twelve edges: four along each axis.
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i give the four sign pairs: 0 is (-s, -s), 1 is (s, -s), 2 is (-s,
        // s) and 3 is (s, s).
        const float a = (i & 1) ? s : -s, b = (i & 2) ? s : -s;
        DrawLine3D(-s, a, b, s, a, b, white);
        DrawLine3D(a, -s, b, a, s, b, white);
        DrawLine3D(a, b, -s, a, b, s, white);
    }
    const std::uint32_t blue = 0xFF0000A0u;
    int n = 0;
    // 128 steps of four vertices make the 512 passed to DrawLineList3D, so mTestPattern must hold
    // that many. The lines lie 8 apart in the plane y = 0, from -512 to 504.
    for (int i = -64; i < 64; ++i) {
        const float c = 8.0f * float(i);
        mTestPattern[n++] = MakeLineVertex3D(TesmiVector3(c, 0, -s), blue);
        mTestPattern[n++] = MakeLineVertex3D(TesmiVector3(c, 0, s), blue);
        mTestPattern[n++] = MakeLineVertex3D(TesmiVector3(-s, 0, c), blue);
        mTestPattern[n++] = MakeLineVertex3D(TesmiVector3(s, 0, c), blue);
    }
    DrawLineList3D(mTestPattern, 512);
    PopMatrix();
}

// Any matrix set here counts as custom, so the next Use2DProjection or Use3DProjection sets its
// own again.
void RendererCommon::SetProjectionMatrix(const cMatrix4x4* m) {
    mProjection = *m;
    mProjectionKind = kProjectionCustom;
}

void RendererCommon::Use2DProjection() {
    if (mProjectionKind == kProjection2D) return;
    SetProjectionMatrix(&mProjection2D);
    // Must follow SetProjectionMatrix, which has just marked the matrix as custom; otherwise the
    // early return above would never be taken.
    mProjectionKind = kProjection2D;
}

void RendererCommon::Use3DProjection() {
    if (mProjectionKind == kProjection3D) return;
    SetProjectionMatrix(&mProjection3D);
    mProjectionKind = kProjection3D;
}

// A width or height of 0 keeps the old 2D matrix, since MakeOrtho then returns false without
// writing. The test on h avoids dividing by zero for the aspect.
void RendererCommon::RebuildProjections(int w, int h) {
    MakeOrtho(mProjection2D, float(w), float(h), 0.0f, 1.0f);
    if (h != 0) MakePerspective(mProjection3D, 45.0f, float(w) / float(h), 0.0f, 1.0f);
}

// Maps pixels with y down to clip space with y up, for row vectors, so the offsets are in the
// fourth row. At 800x600, (0, 0) goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1).
bool RendererCommon::MakeOrtho(cMatrix4x4& out, float w, float h, float zNear, float zFar) {
    if (w <= 0 || h <= 0) return false;
    cMatrix4x4 m;
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = -2.0f / h;
    m.m[2][2] = 1.0f / (zNear - zFar);
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][2] = zNear / (zNear - zFar);
    m.m[3][3] = 1.0f;
    out = m;
    return true;
}

bool RendererCommon::MakePerspective(cMatrix4x4& out, float angle, float aspect, float zNear,
                                     float zFar) {
    const float s = std::sin(angle / 2);
    // A sine near 0 would make the scale below explode, and equal planes would divide by zero; out
    // is left untouched.
    if (std::fabs(s) < 0.001f || zFar == zNear) return false;
    const float c = std::cos(angle / 2) / s;
    cMatrix4x4 m;
    m.m[0][0] = c / aspect;
    m.m[1][1] = c;
    // Together with m[3][2] this maps zNear to depth 0 and zFar to 1 after the divide by z that
    // m[2][3] sets up. With planes 1 and 101 the terms are 1.01 and -1.01: z = 101 gives (102.01 -
    // 1.01) / 101 = 1.
    m.m[2][2] = zFar / (zFar - zNear);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zNear * zFar / (zFar - zNear);
    m.m[3][3] = 0.0f;
    out = m;
    return true;
}

// Builds a left-handed view whose z axis points at the target. From eye (0, 0, -10) looking at the
// origin with up (0, 1, 0), the axes stay as they are and the origin lands at z = 10. eye must
// differ from target and up must not be parallel to the view, or the axes have no direction.
void RendererCommon::MakeLookAt(cMatrix4x4& out, const TesmiVector3& eye,
                                const TesmiVector3& target, const TesmiVector3& up) {
    TesmiVector3 z = target - eye;
    z.NormalizeInPlace();
    TesmiVector3 x = up.Cross(z);
    x.NormalizeInPlace();
    // Needs no normalizing, as z and x are unit vectors at right angles.
    const TesmiVector3 y = z.Cross(x);
    const float rows[4][4] = {{x.x, y.x, z.x, 0},
                              {x.y, y.y, z.y, 0},
                              {x.z, y.z, z.z, 0},
                              {-x.Dot(eye), -y.Dot(eye), -z.Dot(eye), 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = rows[r][c];
}

// Swaps red and blue and keeps alpha and green: 0x80112233 becomes 0x80332211. Applying it twice
// gives the first value back.
std::uint32_t RendererCommon::ArgbToAbgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace Tesmi
