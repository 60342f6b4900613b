/*
 * Stands in for the real renderer so that start-up, display changes and shutdown can be tested
 * without a graphics device. Calls of interest append a line of text to a log owned by the test
 * and shared with the other fakes, so a test can compare the order of calls across services. The
 * remaining overrides are empty or return a default value. Init is the one call whose result a
 * test can choose.
 */
#pragma once
// A renderer that records the calls the registry and the main loop make and
// does nothing for the rest.
#include "graphics/Renderer.h"

#include <string>
#include <vector>

namespace Fakes {

using Tesmi::Combiner;
using Tesmi::Image;
using Tesmi::ImageBatchItem;
using Tesmi::ImageDrawParams;
using Tesmi::ImageMatrixBatchItem;
using Tesmi::LineVertex;
using Tesmi::LineVertex3D;
using Tesmi::Material;
using Tesmi::OsData;
using Tesmi::TesmiMatrix3;
using Tesmi::TesmiVector2;
using Tesmi::TesmiVector3;
using Tesmi::TRect;

// The overrides exist to make the class concrete. To test a further call, give its override a log
// line; existing tests that compare the full log may then need that line as well.
class Renderer : public Tesmi::Renderer {
public:
    // Keeps a reference and not a copy, so the log must outlive the renderer.
    explicit Renderer(std::vector<std::string>& log) : mLog(log) {}
    // Logged so that a test can see when the last owner lets go, relative to the other services'
    // shutdown and destruction.
    ~Renderer() override { mLog.push_back("~renderer"); }

    // The position is left out of the entry; just the size is recorded, as in
    // "renderer.SetViewport 800x600".
    void SetViewport(int, int, int w, int h) override {
        mLog.push_back("renderer.SetViewport " + std::to_string(w) + "x" + std::to_string(h));
    }
    // Full screen and windowed requests give different text, for example
    // "renderer.ChangeDisplayMode windowed 1024x768".
    void ChangeDisplayMode(bool fullscreen, int w, int h) override {
        mLog.push_back("renderer.ChangeDisplayMode " + std::string(fullscreen ? "full " : "windowed ") + std::to_string(w) + "x" + std::to_string(h));
    }
    void SetVSync(bool on) override {
        mLog.push_back(on ? "renderer.SetVSync 1" : "renderer.SetVSync 0");
    }
    // Logs before returning, so a failed start still shows that initialisation was tried. The
    // OsData pointer is ignored and may be null.
    bool Init(OsData*, int width, int height) override {
        mLog.push_back("renderer.Init " + std::to_string(width) + "x" + std::to_string(height));
        return mInitSucceeds;
    }
    bool ReleaseDevice() override {
        mLog.push_back("renderer.ReleaseDevice");
        return true;
    }

    void SetCoordScale(float, float) override {}
    // Returning {} value-initialises the result: false, 0, a null pointer or an empty shared_ptr,
    // depending on the return type.
    TesmiVector2 GetCoordScale() override { return {}; }
    // Leaves the four references untouched, so callers must set their variables beforehand if they
    // read them afterwards. GetBlendFunc does the same.
    void GetViewport(int&, int&, int&, int&) override {}
    bool IsVSync() override { return {}; }
    void SetClipRect(float, float, float, float) override {}
    TRect<float> GetClipRect() override { return {}; }
    void ClearClipRect() override {}
    // Reports false, as does EndFrame, so code that checks these results sees a frame that did not
    // begin.
    bool BeginFrame() override { return {}; }
    bool EndFrame() override { return {}; }
    void DrawLineList(LineVertex*, int) override {}
    void DrawLine(float, float, float, float, std::uint32_t) override {}
    void DrawLineV(TesmiVector2, TesmiVector2, std::uint32_t) override {}
    void DrawLineList3D(LineVertex3D*, int) override {}
    void DrawLine3D(float, float, float, float, float, float, std::uint32_t) override {}
    void DrawLine3DV(TesmiVector3, TesmiVector3, std::uint32_t) override {}
    void DrawRectOutlineMatrix(const TesmiMatrix3*, float, float, std::uint32_t) override {}
    void DrawRectOutline(float, float, float, float, std::uint32_t) override {}
    void FillRectMatrix(const TesmiMatrix3*, float, float, std::uint32_t) override {}
    void FillRect(float, float, float, float, std::uint32_t) override {}
    void DrawImageBatchMatrix(Image*, const ImageMatrixBatchItem*, int) override {}
    void DrawImageBatch(Image*, const ImageBatchItem*, int) override {}
    void DrawImageMatrixColored(Image*, const TesmiMatrix3*, std::uint32_t) override {}
    void DrawImageMatrix(Image*, const TesmiMatrix3*, const ImageDrawParams*) override {}
    void DrawImageColored(Image*, float, float, std::uint32_t) override {}
    void DrawImageParams(Image*, float, float, const ImageDrawParams*) override {}
    void DrawMaterialMatrix(Material*, const TesmiMatrix3*, std::uint32_t) override {}
    void DrawMaterial(Material*, float, float, std::uint32_t) override {}
    void SetRenderTarget(Image*) override {}
    void DrawTestPattern() override {}
    std::uint32_t GetClearColor() override { return {}; }
    void SetClearColor(std::uint32_t) override {}
    void ClearTarget() override {}
    void ClearDepth() override {}
    void SetBlendFactor(std::uint32_t) override {}
    std::uint32_t GetBlendFactor() override { return {}; }
    void SetLighting(bool) override {}
    void SetAlphaBlend(bool) override {}
    void SetBlendFunc(int, int) override {}
    void GetBlendFunc(int&, int&) override {}
    void SetFillMode(int) override {}
    bool SetActiveStage(int) override { return {}; }
    void SetMinFilter(int) override {}
    void SetMagFilter(int) override {}
    void SetAddressU(int) override {}
    void SetAddressV(int) override {}
    void SetColorOp(int) override {}
    void SetAlphaOp(int) override {}
    void BindImage(Image*) override {}
    void UnbindTexturesFrom(int) override {}
    void PopMatrix() override {}
    void PushMatrix() override {}
    // The three matrix getters return null; code under test must not dereference them.
    cMatrix4x4* GetViewMatrix() override { return {}; }
    cMatrix4x4* GetProjectionMatrix() override { return {}; }
    cMatrix4x4* GetWorldMatrix() override { return {}; }
    void SetViewMatrix(const cMatrix4x4*) override {}
    void SetProjectionMatrix(const cMatrix4x4*) override {}
    void SetWorldMatrix(const cMatrix4x4*) override {}
    // Gives an empty pointer, so nothing that needs a real image can run on this fake.
    std::shared_ptr<Image> CreateImage() override { return {}; }
    std::shared_ptr<Combiner> CreateCombiner() override { return {}; }
    int GetFillMode() override { return {}; }
    // Zero here is a plain default and describes no usable texture limit.
    int GetMaxTextureSize() override { return {}; }
    int GetMemoryStat() override { return {}; }
    int GetAtlasStat() override { return {}; }
    bool SupportsNonPow2Textures() override { return {}; }
    // Takes no mutex, so the pair gives no protection between threads.
    void Lock() override {}
    void Unlock() override {}

    std::vector<std::string>& mLog;
    // Set it to false before Init runs to follow the failure path; the call is logged either way.
    bool mInitSucceeds = true;  // what Init reports
};

}  // namespace Fakes
