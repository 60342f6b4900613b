#pragma once
// The Direct3D 9 stand-in: the objects and methods the renderer calls, over
// OpenGL 3.3 core through an SDL2 GL context. Objects are reference counted;
// every object is created with one reference and freed by its last Release.
//
// Threads: the device's GL context belongs to the thread that created the
// device. Textures may be created, locked and filled on any thread; their
// pixels stay in memory and reach GL on the device thread before first use.
// Once in GL, a managed texture lets go of its memory copy (GL's is the one
// kept: the context outlives every reset); a later lock of part of it gets
// that part (read from GL on the device thread, zeroed for writing on others)
// and its unlock sends the part, and a lock of the whole on the device thread
// takes the copy back from GL.
#include "platform/d3d9/D3D9Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

struct SDL_Window;

namespace D3D9Stand {
class DeviceShared;
class GlPipeline;
class PresentPacer;
}  // namespace D3D9Stand

class D3DUnknown {
public:
    virtual ULONG AddRef();
    virtual ULONG Release();

protected:
    D3DUnknown() = default;
    virtual ~D3DUnknown() = default;
    D3DUnknown(const D3DUnknown&) = delete;
    D3DUnknown& operator=(const D3DUnknown&) = delete;

private:
    std::atomic<ULONG> mRefs{1};
};

class IDirect3DTexture9;

class IDirect3DSurface9 : public D3DUnknown {
public:
    enum class Kind { BackBuffer, TextureLevel, Depth, SystemMemory };

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    // Stand-in internals.
    IDirect3DSurface9(Kind kind, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                      IDirect3DTexture9* container = nullptr);
    Kind GetKind() const { return mKind; }
    IDirect3DTexture9* GetContainer() const { return mContainer; }
    std::uint32_t* Pixels() { return mPixels.data(); }
    D3DPOOL Pool() const { return mDesc.Pool; }

private:
    Kind mKind;
    D3DSURFACE_DESC mDesc{};
    IDirect3DTexture9* mContainer;
    std::vector<std::uint32_t> mPixels;  // system-memory surfaces only
};

namespace D3D9Stand {

// A running 64-bit sum of what a frame draws: the same inputs in the same
// order give the same sum.
class FrameSum {
public:
    void AddBytes(const void* data, std::size_t size);
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "summed by its bytes");
        AddBytes(&value, sizeof value);
    }
    std::uint64_t Value() const { return mValue; }

private:
    std::uint64_t mValue = 0xcbf29ce484222325ull;
};

}  // namespace D3D9Stand

class IDirect3DTexture9 : public D3DUnknown {
public:
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);

    // Stand-in internals. A managed texture's pixels start zero, or are taken
    // from the vector given (width x height of them), which is left empty;
    // `inGlOnly`: they start zero in GL alone, with no copy in memory.
    IDirect3DTexture9(std::shared_ptr<D3D9Stand::DeviceShared> shared, UINT width, UINT height,
                      DWORD usage, D3DPOOL pool, std::vector<std::uint32_t>* pixels = nullptr,
                      bool inGlOnly = false);
    ~IDirect3DTexture9() override;
    UINT Width() const { return mWidth; }
    UINT Height() const { return mHeight; }
    bool IsRenderTarget() const { return (mUsage & D3DUSAGE_RENDERTARGET) != 0; }
    // Device thread only: the GL texture, made or refreshed from memory.
    unsigned GlTexture() {
        // Most draws find it made and unchanged since.
        if (mGlTexture != 0 && !mDirty.load(std::memory_order_acquire)) return mGlTexture;
        return RefreshGlTexture();
    }
    // The GL texture when made and unchanged since (0 otherwise).
    unsigned ReadyGlTexture() const {
        return mDirty.load(std::memory_order_acquire) ? 0u : mGlTexture;
    }
    // Device thread only: the framebuffer object of a render target.
    unsigned GlFramebuffer();

    // Whether the pixels are kept in memory (false once GL holds the only copy).
    bool HoldsPixels() const { return !mHeldByGl.load(std::memory_order_acquire); }
    // Names what the texture holds: a number no other texture or content of
    // this one had, renewed whenever its pixels may have changed.
    std::uint64_t Content() const { return mContent.load(std::memory_order_acquire); }
    void NoteNewContent();

