#pragma once
// The widget base of every game screen: its own timed commands and particle
// systems, both advanced by the per-frame update unless the screen is paused,
// a full-screen fader that covers the game area when the screen is attached,
// and the helpers screens use to move, turn, scale and fade things over time.
#include <string>

#include <boost/shared_ptr.hpp>

#include "animation/TWidgetFader.h"
#include "animation/flarnParticleManager.h"
#include "graphics/widgets/Widget.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransformTree.h"

namespace Tesmi {

class Image;
class TesmiAppBase;

class TGameBaseWidget : public Widget {
public:
    // The application sizes the screen fader; may be null (1024 x 768).
    explicit TGameBaseWidget(TesmiAppBase* app);
    ~TGameBaseWidget() override;

    // Children get the manager, then the screen fader is made.
    void OnAttached(WidgetManager* manager) override;
    // Commands, then particles, unless paused; always asks for a redraw.
    void UpdateElapsed(float seconds) override;

    // Takes effect at the next attach; without an image there is no fader.
    void SetFadeImage(Image* image) { mFadeImage = image; }
    const boost::shared_ptr<TWidgetFader>& GetScreenFader() const { return mScreenFader; }
    TCommandManager& GetCommandManager() { return mCommandManager; }
    const boost::shared_ptr<FLARN::flarnParticleManager>& GetParticleManager() const { return mParticleManager; }
    // A copy of the particle resource's prototype fired at (x, y), added to
    // the screen's particle manager unless noAdd; empty for an unknown id or a
    // full manager.
    void SpawnParticle(boost::shared_ptr<FLARN::flarnParticleSystem>& out, const std::string& id, float x, float y,
                       bool noAdd);
    // The same in no manager.
    void MakeParticleSystem(boost::shared_ptr<FLARN::flarnParticleSystem>& out, const std::string& id, float x,
                            float y);
    bool IsPaused() const { return mPaused; }
    void SetPaused(bool paused) { mPaused = paused; }

    // Step commands driving a controller by the given rates per second; an
    // empty transform is replaced by a fresh one nobody else sees.
    boost::shared_ptr<TCommand> MoveTransform(boost::shared_ptr<TTransform> transform, float dx, float dy,
                                              float duration, float delay, bool saveable);
    boost::shared_ptr<TCommand> RotateTransform(boost::shared_ptr<TTransform> transform, float degreesPerSecond,
                                                float duration, float delay, bool saveable);
    boost::shared_ptr<TCommand> ScaleTransform(boost::shared_ptr<TTransform> transform, float rate, float duration,
                                               float delay, bool saveable);
    boost::shared_ptr<TCommand> ScaleTransformXY(boost::shared_ptr<TTransform> transform, float sx, float sy,
                                                 float duration, float delay, bool saveable);
    boost::shared_ptr<TCommand> ScaleTransformXYEx(boost::shared_ptr<TTransform> transform, float sx, float sy,
                                                   float duration, float delay, bool saveable);

    // An image that fades in to `fadeInAmount`, holds, then fades out by
    // `fadeOutAmount`. With a parent, the image's node is appended to it and
    // leaves it when the last fade ends; `outTree` receives the node.
    boost::shared_ptr<TFader> AddImageFader(const std::string& imageId, float fadeInTime, float fadeOutTime,
                                            float holdTime, float fadeInAmount, float fadeOutAmount,
                                            const boost::shared_ptr<TTransformTree>& parent,
                                            boost::shared_ptr<TTransformTree>* outTree);
    // Fades the screen fader away over 0.4 s (not saved), then disables and
    // hides it; answers the fade time.
    float AnimateFader();
    // Brings the screen fader to the front of the widget manager.
    void RaiseFader();

protected:
    // Makes the full-screen fader, fully covering and not taking the mouse.
    void CreateScreenFader();

    Image* mFadeImage = nullptr;
    bool mPaused = false;
    boost::shared_ptr<TWidgetFader> mScreenFader;
    TesmiAppBase* mApp = nullptr;
    TCommandManager mCommandManager;
    boost::shared_ptr<FLARN::flarnParticleManager> mParticleManager;

private:
    // Drives `controller` by a step command of the screen's manager.
    template <class Controller>
    boost::shared_ptr<TCommand> StartControler(const boost::shared_ptr<Controller>& controller, float duration,
                                               float delay, bool saveable);
    boost::shared_ptr<TCommand> StartFaderControler(const boost::shared_ptr<TFader>& fader, float rate,
                                                    float duration, float delay, bool saveable);
};

}  // namespace Tesmi
