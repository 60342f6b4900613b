/*
 * Copies the device's render target 0 to a system-memory surface the CPU can lock, then row by row
 * into a packed vector.
 */
#include "support/BackBuffer.h"

#include "core/System.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "platform/d3d9/D3D9.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace TestSupport {

std::vector<std::uint32_t> ReadBackBuffer(int& width, int& height) {
    width = height = 0;
    auto renderer = std::dynamic_pointer_cast<Tesmi::D3D9Renderer>(Tesmi::System::GetRenderer());
    IDirect3DDevice9* device = renderer ? renderer->GetDevice() : nullptr;
    IDirect3DSurface9* target = nullptr;
    if (!device || device->GetRenderTarget(0, &target) != D3D_OK) return {};
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    std::vector<std::uint32_t> pixels;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData requires the copy to match the target's size and format, so a target not
    // in A8R8G8B8 yields no pixels.
    if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                            nullptr) == D3D_OK) {
        D3DLOCKED_RECT locked{};
        if (device->GetRenderTargetData(target, copy) == D3D_OK && copy->LockRect(&locked, nullptr, 0) == D3D_OK) {
            // Set only after the lock succeeds, so a failed copy still reports 0 x 0.
            width = int(desc.Width);
            height = int(desc.Height);
            pixels.resize(std::size_t(width) * std::size_t(height));
            // Pitch may exceed width * 4, so rows are copied singly: at width 800, row 2 goes to
            // pixel 1600.
            for (int y = 0; y < height; ++y)
                std::memcpy(&pixels[std::size_t(y) * std::size_t(width)],
                            static_cast<const char*>(locked.pBits) + std::ptrdiff_t(y) * locked.Pitch,
                            std::size_t(width) * 4);
            copy->UnlockRect();
        }
        copy->Release();
    }
    // Gives back the reference GetRenderTarget added.
    target->Release();
    return pixels;
}

}  // namespace TestSupport