private:
    // A rectangle locked or waiting to be sent, its pixels packed.
    struct Part {
        RECT rect{};
        std::vector<std::uint32_t> pixels;
        bool readOnly = false;
    };

    unsigned RefreshGlTexture();
    // Device thread: makes the GL texture from the pixels in memory, or
    // zeroed with the parts written since when GL alone holds them.
    void MakeGlTexture();
    // Device thread: sends the parts written since GL took the pixels.
    void SendParts();
    // Device thread: GL's pixels of the rectangle, packed.
    void ReadFromGl(const RECT& rect, std::uint32_t* out);

    std::shared_ptr<D3D9Stand::DeviceShared> mShared;
    UINT mWidth, mHeight;
    DWORD mUsage;
    IDirect3DSurface9 mLevel0;
    std::vector<std::uint32_t> mPixels;  // managed textures keep their pixels here until in GL
    std::atomic<bool> mHeldByGl{false};
    Part mLockedPart;                    // the part under a lock while GL holds the pixels
    std::mutex mPartsMutex;
    std::vector<Part> mParts;  // parts written since, in order, to be sent
    std::atomic<bool> mDirty{true};
    std::atomic<bool> mLocked{false};
    std::atomic<std::uint64_t> mContent{0};
    unsigned mGlTexture = 0;
    unsigned mGlFramebuffer = 0;
};

class IDirect3DDevice9 : public D3DUnknown {
public:
    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport);
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT SetFVF(DWORD fvf);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride);
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared);
    // Stand-in extension: a one-level managed A8R8G8B8 texture whose level
    // takes the pixels (width x height, 0xAARRGGBB, rows top first) without
    // a copy; the vector is left empty. Refused as CreateTexture would refuse
    // that texture, and for a vector of another size, the vector untouched.
    HRESULT CreateManagedTextureFrom(UINT width, UINT height, std::vector<std::uint32_t>& pixels,
                                     IDirect3DTexture9** texture);
    // Stand-in extension: a one-level managed A8R8G8B8 texture that never
    // keeps its pixels in memory. They start zero, made in GL at first use;
    // a rectangle locked is sent to GL at the next use, and the whole
    // texture locked comes back from GL, as for any managed texture GL holds.
    HRESULT CreateManagedTextureInGl(UINT width, UINT height, IDirect3DTexture9** texture);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                      BOOL discard, IDirect3DSurface9** surface, HANDLE* shared);
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);

    // Stand-in extension, the frame check: between its begin and end, clears,
    // draws and the present of frames drawn into the back buffer are summed
    // up instead of done (state changes still apply). The end gives the sum
    // and whether it stands for the frame's picture: false when the frame
    // drew into a texture, read a target back or reset, or when the window
    // may have lost its picture since the last present. The begin is
    // refused (false) where back-buffer drawing is off.
    bool BeginFrameCheck();
    bool EndFrameCheck(std::uint64_t& sum);
    // In place of a present whose frame equals the one shown: paces as a
    // present does, draws and swaps nothing.
    void PresentUnchanged();

    // Stand-in internals: made by IDirect3D9::CreateDevice.
    IDirect3DDevice9(SDL_Window* window, void* context, const D3DPRESENT_PARAMETERS& parameters);
    ~IDirect3DDevice9() override;
    bool Initialise();

private:
    bool OnDeviceThread() const;
    // DrawPrimitiveUP's short way, for a draw that joins the batch being
    // gathered: no trace, no upload; false when the draw needs the whole way.
    bool JoinDrawQuickly(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                         UINT stride);
    [[gnu::noinline]] HRESULT DrawUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                     const void* vertices, UINT stride);
    void ApplyParameters();
    void BindTarget() {
        if (!mTargetSent) SendTarget();
    }
    // The back buffer is the target and its drawing is switched off.
    bool DropsDrawing() const;
    void SendTarget();
    bool WindowCanHoldBackBuffer() const;
    void PlaceBackBuffer(bool inWindow);
    void ReadWindowRows(UINT width, UINT height, std::uint32_t* out);
    void SumClearOrDraw();
    void NoteTargetChanging();

    SDL_Window* mWindow;
    void* mContext;
    D3DPRESENT_PARAMETERS mParameters;
    std::shared_ptr<D3D9Stand::DeviceShared> mShared;
    std::unique_ptr<D3D9Stand::GlPipeline> mPipeline;
    std::unique_ptr<D3D9Stand::PresentPacer> mPacer;
    IDirect3DSurface9* mBackBuffer = nullptr;
    IDirect3DSurface9* mAutoDepth = nullptr;
    IDirect3DSurface9* mRenderTarget = nullptr;  // holds a reference
    IDirect3DSurface9* mDepthStencil = nullptr;  // holds a reference
    IDirect3DTexture9* mTextures[8] = {};        // hold references
    int mTextureStages = 0;  // stages up to the last one holding a texture
    // The pipeline draws into the current target; cleared whenever the
    // target or the back buffer's place changes.
    bool mTargetSent = false;
    // The back buffer is the window's own framebuffer when that has its size
    // and alpha; otherwise a framebuffer object copied to the window.
    bool mBackBufferInWindow = false;
    int mWindowAlphaBits = 0;
    unsigned mBackBufferTexture = 0;
    unsigned mBackBufferFramebuffer = 0;
    bool mInScene = false;
    // The frame check: on, its sum, and whether the sum still stands for the frame.
    bool mChecking = false;
    bool mCheckSummable = false;
    D3D9Stand::FrameSum mCheckSum;
    // The window's picture changes that the device learns of (NoteWindowPictureLost).
    unsigned mPictureLosses = 0;
};

