#pragma once
// The device-independent half of the renderer: projections, viewport and
// clip rectangle, the vertices of every primitive, the per-draw states, image
// batching and the software clipper that cuts triangles to the clip rectangle.
#include "core/Quad.h"
#include "graphics/Renderer.h"

#include <cstdint>
#include <vector>

namespace Tesmi {

class RendererCommon : public Renderer {
public:
    enum ProjectionKind { kProjectionCustom = 0, kProjection2D = 1, kProjection3D = 2 };
    static constexpr int kBatchCapacity = 1152;

    RendererCommon();

    void GetViewport(int& x, int& y, int& w, int& h) override;
    void SetClipRect(float x, float y, float w, float h) override;
    TRect<float> GetClipRect() override { return mClipRect; }
    void ClearClipRect() override;
    void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t colour) override;
    void DrawLineV(TesmiVector2 a, TesmiVector2 b, std::uint32_t colour) override;
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                    std::uint32_t colour) override;
    void DrawLine3DV(TesmiVector3 a, TesmiVector3 b, std::uint32_t colour) override;
    void DrawRectOutlineMatrix(const TesmiMatrix3* m, float w, float h,
                               std::uint32_t colour) override;
    void DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) override;
    void FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) override;
    void FillRect(float x, float y, float w, float h, std::uint32_t colour) override;
    void DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int n) override;
    void DrawImageBatch(Image* image, const ImageBatchItem* items, int n) override;
    void DrawImageMatrixColored(Image* image, const TesmiMatrix3* m, std::uint32_t colour) override;
    void DrawImageMatrix(Image* image, const TesmiMatrix3* m, const ImageDrawParams* p) override;
    void DrawImageColored(Image* image, float x, float y, std::uint32_t colour) override;
    void DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p) override;
    void DrawMaterialMatrix(Material* material, const TesmiMatrix3* m, std::uint32_t colour) override;
    void DrawMaterial(Material* material, float x, float y, std::uint32_t colour) override;
    void DrawTestPattern() override;
    void SetProjectionMatrix(const cMatrix4x4* m) override;
    int GetMemoryStat() override { return mMemoryStat; }
    int GetAtlasStat() override { return mAtlasStat; }

    // Operations the device renderer implements for the primitives above.
    virtual void ApplyDefaultMaterial() {}
    virtual void FillQuad(float x, float y, float w, float h, std::uint32_t colour) = 0;
    virtual void FillQuadMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) = 0;
    virtual void DrawTexturedQuad(Image* image, float x, float y, float w, float h,
                                  std::uint32_t colour, const Quad* texCoords) = 0;
    virtual void DrawTexturedQuadMatrix(Image* image, const TesmiMatrix3* m, float w, float h,
                                        std::uint32_t colour, const Quad* texCoords) = 0;
    virtual void DrawQuadBatchMatrix(const Quad* texCoords, const ImageMatrixBatchItem* items,
                                     int n) = 0;
    virtual void DrawQuadBatch(const Quad* texCoords, const ImageBatchItem* items, int n) = 0;
    virtual void DrawQuadUnclipped(float x, float y, float w, float h, std::uint32_t colour,
                                   const Quad* texCoords, int count) = 0;
    virtual void DrawQuadMatrixUnclipped(const TesmiMatrix3* m, float w, float h,
                                         std::uint32_t colour, const Quad* texCoords,
                                         int count) = 0;

    void Use2DProjection();
    void Use3DProjection();
    static bool MakeOrtho(cMatrix4x4& out, float w, float h, float zNear, float zFar);
    static bool MakePerspective(cMatrix4x4& out, float angle, float aspect, float zNear, float zFar);
    static void MakeLookAt(cMatrix4x4& out, const TesmiVector3& eye, const TesmiVector3& target,
                           const TesmiVector3& up);
    static std::uint32_t ArgbToAbgr(std::uint32_t argb);
    // The rectangle's corners (in 0..1 units of the image) mapped through the
    // quad's corners 0, 1 and 3 as an affine frame.
    static Quad MapSubRect(const Quad& quad, const TRect<float>& rect) {
        return quad.MapUnitQuad(Quad(rect.mX, rect.mY, rect.mWidth, rect.mHeight));
    }

    // Clips 3 x triangleCount vertices against the clip rectangle into the
    // result list; true when anything was cut or discarded.
    bool ClipTriangles(const RenderVertex* vertices, int triangleCount);
    const std::vector<RenderVertex>& ClipResult() const { return mClipLists[1]; }
    bool IsClipping() const { return mClipping; }

protected:
    // Rebuilds both projections for a viewport of w x h.
    void RebuildProjections(int w, int h);
    // States every image draw sets before drawing.
    virtual void ApplyImageStates(Image* image, bool alphaBlend);
    void ApplyFillStates();
    std::vector<RenderVertex>& ClipResultList() { return mClipLists[1]; }

    cMatrix4x4 mProjection2D;
    cMatrix4x4 mProjection3D;
    cMatrix4x4 mProjection;
    int mProjectionKind = kProjectionCustom;
    bool mClipping = false;
    TRect<float> mClipRect;
    int mViewportWidth = 0, mViewportHeight = 0, mViewportX = 0, mViewportY = 0;
    int mBatchCapacity = kBatchCapacity;
    int mMemoryStat = 0, mAtlasStat = 0;
    Quad mDefaultTexCoords;
    RenderVertex mQuadBuffer[6];
    LineVertex3D mTestPattern[512];
    std::vector<RenderVertex> mBatchBuffer;

private:
    struct ClipEdge;
    // kUnchanged leaves out untouched: nothing needed cutting.
    enum PassResult { kUnchanged, kCut, kDiscarded };
    PassResult ClipPass(const ClipEdge& edge, const std::vector<RenderVertex>& in,
                  std::vector<RenderVertex>& out);

    // Work lists of the clipper; they keep their storage between calls.
    std::vector<std::uint8_t> mClipClasses;
    std::vector<RenderVertex> mClipIntersections;
    std::vector<int> mClipEdgeIntersection;
    std::vector<RenderVertex> mClipLists[2];  // [1] is the result list
};

}  // namespace Tesmi
