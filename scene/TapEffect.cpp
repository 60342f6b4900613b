#include "scene/TapEffect.h"

#include "animation/flarnParticleSystem.h"
#include "core/IZoomManager.h"
#include "core/System.h"

namespace Tesmi {

TapEffect::TapEffect() = default;

TapEffect::~TapEffect() = default;

void TapEffect::OnLeftButtonUp() {
    const FLARN::flarnParticleSystem* prototype = FLARN::FindParticlePrototype(mEffectId);
    if (prototype == nullptr) return;
    mLastSystem = std::make_shared<FLARN::flarnParticleSystem>(prototype);
    // The application draws the effect after the zoomed picture, in window
    // pixels, like the cursor: the pointer's window position lies under it.
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        const TesmiVector2& at = zoom->GetTrackedLogicalWindowPoint();
        SetLastPosition(at.x, at.y);
    }
    mLastSystem->FireAt(mLastX, mLastY);
}

void TapEffect::Update(float seconds) {
    if (mLastSystem) mLastSystem->Update(seconds);
}

void TapEffect::Render(Graphics* g) {
    if (mLastSystem) mLastSystem->Render(g);
}

void TapEffect::SetLastPosition(float x, float y) {
    mLastX = x;
    mLastY = y;
}

}  // namespace Tesmi
