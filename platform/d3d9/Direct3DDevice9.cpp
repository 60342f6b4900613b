// The stand-in device. Texture targets are framebuffer objects. The back
// buffer is the window's own framebuffer when the window has its size and an
// alpha channel; otherwise it is a framebuffer object (RGBA8, so its alpha is
// kept) that Present copies to the window, scaled to the window's size as a
// flip-model swap chain does.
#include "platform/d3d9/D3D9.h"

#include "platform/d3d9/DeviceShared.h"
#include "platform/d3d9/GlPipeline.h"
#include "platform/d3d9/PresentPacer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>

using D3D9Stand::kStageCount;

namespace {

// Implements the device on one GL context: state setters pass their values to the pipeline, and
// draws bind the target, collect the textures and hand the vertices on. The pipeline may hold
// draws back, so code that shows, reads or replaces a target flushes it first, and code that binds
// GL objects directly makes it forget its bindings. Initialise has to succeed before drawing,
// since it makes the shared state and the pipeline. Between BeginFrameCheck and EndFrameCheck
// clears and draws are only folded into a checksum, so a caller can compare frames without
// rendering them.
std::atomic<bool> gBackBufferDrawing{true};
std::atomic<bool> gPresentPacing{true};
// How many times the window may have lost its picture.
std::atomic<unsigned> gPictureLosses{0};

// The program destroys its window before the renderer lets the device go, and
// destroying a window releases its current context. The clean-up then makes
// the context current on a hidden window of its own, returned for destroying.
SDL_Window* MakeContextCurrentForCleanUp(SDL_GLContext context) {
    // Null tells the caller that there is no window to destroy afterwards.
    if (SDL_GL_GetCurrentContext() == context) return nullptr;
    // A context can only be current together with a window, and a hidden one of 1 by 1 pixel is
    // enough for deleting objects.
    SDL_Window* spare = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (spare != nullptr) SDL_GL_MakeCurrent(spare, context);
    return spare;
}

}  // namespace

IDirect3DDevice9::IDirect3DDevice9(SDL_Window* window, void* context,
                                   const D3DPRESENT_PARAMETERS& parameters)
    : mWindow(window),
      mContext(context),
      mParameters(parameters),
      mPacer(std::make_unique<D3D9Stand::PresentPacer>()) {}

// The order matters here: the hook goes first, the context is made current, references are
// released, then the pipeline, the queued names and the back buffer's own objects are deleted. The
// shared state is marked dead before the context goes, so that from then on MayCallGl answers
// false to whoever still holds that state.
IDirect3DDevice9::~IDirect3DDevice9() {
    // The stages and targets may hold the last reference to a texture, whose
    // release deletes its GL names: the context must be current before.
    const bool mayCallGl = mShared != nullptr && mShared->MayCallGl();
    // The hook captures this device and uses its pipeline, so it must be gone before the releases
    // and deletions below could run it through BeforeGl.
    if (mShared != nullptr) mShared->SetBeforeGl(nullptr);
    SDL_Window* spare = mayCallGl ? MakeContextCurrentForCleanUp(static_cast<SDL_GLContext>(mContext)) : nullptr;
    for (IDirect3DTexture9*& texture : mTextures) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    if (mRenderTarget != nullptr) mRenderTarget->Release();
    if (mDepthStencil != nullptr) mDepthStencil->Release();
    if (mAutoDepth != nullptr) mAutoDepth->Release();
    if (mBackBuffer != nullptr) mBackBuffer->Release();
    if (mayCallGl) {
        mPipeline.reset();
        // Names queued by other threads have to be deleted while the context still exists.
        mShared->FlushDeletions();
        // GL ignores the name 0, so these two calls need no test for a back buffer that lived in
        // the window.
        glDeleteFramebuffers(1, &mBackBufferFramebuffer);
        glDeleteTextures(1, &mBackBufferTexture);
        mShared->MarkDead();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
        if (spare != nullptr) SDL_DestroyWindow(spare);
    } else if (mShared != nullptr) {
        // Off the device thread the context cannot be touched; let it go with the process.
        mPipeline.release();
        mShared->MarkDead();
    } else {
        // Without shared state Initialise never began, so the context is the only GL thing to
        // dispose of.
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    }
}

