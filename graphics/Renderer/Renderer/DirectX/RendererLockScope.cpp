/*
 * Locks the current renderer, holding a shared pointer to it until after the unlock.
 */
#include "graphics/Renderer/Renderer/DirectX/RendererLockScope.h"

#include "core/System.h"

namespace Tesmi {

RendererLockScope::RendererLockScope() : mHeld(System::GetRenderer()), mRenderer(mHeld.get()) {
    if (mRenderer != nullptr) mRenderer->Lock();
}

}  // namespace Tesmi
