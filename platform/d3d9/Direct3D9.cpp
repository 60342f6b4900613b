// The Direct3D object, reference counting, the window mapping and the test
// switches of the stand-in.
#include "platform/d3d9/D3D9.h"

#include "platform/WinWindow.h"
#include "platform/d3d9/DeviceShared.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace {
// Keeps the process-wide switches and hooks that devices consult, and creates the devices. The
// trace and draw capture setters store a hook together with a plain flag, so the device code can
// skip the call when nothing is installed. CreateDevice turns a window handle into an SDL window,
// makes a GL 3.3 core context on it and gives both to a new device, whose Initialise must succeed
// before the caller receives it. D3DUnknown's count decides when an object deletes itself.
std::atomic<bool> gForcePow2{false};
std::atomic<int> gMaxTextureOverride{0};
// GL's largest texture side, read when a device is created.
std::atomic<int> gGlMaxTextureSize{4096};
D3D9Stand::CallTrace gTrace;
}  // namespace

namespace D3D9Stand {

SDL_Window* WindowFromHandle(HWND window) { return Platform::GetSdlWindow(window); }

// SDL reads these attributes when it creates a window or a context, so they have to be set
// beforehand. CreateDevice sets them again just before it makes its context.
void PrepareWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void SetForcePow2(bool on) { gForcePow2 = on; }

void SetMaxTextureSizeOverride(int size) { gMaxTextureOverride = size; }

bool gTracing = false;

void SetCallTrace(CallTrace trace) {
    gTrace = std::move(trace);
    // An empty function converts to false, so passing one turns tracing off again.
    gTracing = static_cast<bool>(gTrace);
}

bool gCapturing = false;

namespace {
DrawCapture gCapture;
}  // namespace

void SetDrawCapture(DrawCapture capture) {
    gCapture = std::move(capture);
    gCapturing = static_cast<bool>(gCapture);
}

void CaptureDraw(const CapturedDraw& draw) {
    if (gCapture) gCapture(draw);
}

namespace {
PresentCapture gPresentCapture;
}  // namespace

void SetPresentCapture(PresentCapture capture) { gPresentCapture = std::move(capture); }

void CapturePresent() {
    if (gPresentCapture) gPresentCapture();
}

void CallTraceFunction(const char* call, DWORD first, DWORD second) {
    if (gTrace) gTrace(call, first, second);
}

void RecordGlMaxTextureSize(int size) {
    // A query that yielded nothing leaves the earlier size in place, 4096 at first.
    if (size > 0) gGlMaxTextureSize = size;
}

D3DCAPS9 CurrentCaps() {
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.TextureCaps = gForcePow2 ? D3DPTEXTURECAPS_POW2 : 0;
    const int override = gMaxTextureOverride;
    // An override above zero wins even over a smaller GL limit: 256 makes both sides report 256,
    // while 0 goes back to the recorded size.
    const DWORD maxSize = static_cast<DWORD>(override > 0 ? override : gGlMaxTextureSize.load());
    caps.MaxTextureWidth = caps.MaxTextureHeight = maxSize;
    caps.MaxTextureBlendStages = caps.MaxSimultaneousTextures = 8;
    return caps;
}

}  // namespace D3D9Stand

ULONG D3DUnknown::AddRef() { return ++mRefs; }

ULONG D3DUnknown::Release() {
    // The count is copied first, because the member is gone once the object is deleted.
    const ULONG left = --mRefs;
    if (left == 0) delete this;
    return left;
}

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new IDirect3D9();
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD /*flags*/,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    if (device == nullptr || parameters == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    SDL_Window* sdlWindow = D3D9Stand::WindowFromHandle(window);
    if (sdlWindow == nullptr) return D3DERR_INVALIDCALL;

    D3D9Stand::PrepareWindowAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        std::fprintf(stderr, "d3d9 stand-in: no GL context: %s\n", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    // The device owns the context from here on and its destructor deletes it, so the failure path
    // below only releases the device.
    auto* created = new IDirect3DDevice9(sdlWindow, context, *parameters);
    if (!created->Initialise()) {
        created->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *device = created;
    return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (caps == nullptr || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    *caps = D3D9Stand::CurrentCaps();
    // The caller's device type is echoed back in place of the HAL type that CurrentCaps fills in.
    caps->DeviceType = type;
    return D3D_OK;
}