// More than a query: off the owning thread MayCallGl also counts a refused call. Use it where GL
// work is about to follow, and MayCallGlQuickly where a refusal should leave no mark.
bool IDirect3DDevice9::OnDeviceThread() const { return mShared->MayCallGl(); }

// Only drawing aimed at the back buffer is dropped. Draws into a texture still happen, so its
// content is right when drawing is switched on again. Having no target set counts as the back
// buffer.
bool IDirect3DDevice9::DropsDrawing() const {
    return !gBackBufferDrawing.load(std::memory_order_relaxed) &&
           (mRenderTarget == nullptr || mRenderTarget->GetKind() == IDirect3DSurface9::Kind::BackBuffer);
}

namespace D3D9Stand {

void SetBackBufferDrawing(bool on) { gBackBufferDrawing = on; }
bool BackBufferDrawing() { return gBackBufferDrawing; }
void SetPresentPacing(bool on) { gPresentPacing = on; }
bool PresentPacing() { return gPresentPacing; }
// Relaxed order is enough, because readers only compare the count with an earlier one and no other
// data is published through it.
void NoteWindowPictureLost() { gPictureLosses.fetch_add(1, std::memory_order_relaxed); }
unsigned WindowPictureLosses() { return gPictureLosses.load(std::memory_order_relaxed); }

// 64-bit FNV-1a, eight bytes a step where it can.
void FrameSum::AddBytes(const void* data, std::size_t size) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Folding whole words gives another value than the bytewise hash would, and one that depends
    // on the machine's byte order, so sums are for comparing within a run. 20 bytes take two word
    // steps and then four byte steps. The memcpy lets the data start at an address that is not a
    // multiple of 8.
    for (; size >= 8; size -= 8, bytes += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        mValue = (mValue ^ word) * kPrime;
    }
    for (; size > 0; --size, ++bytes) mValue = (mValue ^ *bytes) * kPrime;
}

}  // namespace D3D9Stand

// Has to run on the thread that will own the device, because DeviceShared records its creating
// thread as the owner. After a false answer the device must be released; the destructor copes with
// a pipeline that was not made yet.
bool IDirect3DDevice9::Initialise() {
    mShared = std::make_shared<D3D9Stand::DeviceShared>();
    if (SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) != 0) return false;
    // The library gives the version as ten times the major number plus the minor one, so 33 is GL
    // 3.3.
    if (epoxy_gl_version() < 33) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    D3D9Stand::RecordGlMaxTextureSize(maxSize);

    // A new context has the window's framebuffer bound, so this asks for the window's alpha bits.
    // WindowCanHoldBackBuffer relies on the answer for the rest of the device's life.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &mWindowAlphaBits);

    mPipeline = std::make_unique<D3D9Stand::GlPipeline>();
    if (!mPipeline->Create()) return false;
    // Installed before ApplyParameters, since PlaceBackBuffer already goes through this hook when
    // it makes a framebuffer object.
    mShared->SetBeforeGl([this] {
        mPipeline->Flush();
        mPipeline->ForgetBindings();
    });
    ApplyParameters();
    // An error left by any GL call above, the back buffer's creation included, makes the whole
    // start fail.
    return glGetError() == GL_NO_ERROR;
}

