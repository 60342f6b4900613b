#pragma once
// The abstract renderer: the frame, viewport and clip rectangle, the device
// matrices, texture-stage and blend states, the drawing primitives, image and
// combiner creation and render-to-texture. Positions are application pixels
// (origin top left, y down); colours are packed 0xAARRGGBB.
#include "core/TRect.h"
#include "core/TesmiVector2.h"
#include "core/TesmiVector3.h"
#include "core/cMatrix4x4.h"
#include "graphics/ImageDrawParams.h"
#include "graphics/RenderVertex.h"

#include <cstdint>
#include <memory>

namespace Tesmi {

class OsData;
class Material;
class Image;
class Combiner;

class Renderer {
public:
    // Blend-factor codes of SetBlendFunc.
    enum BlendCode {
        kBlendZero = 0,
        kBlendOne = 1,
        kBlendSrcColor = 2,
        kBlendInvSrcColor = 3,
        kBlendSrcAlpha = 4,
        kBlendInvSrcAlpha = 5,
        kBlendDestAlpha = 6,
        kBlendInvDestAlpha = 7,
        kBlendDestColor = 8,
        kBlendInvDestColor = 9,
        kBlendFactor = 10,
        kBlendInvFactor = 11,
    };
    // Filter codes (0 and 1 point), address codes, stage operations, fill modes.
    enum FilterCode { kFilterPoint = 1, kFilterLinear = 2 };
    enum AddressCode { kAddressWrap = 0, kAddressClamp = 1 };
    enum StageOp { kOpModulate = 0, kOpAdd = 1, kOpSubtract = 2, kOpSelectArg1 = 3, kOpSelectArg2 = 4 };
    enum FillCode { kFillPoint = 0, kFillWireframe = 1, kFillSolid = 2 };

