#pragma once
// The fixed-function state of the stand-in device and its shaders: the
// texture-stage operations, blending, fill mode, samplers and transforms.
// Draws are gathered while the state stays the same and sent to GL as one
// draw when it changes (sampling when it differs at the next draw), when the
// device reads or presents, or when GL is needed for something else (Flush).
// Only state that differs from what GL already has is sent. Device thread
// only.
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/StageShader.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace D3D9Stand {

struct CapturedDraw;
class FrameSum;

class GlPipeline {
public:
    GlPipeline() = default;
    ~GlPipeline();
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    // Builds the vertex array, buffer and samplers; false when GL refuses.
    bool Create();

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    void SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
    void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix);
    void SetViewport(const D3DVIEWPORT9& viewport);
    const D3DVIEWPORT9& GetViewport() const { return mViewport; }
    void SetFvf(DWORD fvf);
    // The framebuffer drawn into and its size. A framebuffer object keeps
    // row 0 as its top row; the window's framebuffer (0) keeps it at the bottom.
    void SetTarget(unsigned framebuffer, UINT width, UINT height);

    // Clears the colour of the current target inside the viewport.
    void Clear(D3DCOLOR colour);
    // Draws with the GL textures of the stages below `textureStages` (0:
    // none); the stages from there on hold none, whatever `textures` holds.
    void Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride,
              const unsigned (&textures)[kStageCount], int textureStages);
    // Draw for a small draw that joins the stream batch being gathered and
    // fits in its half; false, doing nothing, otherwise.
    bool JoinQuickly(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                     UINT stride, const unsigned (&textures)[kStageCount], int textureStages);
    // Whether draws go into the window's framebuffer.
    bool DrawsIntoWindow() const { return mFramebuffer == 0; }
    // The state a draw is made with: vertex format, blending, stage 0's
    // operations and sampling, the combined transform and the viewport.
    void DescribeState(CapturedDraw& draw) const;
    // Folds every state a draw or a clear depends on into the sum (FrameSum).
    void FoldState(FrameSum& sum) const;
    // Sends the gathered draws.
    void Flush();
    // GL bindings were changed behind the pipeline's back: send them again.
    void ForgetBindings();
    // The viewport is sent to GL again at the next draw.
    void ForgetViewport();

