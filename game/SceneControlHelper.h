#pragma once
// Holds the scene a game screen (or the HUD) currently shows, which its scene
// commands act on. Not owning: the screen's scene set-up keeps the scene alive.
namespace Tesmi {

class Scene;

class SceneControlHelper {
public:
    Scene* GetScene() const { return mScene; }

protected:
    Scene* mScene = nullptr;
};

}  // namespace Tesmi
