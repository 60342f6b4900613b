#pragma once
// The scene commands of a game screen (and of the HUD): show or hide scene
// content, pause or fire particle effects and start or finish faders, all
// addressed by dotted clip path. The A forms act on the scene the holder
// currently shows; the B forms on any scene the caller holds, while it lives.
// Every command answers a missing or expired scene, an empty name or a path
// that finds nothing with false, an empty pointer or no effect.
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace Tesmi {

class Scene;
class TFaderInf;

class SceneControlHelper {
public:
    Scene* GetScene() const { return mScene; }

    bool mEnableImageA(std::string name, bool enable);
    // Image content is shown or hidden, a fader runs or stops, a particle
    // system is unpaused or paused, a frame is shown or hidden; any other
    // clip is shown or hidden itself.
    bool mEnableImageB(std::string name, boost::weak_ptr<Scene> scene, bool enable);
    boost::shared_ptr<TFaderInf> mStartFaderA(std::string name, float time, bool loop);
    // Jumps the fader to `time` in its cycle and runs it; with `loop` it also
    // starts with a fade-in and loops.
    boost::shared_ptr<TFaderInf> mStartFaderB(std::string name, boost::weak_ptr<Scene> scene, float time, bool loop);
    bool mPauseParticleA(std::string name, bool pause);
    bool mPauseParticleB(std::string name, boost::weak_ptr<Scene> scene, bool pause);
    bool mFireParticle(std::string name);
    // Ends the fader's cycle at the fade-in or fade-out end: at once with
    // `now`, otherwise after the phases that lead there.
    void mFinishFader(std::string name, bool fadeIn, bool now);

protected:
    // The current scene as a weak pointer; empty when there is none or it is
    // not held by a shared pointer.
    boost::weak_ptr<Scene> CurrentScene() const;

    Scene* mScene = nullptr;
};

}  // namespace Tesmi