private:
    // Draws of one mode, stride and set of textures, sent as one GL draw.
    struct Batch {
        unsigned mode = 0;
        UINT stride = 0;
        unsigned textures[kStageCount] = {};
        int textureStages = 0;
        std::size_t start = 0, bytes = 0;  // in the buffer, once known
    };
    struct Program {
        unsigned id = 0;
        int matrixLoc = -1;
        unsigned matrixSerial = 0;
        // The general shader's stage uniforms.
        int stageCountLoc = -1, colorOpLoc = -1, colorArg1Loc = -1, colorArg2Loc = -1,
            alphaOpLoc = -1, alphaArg1Loc = -1, alphaArg2Loc = -1, hasTexLoc = -1;
    };

    int ActiveStages(const unsigned (&textures)[kStageCount]) const;
    Program* ProgramFor(int stages, const bool* hasTexture);
    Program Build(const std::string& fragment, bool general);
    template <class T>
    void Change(T& field, const T& value);
    void ApplyTarget();
    // The viewport in GL's window coordinates (rows counted from the bottom).
    void GlRect(int (&rect)[4]) const;
    void ApplyViewport();
    void ApplyBlend();
    void ApplyMatrix(Program& program);
    void ApplyGeneralUniforms(Program& program, int stages, const bool* hasTexture);
    void BindTexture(int unit, unsigned texture);
    // Sends the sampling of the first `stages` stages that GL lacks.
    void ApplySamplers(int stages, const DWORD (&state)[kStageCount][4]);
    // The sampling the gathered draws were made with.
    const DWORD (&BatchSampling() const)[kStageCount][4] {
        return mSamplingMoved ? mBatchSampling : mSamplerState;
    }
    // After the sampling changed under gathered draws: they go on gathering
    // when it is back as they had it, else they are sent.
    [[gnu::noinline]] void SettleSampling();
    void ApplyVertexFormat(UINT stride);
    std::size_t UploadPending();
    bool JoinsBatch(unsigned mode, UINT stride, const unsigned (&textures)[kStageCount],
                    int textureStages) const;
    bool AppendToBatch(unsigned mode, const void* vertices, std::size_t bytes, UINT stride,
                       const unsigned (&textures)[kStageCount], int textureStages);
    // Draw's way for a draw that cannot join the gathered stream batch; kept
    // apart so that the common way stays short.
    [[gnu::noinline]] void DrawInNewBatch(unsigned mode, const void* vertices, std::size_t bytes,
                                          UINT stride, const unsigned (&textures)[kStageCount],
                                          int textureStages);
    // The vertex buffer: a persistently mapped stream where GL has one, else
    // a plain buffer uploaded into.
    bool CreateStream(std::size_t bytes);
    void CreateUploadBuffer();
    // Where a batch of `bytes` starts in the stream, moving to the other half
    // (or a larger buffer) when the current half is full.
    std::size_t StreamStart(std::size_t bytes, std::size_t stride);
    // Keeps the gathered stream batch back until the next one is sent.
    void Hold();
    void SendHeld();
    void Send(const Batch& batch);
    void EnterHalf(int half);

    // Device state, as set.
    StageSetup mStages[kStageCount] = {};
    bool mAlphaBlend = false;
    DWORD mSrcBlend = D3DBLEND_ONE, mDestBlend = D3DBLEND_ZERO;
    D3DCOLOR mBlendFactor = 0xFFFFFFFFu;
    DWORD mFillMode = D3DFILL_SOLID;
    DWORD mFvf = 0;
    D3DMATRIX mWorld{}, mView{}, mProjection{};
    D3DVIEWPORT9 mViewport{0, 0, 0, 0, 0.0f, 1.0f};
    unsigned mFramebuffer = 0;
    UINT mTargetWidth = 0, mTargetHeight = 0;
    DWORD mSamplerState[kStageCount][4] = {};
    // A change of sampling does not end the gathered draws at once: a widget
    // often switches filtering and back with nothing drawn between. Their
    // sampling is kept here until the next draw or send tells.
    DWORD mBatchSampling[kStageCount][4] = {};
    bool mSamplingMoved = false;

    // Draws gathered and not yet sent.
    bool mPending = false;
    Batch mBatch;
    // Without a mapped stream, gathered vertices wait here until sent.
    std::vector<unsigned char> mStaging;
    // With one, they are written straight into the mapped buffer: the batch
    // runs from its start to mStreamOffset. The buffer is used in two
    // halves; leaving a half fences the draws reading it, and a half is
    // written again only once its fence has passed.
    unsigned char* mStream = nullptr;
    std::size_t mStreamOffset = 0;
    // A complete stream batch waiting for the next one to be sent.
    Batch mHeld;
    bool mHolding = false;
    int mStreamHalf = 0;
    std::size_t mHalfEnd = 0;  // the end of the current half
    void* mHalfFence[2] = {nullptr, nullptr};

    // What GL has now; kUnknown where it must be sent again.
    static constexpr unsigned kUnknown = ~0u;
    unsigned mGlProgram = kUnknown, mGlFramebuffer = kUnknown, mGlActiveUnit = kUnknown;
    unsigned mGlTextures[kStageCount] = {};
    DWORD mGlSampler[kStageCount][4] = {};
    int mGlViewport[4] = {-1, -1, -1, -1};
    bool mGlBlendKnown = false, mGlBlend = false;
    unsigned mGlSrcBlend = kUnknown, mGlDestBlend = kUnknown, mGlPolygonMode = kUnknown;
    D3DCOLOR mGlBlendColour = 0, mGlClearColour = 0;
    bool mGlBlendColourKnown = false, mGlClearColourKnown = false;
    UINT mGlStride = 0;
    DWORD mGlFvf = kUnknown;

    // The combined transform, recomputed after a change (serial counts changes).
    D3DMATRIX mCombined{};
    unsigned mMatrixSerial = 1;
    bool mCombinedDirty = true;

    unsigned mVertexArray = 0, mBuffer = 0;
    std::size_t mBufferCapacity = 0, mBufferOffset = 0;
    unsigned mSamplers[kStageCount] = {};
    std::map<StageShaderKey, Program> mPrograms;
};

}  // namespace D3D9Stand
