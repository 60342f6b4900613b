#pragma once
// The renderer on the Direct3D 9 device: a shadow copy of every state it uses
// (sent only on change), the view matrix and a 64-deep world-matrix stack,
// user-pointer draws of the vertex formats, the frame (begin, clear, end,
// present), render-to-texture targets, display mode and vertical sync by
// device reset, and the frame lock that texture work on other threads waits on.
#include "core/CritSect.h"
#include "graphics/RectanglePacker.h"
#include "graphics/RendererCommon.h"
#include "platform/d3d9/D3D9.h"

#include <memory>
#include <vector>

namespace Tesmi {

class D3DTexture;

class D3D9Renderer : public RendererCommon {
public:
    static constexpr int kStages = 8;
    static constexpr int kWorldStackDepth = 64;

    D3D9Renderer();
    ~D3D9Renderer() override;

    // The registry's renderer as a Direct3D 9 renderer (null when there is none).
    static std::shared_ptr<D3D9Renderer> Current();

    void ApplyRenderStates() override;
    void SetCoordScale(float sx, float sy) override { mCoordScale = TesmiVector2(sx, sy); }
    TesmiVector2 GetCoordScale() override { return mCoordScale; }
    void SetViewport(int x, int y, int w, int h) override;
    void ChangeDisplayMode(bool fullscreen, int w, int h) override;
    bool IsVSync() override { return mVSync; }
    void SetVSync(bool on) override;
    bool BeginFrame() override;
    bool BeginFrameToBeCovered() override;
    bool EndFrame() override;
    bool BeginFrameCheck() override;
    bool EndFrameCheck(std::uint64_t& sum) override;
    void PresentUnchanged() override;
    bool Init(OsData* osData, int width, int height) override;
    bool ReleaseDevice() override;
    void DrawLineList(LineVertex* vertices, int count) override;
    void DrawLineList3D(LineVertex3D* vertices, int count) override;
    void SetRenderTarget(Image* image) override;
    std::uint32_t GetClearColor() override { return mClearColor; }
    void SetClearColor(std::uint32_t colour) override { mClearColor = colour; }
    void ClearTarget() override;
    void ClearDepth() override;
    void SetBlendFactor(std::uint32_t colour) override;
    std::uint32_t GetBlendFactor() override { return mBlendFactor; }
    void SetLighting(bool on) override;
    void SetAlphaBlend(bool on) override;
    void SetBlendFunc(int src, int dst) override;
    void GetBlendFunc(int& src, int& dst) override;
    void SetFillMode(int code) override;
    bool SetActiveStage(int stage) override;
    void SetMinFilter(int code) override;
    void SetMagFilter(int code) override;
    void GetFilters(int& min, int& mag) const override;
    void SetAddressU(int code) override;
    void SetAddressV(int code) override;
    void SetColorOp(int code) override;
    void SetAlphaOp(int code) override;
    void BindImage(Image* image) override;
    void UnbindTexturesFrom(int stage) override;
    void PopMatrix() override;
    void PushMatrix() override;
    cMatrix4x4* GetViewMatrix() override { return &mView; }
    cMatrix4x4* GetProjectionMatrix() override { return &mProjection; }
    cMatrix4x4* GetWorldMatrix() override { return &mWorldStack[mWorldIndex]; }
    void SetViewMatrix(const cMatrix4x4* m) override;
    void SetProjectionMatrix(const cMatrix4x4* m) override;
    void SetWorldMatrix(const cMatrix4x4* m) override;
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    int GetFillMode() override { return mFillMode; }
    int GetMaxTextureSize() override;
    bool SupportsNonPow2Textures() override;
    void Lock() override { mFrameLock.Enter(); }
    void Unlock() override { mFrameLock.Leave(); }

    void ApplyDefaultMaterial() override;
    void ApplyImageStates(Image* image, bool alphaBlend) override;
    void FillQuad(float x, float y, float w, float h, std::uint32_t colour) override;
    void FillQuadMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) override;
    void DrawTexturedQuad(Image* image, float x, float y, float w, float h, std::uint32_t colour,
                          const Quad* texCoords) override;
    void DrawTexturedQuadMatrix(Image* image, const TesmiMatrix3* m, float w, float h,
                                std::uint32_t colour, const Quad* texCoords) override;
    void DrawQuadBatchMatrix(const Quad* texCoords, const ImageMatrixBatchItem* items,
                             int n) override;
    void DrawQuadBatch(const Quad* texCoords, const ImageBatchItem* items, int n) override;
    void DrawQuadUnclipped(float x, float y, float w, float h, std::uint32_t colour,
                           const Quad* texCoords, int count) override;
    void DrawQuadMatrixUnclipped(const TesmiMatrix3* m, float w, float h, std::uint32_t colour,
                                 const Quad* texCoords, int count) override;