// (Re)creates the back buffer at the parameters' size and applies the
// presentation interval and the windowed flag.
void IDirect3DDevice9::ApplyParameters() {
    // If either side is zero both are taken from the window: 800 by 0 in a window of 1024 by 768
    // becomes 1024 by 768. The floor of 1 keeps the sizes usable when the window reports nothing.
    if (mParameters.BackBufferWidth == 0 || mParameters.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(mWindow, &w, &h);
        mParameters.BackBufferWidth = UINT(w > 0 ? w : 1);
        mParameters.BackBufferHeight = UINT(h > 0 ? h : 1);
    }
    const UINT width = mParameters.BackBufferWidth, height = mParameters.BackBufferHeight;
    // Draws gathered for the old back buffer must reach GL before its storage is deleted.
    mPipeline->Flush();
    // A new size needs new storage when the back buffer is a framebuffer object.
    if (mBackBufferTexture != 0) {
        glDeleteFramebuffers(1, &mBackBufferFramebuffer);
        glDeleteTextures(1, &mBackBufferTexture);
        // PlaceBackBuffer makes a texture only while this name is 0, so zeroing it is what brings
        // storage of the new size.
        mBackBufferFramebuffer = mBackBufferTexture = 0;
    }
    PlaceBackBuffer(WindowCanHoldBackBuffer());

    if (mBackBuffer != nullptr) mBackBuffer->Release();
    // While the old back buffer is the render target, mRenderTarget still holds a reference to it.
    // The new surface therefore gets another address, and SetRenderTarget below cannot take it for
    // the current target and return early.
    mBackBuffer = new IDirect3DSurface9(IDirect3DSurface9::Kind::BackBuffer, width, height,
                                        D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    if (mAutoDepth != nullptr) mAutoDepth->Release();
    mAutoDepth = nullptr;
    if (mParameters.EnableAutoDepthStencil)
        mAutoDepth = new IDirect3DSurface9(IDirect3DSurface9::Kind::Depth, width, height,
                                           mParameters.AutoDepthStencilFormat, D3DPOOL_DEFAULT);
    // This also sets the viewport to the whole of the new back buffer.
    SetRenderTarget(0, mBackBuffer);
    SetDepthStencilSurface(mAutoDepth);

    const bool vsync = mParameters.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    // The rate stays 0 when the window's display or its mode cannot be found.
    const int refresh =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    mPacer->Configure(vsync, refresh);
    // Desktop full screen keeps the desktop's resolution, so the window may end up at another size
    // than the back buffer. The place chosen above was for the size before this call; Present
    // looks again after each swap and moves the back buffer if needed.
    SDL_SetWindowFullscreen(mWindow, mParameters.Windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    mPipeline->ForgetBindings();
}

bool IDirect3DDevice9::WindowCanHoldBackBuffer() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    // Drawing straight into the window saves the copy in Present, but it needs stored alpha and an
    // exact match of sizes. A back buffer of 800 by 600 in a window of 1600 by 1200 gets a
    // framebuffer object.
    return mWindowAlphaBits >= 8 && UINT(w) == mParameters.BackBufferWidth &&
           UINT(h) == mParameters.BackBufferHeight;
}

// Puts the back buffer into the window's framebuffer or into a framebuffer
// object of its own. What it held is lost, as at a reset.
void IDirect3DDevice9::PlaceBackBuffer(bool inWindow) {
    D3D9Stand::NoteWindowPictureLost();
    mBackBufferInWindow = inWindow;
    // Until SendTarget has passed the new framebuffer to the pipeline, JoinDrawQuickly must
    // refuse, or draws would go on into the old place.
    mTargetSent = false;
    // A framebuffer object made earlier is used again without a size check, because
    // ApplyParameters deletes it whenever the parameters are applied anew.
    if (inWindow || mBackBufferTexture != 0) return;
    mShared->BeforeGl();
    glGenTextures(1, &mBackBufferTexture);
    glGenFramebuffers(1, &mBackBufferFramebuffer);
    glBindTexture(GL_TEXTURE_2D, mBackBufferTexture);
    // Only level 0 gets storage. GL starts a texture with a mipmapping filter and a high level
    // limit, under which it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mParameters.BackBufferWidth),
                 GLsizei(mParameters.BackBufferHeight), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, mBackBufferFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           mBackBufferTexture, 0);
}

// Tells the pipeline which framebuffer to draw into and how large it is. A texture target uses the
// framebuffer of the texture that contains the surface; anything else means the back buffer, which
// is framebuffer 0 while it lives in the window.
void IDirect3DDevice9::SendTarget() {
    mTargetSent = true;
    if (mRenderTarget != nullptr &&
        mRenderTarget->GetKind() == IDirect3DSurface9::Kind::TextureLevel) {
        IDirect3DTexture9* texture = mRenderTarget->GetContainer();
        mPipeline->SetTarget(texture->GlFramebuffer(), texture->Width(), texture->Height());
        return;
    }
    mPipeline->SetTarget(mBackBufferInWindow ? 0u : mBackBufferFramebuffer,
                         mParameters.BackBufferWidth, mParameters.BackBufferHeight);
}

