#pragma once
// Visual feedback for a tap: every release of the left mouse button fires a
// small particle effect at the mouse position. Only the last effect lives;
// the application updates and draws it each frame.
#include <memory>
#include <string>

#include "core/InputListenerInterface.h"

namespace FLARN {
class flarnParticleSystem;
}

namespace Tesmi {

class Graphics;

class TapEffect : public InputListenerInterface {
public:
    TapEffect();
    ~TapEffect() override;

    // The particle resource the next release fires.
    void SetEffectId(const char* id) { mEffectId = id ? id : ""; }
    // Fires a new effect at the mouse, replacing the previous one; nothing
    // happens when the particle resource is unknown.
    void OnLeftButtonUp() override;
    void Update(float seconds);
    void Render(Graphics* g);
    void SetLastPosition(float x, float y);
    const std::shared_ptr<FLARN::flarnParticleSystem>& GetLastSystem() const { return mLastSystem; }

private:
    std::shared_ptr<FLARN::flarnParticleSystem> mLastSystem;
    std::string mEffectId = "PARTICLE_COMMON_GUI_TAP";
    float mLastX = 0;
    float mLastY = 0;
};

}  // namespace Tesmi