class IDirect3D9 : public D3DUnknown {
public:
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);
};

// Creates the Direct3D object; null for an unknown SDK version.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

namespace D3D9Stand {

// The SDL window behind a window handle of the platform layer.
SDL_Window* WindowFromHandle(HWND window);

// Sets the SDL GL attributes the device needs (GL 3.3 core, 8-bit alpha).
// Call before creating the window that the device will draw into.
void PrepareWindowAttributes();

// Switches for tests: report power-of-two-only textures, and a smaller
// largest texture side (0 restores the real limit).
void SetForcePow2(bool on);
void SetMaxTextureSizeOverride(int size);

// Test hook: sees each state change, texture bind, draw and reset a device
// receives, as the call's name and its two main arguments. Null switches it off.
using CallTrace = std::function<void(const char* call, DWORD first, DWORD second)>;
void SetCallTrace(CallTrace trace);

// Bench hook: sees every draw a device sends, into the back buffer or into a
// render target texture, with what another program needs to draw it the same
// way. Null switches it off.
struct CapturedDraw {
    unsigned targetTexture;  // the GL texture of the render target drawn into; 0 for the back buffer
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    const void* vertices;
    UINT stride;
    DWORD fvf;
    int textureStages;   // stages up to the last one holding a texture
    unsigned glTexture;  // stage 0's GL texture; 0 for none
    UINT textureWidth, textureHeight;
    bool alphaBlend;
    DWORD srcBlend, destBlend;
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;  // stage 0
    DWORD minFilter, magFilter, addressU, addressV;                       // stage 0
    D3DMATRIX transform;  // world, then view, then projection
    DWORD viewportX, viewportY, viewportWidth, viewportHeight;  // from the back buffer's top left
};
using DrawCapture = std::function<void(const CapturedDraw&)>;
void SetDrawCapture(DrawCapture capture);
// Bench hook: called by Present on the device's thread once the frame is
// drawn and before it is shown, while the back buffer still holds it (after
// the swap a full-screen window's back buffer is undefined). Null switches it off.
using PresentCapture = std::function<void()>;
void SetPresentCapture(PresentCapture capture);

// Test hook: counts every GL call the stand-in makes from the start until
// the stop (calls on any thread, device or not, of the GL functions it uses).
void StartGlCallCount();
long GlCallCount();
void StopGlCallCount();
// The draw calls every device has sent to GL since the last reset (any thread).
void ResetDrawCallCount();
long DrawCallCount();

// Test switch: every stage set-up is drawn by the general stage shader
// instead of the shader made for its combination of operations.
void SetGeneralStageShader(bool on);
// Devices made after this call write vertices into a mapped buffer (on, the
// default, where GL has such buffers) or gather and upload them (off).
void SetMappedVertexStream(bool on);

// Test switch for runs that read no pixels of the window: off, clears and
// draws into the back buffer are checked and dropped, and Present shows
// nothing (it still paces and frees what waits for the device thread).
// Textures and their render targets draw as ever, so what the program reads
// back of its own drawing is the same. On by default; a program's frames
// are still built in full, only GL is spared their submission.
void SetBackBufferDrawing(bool on);
bool BackBufferDrawing();
// Test switch: off, Present neither waits for the next retrace nor counts
// itself in the pacing, so a frame drawn once more lets no time pass on a
// scripted clock and leaves the pacing of the frames after it as it was.
// On by default.
void SetPresentPacing(bool on);
bool PresentPacing();

// The window may have lost what it showed (uncovered, resized, shown again):
// the next frame is presented even when it equals the last one.
void NoteWindowPictureLost();
// How many times that was noted (the window's events come when the display sends them).
unsigned WindowPictureLosses();

// How many times a GL call was attempted on a thread other than the device's
// (each such attempt is refused). Always 0 in a correct program.
long OffThreadGlCalls();

}  // namespace D3D9Stand