// The answer is the same every time, so a caller's handling of a lost device is not entered.
HRESULT IDirect3DDevice9::TestCooperativeLevel() { return D3D_OK; }

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    D3D9Stand::Trace("Reset", parameters->PresentationInterval, DWORD(parameters->Windowed));
    // The reset discards the picture, so a frame check under way can no longer vouch for its sum.
    mCheckSummable = false;
    mParameters = *parameters;
    ApplyParameters();
    // Like a device reset, the stages lose their textures.
    for (DWORD stage = 0; stage < kStageCount; ++stage) SetTexture(stage, nullptr);
    return D3D_OK;
}

// Starts a frame whose clears and draws are summed instead of drawn. It refuses while a check is
// running, off the device thread, or when back buffer drawing is off.
bool IDirect3DDevice9::BeginFrameCheck() {
    if (mChecking || !OnDeviceThread() || !gBackBufferDrawing) return false;
    mChecking = true;
    const unsigned losses = gPictureLosses.load(std::memory_order_relaxed);
    // The sum may stand only if no picture was lost since the last check began. After a loss the
    // window may no longer show the frame the sum would be compared with.
    mCheckSummable = losses == mPictureLosses;
    // Taking over the new count means that one loss disqualifies this frame, while the next one
    // can stand again.
    mPictureLosses = losses;
    mCheckSum = D3D9Stand::FrameSum{};
    // The size goes in first, so that the same draws at another back buffer size give another sum.
    mCheckSum.Add(mParameters.BackBufferWidth);
    mCheckSum.Add(mParameters.BackBufferHeight);
    return true;
}

// The sum is written whenever a check was running, even if the answer is false; only true means
// that it may be used to recognise a frame. Without a running check it is left untouched.
bool IDirect3DDevice9::EndFrameCheck(std::uint64_t& sum) {
    if (!mChecking) return false;
    mChecking = false;
    sum = mCheckSum.Value();
    // A picture lost during the frame is lost for it too.
    return mCheckSummable && gBackBufferDrawing &&
           gPictureLosses.load(std::memory_order_relaxed) == mPictureLosses;
}

// The counterpart of Present for a frame that needs no new picture: there is no swap, but gathered
// draws and queued deletions are still carried out, and the pacing keeps the caller at its usual
// rate.
void IDirect3DDevice9::PresentUnchanged() {
    if (!OnDeviceThread()) return;
    mPipeline->Flush();
    mShared->FlushDeletions();
    if (gPresentPacing) mPacer->AfterPresent();
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    // The frame check's present: the frame is summed, not shown.
    if (mChecking) return D3D_OK;
    // With back buffer drawing off there is no picture to swap, yet draws into textures may be
    // waiting and names may be queued for deletion, so both are dealt with before the pacing.
    if (!gBackBufferDrawing) {
        mPipeline->Flush();
        mShared->FlushDeletions();
        if (gPresentPacing) mPacer->AfterPresent();
        return D3D_OK;
    }
    // The flush comes before the hook, so that the hook finds the whole frame drawn.
    mPipeline->Flush();
    D3D9Stand::CapturePresent();
    if (!mBackBufferInWindow) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GL_GetDrawableSize(mWindow, &windowWidth, &windowHeight);
        const GLint width = GLint(mParameters.BackBufferWidth);
        const GLint height = GLint(mParameters.BackBufferHeight);
        // The two binds below happen behind the pipeline's back, so what it remembers as bound
        // would be wrong afterwards.
        mPipeline->ForgetBindings();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackBufferFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The back buffer's row 0 is its top row; the window's is its bottom row.
        const GLenum filter = width == windowWidth && height == windowHeight ? GL_NEAREST : GL_LINEAR;
        // The destination's bottom and top are given swapped, which turns the picture over during
        // the copy: with 600 rows on both sides, row 0 of the back buffer lands in row 599 of the
        // window, its top one.
        glBlitFramebuffer(0, 0, width, height, 0, windowHeight, windowWidth, 0,
                          GL_COLOR_BUFFER_BIT, filter);
    }
    SDL_GL_SwapWindow(mWindow);
    // GL takes the window's size anew when a viewport is set: without one, a
    // window grown to full screen took the next frame at its old size.
    if (mBackBufferInWindow) mPipeline->ForgetViewport();
    mShared->FlushDeletions();
    if (gPresentPacing) mPacer->AfterPresent();
    // A window that changed size takes the back buffer out of, or back into, its framebuffer.
    const bool inWindow = WindowCanHoldBackBuffer();
    // Moving the back buffer discards its content, so it waits until the finished frame has been
    // swapped.
    if (inWindow != mBackBufferInWindow) PlaceBackBuffer(inWindow);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
    // A second BeginScene without an EndScene between them is an error, and so is an EndScene
    // without a BeginScene.
    if (mInScene || !OnDeviceThread()) return D3DERR_INVALIDCALL;
    mShared->FlushDeletions();
    mInScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
    if (!mInScene) return D3DERR_INVALIDCALL;
    mInScene = false;
    return D3D_OK;
}

