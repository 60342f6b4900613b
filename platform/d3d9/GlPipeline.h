#pragma once
// The fixed-function state of the stand-in device and its one shader: the
// texture-stage operations, blending, fill mode, samplers and transforms,
// applied to GL when a primitive list is drawn. Device thread only.
#include "platform/d3d9/D3D9Types.h"

namespace D3D9Stand {

constexpr int kStageCount = 8;

class GlPipeline {
public:
    GlPipeline() = default;
    ~GlPipeline();
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    // Builds the shader, vertex array and samplers; false when GL refuses.
    bool Create();

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    void SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
    void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix);
    void SetViewport(const D3DVIEWPORT9& viewport) { mViewport = viewport; }
    const D3DVIEWPORT9& GetViewport() const { return mViewport; }
    void SetFvf(DWORD fvf) { mFvf = fvf; }

    // Clears the colour of the current target inside the viewport.
    void Clear(D3DCOLOR colour);
    // Draws with the GL textures of the eight stages (0: none).
    void Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride,
              const unsigned (&textures)[kStageCount]);

private:
    struct Stage {
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    };

    int ActiveStages(const unsigned (&textures)[kStageCount]) const;
    void ApplyRenderStates();
    void ApplyUniforms(int stages, const unsigned (&textures)[kStageCount]);
    void ApplyVertexFormat(UINT stride);

    unsigned mProgram = 0, mVertexArray = 0, mBuffer = 0;
    unsigned mSamplers[kStageCount] = {};
    int mMatrixLoc = -1, mStageCountLoc = -1, mColorOpLoc = -1, mColorArg1Loc = -1,
        mColorArg2Loc = -1, mAlphaOpLoc = -1, mAlphaArg1Loc = -1, mAlphaArg2Loc = -1,
        mHasTexLoc = -1;

    Stage mStages[kStageCount] = {};
    bool mAlphaBlend = false;
    DWORD mSrcBlend = D3DBLEND_ONE, mDestBlend = D3DBLEND_ZERO;
    D3DCOLOR mBlendFactor = 0xFFFFFFFFu;
    DWORD mFillMode = D3DFILL_SOLID;
    DWORD mFvf = 0;
    D3DMATRIX mWorld{}, mView{}, mProjection{};
    D3DVIEWPORT9 mViewport{0, 0, 0, 0, 0.0f, 1.0f};
};

}  // namespace D3D9Stand