    Renderer() = default;
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void ApplyRenderStates() {}
    virtual void ReservedHook() {}
    virtual void ReservedPairSetting(int, int) {}
    virtual void SetCoordScale(float sx, float sy) = 0;
    virtual TesmiVector2 GetCoordOffset() { return TesmiVector2(0, 0); }
    virtual TesmiVector2 GetCoordScale() = 0;
    virtual void ReservedSetting(int) {}
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    virtual void GetViewport(int& x, int& y, int& w, int& h) = 0;
    virtual void ChangeDisplayMode(bool fullscreen, int w, int h) = 0;
    virtual bool IsVSync() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool ReservedQuery() { return false; }
    virtual void SetExtraFlag(std::uint8_t) {}
    virtual void SetClipRect(float x, float y, float w, float h) = 0;
    virtual TRect<float> GetClipRect() = 0;
    virtual void ClearClipRect() = 0;
    virtual bool BeginFrame() = 0;
    // Starts a frame whose first drawing replaces every pixel of the viewport,
    // so that a clear would show nowhere; a renderer may skip the clear.
    virtual bool BeginFrameToBeCovered() { return BeginFrame(); }
    virtual bool EndFrame() = 0;
    // The frame check: a frame drawn between its begin and end is not drawn
    // nor presented but summed up, so that a frame equal to the one shown
    // need not be drawn again. The begin is false where the renderer cannot
    // check (nothing is summed then); the end gives the sum and whether it
    // stands for the frame's picture (false for a frame that drew into a
    // texture or read pixels back, or when the window may have lost its
    // picture). PresentUnchanged stands for the present of a frame found equal.
    virtual bool BeginFrameCheck() { return false; }
    virtual bool EndFrameCheck(std::uint64_t& /*sum*/) { return false; }
    virtual void PresentUnchanged() {}
    virtual bool Init(OsData* osData, int width, int height) = 0;
    virtual bool ReleaseDevice() = 0;
    virtual void DrawLineList(LineVertex* vertices, int count) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t colour) = 0;
    virtual void DrawLineV(TesmiVector2 a, TesmiVector2 b, std::uint32_t colour) = 0;
    virtual void DrawLineList3D(LineVertex3D* vertices, int count) = 0;
    virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                            std::uint32_t colour) = 0;
    virtual void DrawLine3DV(TesmiVector3 a, TesmiVector3 b, std::uint32_t colour) = 0;
    virtual void DrawRectOutlineMatrix(const TesmiMatrix3* m, float w, float h,
                                       std::uint32_t colour) = 0;
    virtual void DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) = 0;
    virtual void FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) = 0;
    virtual void FillRect(float x, float y, float w, float h, std::uint32_t colour) = 0;
    virtual void DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int n) = 0;
    virtual void DrawImageBatch(Image* image, const ImageBatchItem* items, int n) = 0;
    virtual void DrawImageMatrixColored(Image* image, const TesmiMatrix3* m,
                                        std::uint32_t colour) = 0;
    virtual void DrawImageMatrix(Image* image, const TesmiMatrix3* m,
                                 const ImageDrawParams* params) = 0;
    virtual void DrawImageColored(Image* image, float x, float y, std::uint32_t colour) = 0;
    virtual void DrawImageParams(Image* image, float x, float y, const ImageDrawParams* params) = 0;
    virtual void DrawMaterialMatrix(Material* material, const TesmiMatrix3* m,
                                    std::uint32_t colour) = 0;
    virtual void DrawMaterial(Material* material, float x, float y, std::uint32_t colour) = 0;
    virtual void SetRenderTarget(Image* image) = 0;
    virtual void DrawTestPattern() = 0;
    virtual std::uint32_t GetClearColor() = 0;
    virtual void SetClearColor(std::uint32_t colour) = 0;
    virtual void ClearTarget() = 0;
    virtual void ClearDepth() = 0;
    virtual void SetBlendFactor(std::uint32_t colour) = 0;
    virtual std::uint32_t GetBlendFactor() = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void SetAlphaBlend(bool on) = 0;
    virtual void SetBlendFunc(int src, int dst) = 0;
    virtual void GetBlendFunc(int& src, int& dst) = 0;
    virtual void SetFillMode(int code) = 0;
    virtual bool SetActiveStage(int stage) = 0;
    virtual void SetMinFilter(int code) = 0;
    virtual void SetMagFilter(int code) = 0;
    // The active stage's filter codes as last set; -1 where not known.
    virtual void GetFilters(int& min, int& mag) const {
        min = -1;
        mag = -1;
    }
    virtual void SetAddressU(int code) = 0;
    virtual void SetAddressV(int code) = 0;
    virtual void SetColorOp(int code) = 0;
    virtual void SetAlphaOp(int code) = 0;
    virtual void ReservedStageSetting(int) {}
    virtual void BindImage(Image* image) = 0;
    virtual void UnbindTexturesFrom(int stage) = 0;
    virtual void PopMatrix() = 0;
    virtual void PushMatrix() = 0;
    virtual cMatrix4x4* GetViewMatrix() = 0;
    virtual cMatrix4x4* GetProjectionMatrix() = 0;
    virtual cMatrix4x4* GetWorldMatrix() = 0;
    virtual void SetViewMatrix(const cMatrix4x4* m) = 0;
    virtual void SetProjectionMatrix(const cMatrix4x4* m) = 0;
    virtual void SetWorldMatrix(const cMatrix4x4* m) = 0;
    virtual std::shared_ptr<Image> CreateImage() = 0;
    virtual std::shared_ptr<Combiner> CreateCombiner() = 0;
    virtual int ReservedCounter() { return 0; }
    virtual int GetFillMode() = 0;
    virtual int GetMaxTextureSize() = 0;
    virtual int GetMemoryStat() = 0;
    virtual int GetAtlasStat() = 0;
    virtual bool SupportsNonPow2Textures() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    void SetClipTRect(const TRect<float>& r) { SetClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }
};

}  // namespace Tesmi