// The rectangles and the depth and stencil values are not used. A call without the target flag
// succeeds and changes nothing.
HRESULT IDirect3DDevice9::Clear(DWORD, const D3DRECT*, DWORD flags, D3DCOLOR colour, float,
                                DWORD) {
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    // Only colour is kept: nothing the renderer draws depends on depth or stencil.
    if ((flags & D3DCLEAR_TARGET) && mChecking) {
        // The state goes in before the clear's own values. The letter marks the kind of entry, as
        // 'D' does for a draw, so that a clear and a draw with like numbers still sum differently.
        SumClearOrDraw();
        mCheckSum.Add('C');
        mCheckSum.Add(colour);
        return D3D_OK;
    }
    if ((flags & D3DCLEAR_TARGET) && !DropsDrawing()) {
        NoteTargetChanging();
        BindTarget();
        mPipeline->Clear(colour);
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    mPipeline->SetTransform(type, *matrix);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    mPipeline->SetViewport(*viewport);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = mPipeline->GetViewport();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
    // Lighting is never on, so the material has no visible effect.
    return material != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    D3D9Stand::Trace("SetRenderState", state, value);
    mPipeline->SetRenderState(state, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
    if (stage >= kStageCount) return D3DERR_INVALIDCALL;
    D3D9Stand::Trace("SetTexture", stage, texture != nullptr ? 1 : 0);
    // The new reference is taken before the old one is dropped. Setting the texture that is
    // already in the stage could otherwise delete it while it is still wanted.
    if (texture != nullptr) texture->AddRef();
    if (mTextures[stage] != nullptr) mTextures[stage]->Release();
    mTextures[stage] = texture;
    if (texture != nullptr) {
        // mTextureStages is one more than the highest stage in use, and the draw loops go no
        // further. With textures in stages 0 and 2 it is 3; emptying stage 2 then steps back past
        // the empty stage 1 and leaves 1.
        mTextureStages = std::max(mTextureStages, int(stage) + 1);
    } else {
        while (mTextureStages > 0 && mTextures[mTextureStages - 1] == nullptr) --mTextureStages;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD value) {
    if (stage >= kStageCount) return D3DERR_INVALIDCALL;
    D3D9Stand::Trace("SetTextureStageState", stage, type);
    mPipeline->SetStageState(stage, type, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (stage >= kStageCount) return D3DERR_INVALIDCALL;
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    D3D9Stand::Trace("SetSamplerState", stage, type);
    mPipeline->SetSamplerState(stage, type, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) {
    mPipeline->SetFvf(fvf);
    return D3D_OK;
}

// A refusal by the quick path is not an error: DrawUP then repeats the checks in full and decides
// what to return.
HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                          const void* vertices, UINT stride) {
    if (JoinDrawQuickly(type, primitiveCount, vertices, stride)) return D3D_OK;
    return DrawUP(type, primitiveCount, vertices, stride);
}

// Tries to add the draw to those the pipeline has already gathered. Tracing, capturing and the
// frame check each need to see every draw, so they go the long way through DrawUP, as does the
// first draw after a change of target. A false answer has drawn nothing.
inline bool IDirect3DDevice9::JoinDrawQuickly(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                              const void* vertices, UINT stride) {
    if (vertices == nullptr || stride == 0 || primitiveCount == 0 || D3D9Stand::gTracing ||
        D3D9Stand::gCapturing || mChecking ||
        !mTargetSent || !mShared->MayCallGlQuickly())
        return false;
    unsigned textures[kStageCount];
    for (int i = 0; i < mTextureStages; ++i) {
        // 0 is ordinary for an empty stage, but for a stage with a texture it means that there is
        // no name to use right now. The draw then goes to DrawUP, which asks through GlTexture
        // instead.
        textures[i] = mTextures[i] != nullptr ? mTextures[i]->ReadyGlTexture() : 0u;
        if (textures[i] == 0 && mTextures[i] != nullptr) return false;
    }
    return mPipeline->JoinQuickly(type, primitiveCount, vertices, stride, textures,
                                  mTextureStages);
}

HRESULT IDirect3DDevice9::DrawUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                 const void* vertices, UINT stride) {
    // Tested before the count, so a null pointer fails even for zero primitives, while zero
    // primitives with proper arguments succeed and draw nothing.
    if (vertices == nullptr || stride == 0) return D3DERR_INVALIDCALL;
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    D3D9Stand::Trace("DrawPrimitiveUP", type, primitiveCount);
    if (mChecking) {
        // The state is folded in before the draw's own inputs. The vertices are then summed by
        // value, so a caller may reuse the same buffer for other vertices and still get a
        // different sum.
        SumClearOrDraw();
        mCheckSum.Add('D');
        mCheckSum.Add(type);
        mCheckSum.Add(primitiveCount);
        mCheckSum.Add(stride);
        std::size_t vertices3 = std::size_t(primitiveCount) * 3;
        if (type == D3DPT_POINTLIST) vertices3 = primitiveCount;
        else if (type == D3DPT_LINELIST) vertices3 = std::size_t(primitiveCount) * 2;
        else if (type == D3DPT_LINESTRIP) vertices3 = std::size_t(primitiveCount) + 1;
        mCheckSum.AddBytes(vertices, vertices3 * stride);
        mCheckSum.Add(mTextureStages);
        // Textures enter by their content mark, not by address or GL name, so the same object with
        // new content changes the sum. An empty stage adds 0, which keeps the later stages in
        // their places.
        for (int i = 0; i < mTextureStages; ++i)
            mCheckSum.Add(mTextures[i] != nullptr ? mTextures[i]->Content() : std::uint64_t{0});
        return D3D_OK;
    }
    if (DropsDrawing()) return D3D_OK;
    BindTarget();
    NoteTargetChanging();
    // Entries from mTextureStages on are left unset, so the array is only meaningful together with
    // that count.
    unsigned textures[kStageCount];
    for (int i = 0; i < mTextureStages; ++i)
        textures[i] = mTextures[i] != nullptr ? mTextures[i]->GlTexture() : 0u;
    if (D3D9Stand::gCapturing) {
        // The record points at the caller's vertices without copying them, so a hook that wants
        // them later has to copy them during the call. Of the textures only the one in stage 0 is
        // described. The hook runs before the pipeline is given the draw.
        D3D9Stand::CapturedDraw draw{};
        if (mRenderTarget != nullptr && mRenderTarget->GetKind() == IDirect3DSurface9::Kind::TextureLevel)
            draw.targetTexture = mRenderTarget->GetContainer()->GlTexture();
        draw.type = type;
        draw.primitiveCount = primitiveCount;
        draw.vertices = vertices;
        draw.stride = stride;
        draw.textureStages = mTextureStages;
        if (mTextureStages > 0 && mTextures[0] != nullptr) {
            draw.glTexture = textures[0];
            draw.textureWidth = mTextures[0]->Width();
            draw.textureHeight = mTextures[0]->Height();
        }
        mPipeline->DescribeState(draw);
        D3D9Stand::CaptureDraw(draw);
    }
    mPipeline->Draw(type, primitiveCount, vertices, stride, textures, mTextureStages);
    return D3D_OK;
}

// A texture drawn into holds new content from now on.
void IDirect3DDevice9::NoteTargetChanging() {
    // The back buffer needs no such mark, as it cannot be set as a texture.
    if (mRenderTarget != nullptr && mRenderTarget->GetKind() == IDirect3DSurface9::Kind::TextureLevel)
        mRenderTarget->GetContainer()->NoteNewContent();
}

// What a clear or a draw of the frame check adds before its own inputs: the
// state it is made with. One into a texture ends the sum's standing.
void IDirect3DDevice9::SumClearOrDraw() {
    // During a check the draw into the texture does not take place, so whatever uses that texture
    // next would find its old content. Such a frame has to be drawn for real, whatever its sum. A
    // missing target is treated the same way.
    if (mRenderTarget == nullptr || mRenderTarget->GetKind() != IDirect3DSurface9::Kind::BackBuffer)
        mCheckSummable = false;
    mPipeline->FoldState(mCheckSum);
}

namespace {

// Whether the device makes a texture of that description.
bool TextureAllowed(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                    D3DPOOL pool) {
    // The limits are read anew for each texture, so a change of the test switches counts from the
    // next creation on.
    const D3DCAPS9 caps = D3D9Stand::CurrentCaps();
    // Subtracting 1 flips the lowest set bit and those below it, so the result is 0 only when at
    // most one bit is set: 256 & 255 is 0, but 300 & 299 is 296. Zero passes as well and is
    // refused by the next test.
    const bool pow2 = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight || levels > 1 || format != D3DFMT_A8R8G8B8 ||
        ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) && !pow2))
        return false;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Render targets and the default pool go together both ways: a managed render target is
    // refused, and so is a plain texture in the default pool.
    return renderTarget == (pool == D3DPOOL_DEFAULT);
}

}  // namespace

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture9** texture, HANDLE*) {
    // Only a null out-pointer leaves the caller's variable as it was. Each later refusal comes
    // after it was set to null, so a failed call leaves no stale pointer behind.
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!TextureAllowed(width, height, levels, usage, format, pool)) return D3DERR_INVALIDCALL;
    *texture = new IDirect3DTexture9(mShared, width, height, usage, pool);
    return D3D_OK;
}

