#pragma once
// Holds the renderer's frame lock for a scope (when a renderer exists). The
// lock is recursive, so scopes nest.
#include "graphics/Renderer.h"

#include <memory>

namespace Tesmi {

class RendererLockScope {
public:
    // Locks the registry's current renderer.
    RendererLockScope();
    explicit RendererLockScope(Renderer* renderer) : mRenderer(renderer) {
        if (mRenderer != nullptr) mRenderer->Lock();
    }
    ~RendererLockScope() {
        if (mRenderer != nullptr) mRenderer->Unlock();
    }
    RendererLockScope(const RendererLockScope&) = delete;
    RendererLockScope& operator=(const RendererLockScope&) = delete;

private:
    std::shared_ptr<Renderer> mHeld;
    Renderer* mRenderer = nullptr;
};

}  // namespace Tesmi