    virtual void SetTextureDirect(IDirect3DTexture9* texture);
    virtual void SetTexCoordIndex(int index);

    // DrawTriangleList and BuildQuad are defined inline in the renderer's
    // source, where every image draw runs through them.
    void DrawTriangleList(RenderVertex* vertices, int count);
    void DrawTrianglesClipped(RenderVertex* vertices, int count);
    static void BuildQuad(RenderVertex* buffer, float x, float y, float w, float h,
                          std::uint32_t colour, const Quad* texCoords);
    static void BuildQuadMatrix(RenderVertex* buffer, const TesmiMatrix3* m, float w, float h,
                                std::uint32_t colour, const Quad* texCoords);
    void ResetStateCache();
    void ResetDevice(D3DPRESENT_PARAMETERS& parameters);
    // A place of width x height pixels in a texture shared by small pictures,
    // so that a screen's pictures bind few textures and their quads join into
    // few draw calls: in the first page with room for it, else in a new one.
    // A page is held weakly: it lives while a picture in it does, and keeps
    // its pixels on the device alone. False when shared pages are off or the
    // place cannot be had.
    bool PlaceInSharedPage(int width, int height, std::shared_ptr<D3DTexture>& page, int& x, int& y);
    // On by default; off, every picture keeps a texture of its own.
    static void SetSharedPages(bool on);
    void RegisterTexture(const std::shared_ptr<D3DTexture>& texture);
    void UnregisterTexture(const D3DTexture* texture);
    // Entries of the reset registry (each rebuilt at a device reset while alive).
    std::size_t RegisteredTextureCount() const { return mTextures.size(); }
    // Whether a device result is a success; reports nothing.
    static bool CheckResult(HRESULT result, const char* source, int line);

    IDirect3DDevice9* GetDevice() const { return mDevice; }
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return mPresentParameters; }

private:
    struct StageCache {
        int minFilter, magFilter, texCoordIndex, colorOp, alphaOp;
        IDirect3DTexture9* texture;
        int addressU, addressV;
    };

    // Starts a frame on the current target, cleared or left as it is.
    bool Begin(bool clear);
    // Whether an image draw finds every state it needs in place already.
    bool ImageStatesInPlace(Image* image, bool alphaBlend) const;
    bool ImageStagesInPlace() const;
    [[gnu::noinline]] void SetImageStates(Image* image, bool alphaBlend);
    void SendViewportAndProjection(int x, int y, int w, int h);
    void SendStage(int stage);
    // The image's device texture (null for none), its pending pixels sent.
    static IDirect3DTexture9* DeviceTextureOf(Image* image);
    // Binds the image's texture to the active stage with its addressing.
    void BindImageTexture(Image* image, IDirect3DTexture9* texture);
    // Sets a stage's texture on the device and in the shadow copy.
    void SendTexture(int stage, IDirect3DTexture9* texture);
    void SetVertexFormat(DWORD fvf);
    void SetSampler(D3DSAMPLERSTATETYPE type, int StageCache::*field, int code, int tableSize,
                    const DWORD* table);
    void SetStageOp(D3DTEXTURESTAGESTATETYPE type, int StageCache::*field, int code);
    template <class Item, class Builder>
    void DrawBatch(const Quad* texCoords, const Item* items, int n, Builder build);

    TesmiVector2 mCoordScale{1, 1};
    IDirect3D9* mD3D = nullptr;
    IDirect3DDevice9* mDevice = nullptr;
    Image* mRenderTarget = nullptr;
    HWND mWindow = nullptr;
    bool mVSync = false;
    bool mStatesDirty = false;
    std::int16_t mWorldIndex = 0;
    std::uint32_t mClearColor = 0xFF000000u;
    cMatrix4x4 mView;
    cMatrix4x4 mWorldStack[kWorldStackDepth];
    StageCache mStages[kStages] = {};
    unsigned mTexturedStages = 0;  // bit s: stage s holds a texture
    DWORD mFvf = 0;                // the vertex format last set; 0 for unknown
    const D3DMATERIAL9* mMaterial = nullptr;
    int mBlendSrc = kBlendSrcAlpha, mBlendDst = kBlendInvSrcAlpha;
    int mFillMode = kFillSolid;
    bool mAlphaBlend = true, mLighting = false;
    int mActiveStage = 0;
    std::uint32_t mBlendFactor = 0;
    D3DPRESENT_PARAMETERS mPresentParameters{};
    D3DCAPS9 mCaps{};
    std::vector<std::weak_ptr<D3DTexture>> mTextures;
    // The shared pages alive, in the order they were opened, with their free room.
    struct SharedPage {
        std::weak_ptr<D3DTexture> texture;
        RectanglePacker places;
    };
    std::vector<SharedPage> mPages;
    CritSect mFrameLock;
};

}  // namespace Tesmi