// The pixel count has to be exactly width times height, so 4 by 2 needs 8 values. The vector is
// handed on as changeable, so do not count on its content after success; a refusal leaves it
// alone.
HRESULT IDirect3DDevice9::CreateManagedTextureFrom(UINT width, UINT height,
                                                   std::vector<std::uint32_t>& pixels,
                                                   IDirect3DTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!TextureAllowed(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED) ||
        pixels.size() != std::size_t(width) * height)
        return D3DERR_INVALIDCALL;
    *texture = new IDirect3DTexture9(mShared, width, height, 0, D3DPOOL_MANAGED, &pixels);
    return D3D_OK;
}

// Follows the same size rules as CreateManagedTextureFrom but takes no pixels from the caller.
HRESULT IDirect3DDevice9::CreateManagedTextureInGl(UINT width, UINT height, IDirect3DTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!TextureAllowed(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)) return D3DERR_INVALIDCALL;
    *texture = new IDirect3DTexture9(mShared, width, height, 0, D3DPOOL_MANAGED, nullptr, true);
    return D3D_OK;
}

// Makes the one kind of surface that GetRenderTargetData accepts as its destination.
HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                                      D3DPOOL pool, IDirect3DSurface9** surface,
                                                      HANDLE*) {
    if (surface == nullptr || width == 0 || height == 0 || format != D3DFMT_A8R8G8B8 ||
        pool != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(IDirect3DSurface9::Kind::SystemMemory, width, height, format,
                                     pool);
    return D3D_OK;
}

// The surface records a size and a format for the caller. It has no part in drawing, since
// SendTarget passes only a colour framebuffer and its size to the pipeline.
HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                                    IDirect3DSurface9** surface, HANDLE*) {
    if (surface == nullptr || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(IDirect3DSurface9::Kind::Depth, width, height, format,
                                     D3DPOOL_DEFAULT);
    return D3D_OK;
}

// Copies a target's pixels into a system memory surface of exactly the same size; nothing is
// scaled. The source has to be the back buffer or a level of a render target texture.
HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* target,
                                              IDirect3DSurface9* destination) {
    if (target == nullptr || destination == nullptr ||
        destination->GetKind() != IDirect3DSurface9::Kind::SystemMemory)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC from, to;
    target->GetDesc(&from);
    destination->GetDesc(&to);
    if (from.Width != to.Width || from.Height != to.Height) return D3DERR_INVALIDCALL;
    const bool backBuffer = target->GetKind() == IDirect3DSurface9::Kind::BackBuffer;
    if (!backBuffer && !(target->GetKind() == IDirect3DSurface9::Kind::TextureLevel &&
                         target->GetContainer()->IsRenderTarget()))
        return D3DERR_INVALIDCALL;
    // Asked only after the arguments have passed, so that a malformed call is not counted as a
    // refused GL call.
    if (!OnDeviceThread()) return D3DERR_INVALIDCALL;
    // A frame that reads back is not summed up: what it reads was not drawn.
    mCheckSummable = false;
    // Draws still gathered in the pipeline would be missing from what is read.
    mPipeline->Flush();
    if (backBuffer && mBackBufferInWindow) {
        ReadWindowRows(to.Width, to.Height, destination->Pixels());
        return D3D_OK;
    }
    const GLuint framebuffer =
        backBuffer ? mBackBufferFramebuffer : target->GetContainer()->GlFramebuffer();
    mPipeline->ForgetBindings();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A row of four-byte pixels is a multiple of 4 already, so this alignment adds no padding and
    // the rows lie close together. Blue, green, red, alpha in memory is what A8R8G8B8 looks like
    // on a little-endian machine.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Row 0 of a framebuffer object is its top row, so rows come back top first.
    glReadPixels(0, 0, GLsizei(to.Width), GLsizei(to.Height), GL_BGRA, GL_UNSIGNED_BYTE,
                 destination->Pixels());
    return D3D_OK;
}

// The window's rows run bottom first: read them, then turn them round.
void IDirect3DDevice9::ReadWindowRows(UINT width, UINT height, std::uint32_t* out) {
    // With a height of 0 the loop's height - 1 would wrap to the largest UINT and the swaps would
    // run far outside the buffer.
    if (width == 0 || height == 0) return;
    mPipeline->ForgetBindings();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, out);
    // Rows are swapped in pairs from the outside in, without a second buffer: of 5 rows, 0 and 4
    // change places, then 1 and 3, and row 2 stays.
    for (UINT top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out + std::size_t(top) * width, out + std::size_t(top + 1) * width,
                         out + std::size_t(bottom) * width);
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (index != 0 || surface == nullptr || mRenderTarget == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and has to release it.
    mRenderTarget->AddRef();
    *surface = mRenderTarget;
    return D3D_OK;
}

// Only target 0 exists and it cannot be emptied, so a null surface is refused. A texture level
// qualifies only if its texture was made as a render target.
HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    if (index != 0 || surface == nullptr) return D3DERR_INVALIDCALL;
    const auto kind = surface->GetKind();
    if (kind != IDirect3DSurface9::Kind::BackBuffer &&
        !(kind == IDirect3DSurface9::Kind::TextureLevel && surface->GetContainer()->IsRenderTarget()))
        return D3DERR_INVALIDCALL;
    // The current target again changes nothing, the viewport included.
    if (surface == mRenderTarget) return D3D_OK;
    surface->AddRef();
    if (mRenderTarget != nullptr) mRenderTarget->Release();
    mRenderTarget = surface;
    // The pipeline still has the old framebuffer, so quick joins stay barred until SendTarget
    // runs.
    mTargetSent = false;
    // Setting a target resets the viewport to the whole target.
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    const D3DVIEWPORT9 full{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    // A caller that wants a smaller viewport must therefore set it after the target, not before.
    mPipeline->SetViewport(full);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = mDepthStencil;
    // The caller's pointer is already null here, so it can be tested as well as the result.
    if (mDepthStencil == nullptr) return D3DERR_NOTAVAILABLE;
    mDepthStencil->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    // As in SetTexture, the reference is taken first, so that setting the current surface again
    // cannot delete it. Null is allowed and leaves the device without a depth surface.
    if (surface != nullptr) surface->AddRef();
    if (mDepthStencil != nullptr) mDepthStencil->Release();
    mDepthStencil = surface;
    return D3D_OK;
}
