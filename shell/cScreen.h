#pragma once
// Overlay screens of a game screen: panels over the scene (the major-hint
// picture, click catchers, question pages) that own a few of the game
// screen's widgets, are shown and hidden as a whole and are updated and drawn
// by the game screen through its cScreensManager. A fading screen fades its
// alpha in and out; a scene screen shows a scene and hides itself after a
// while or at a click anywhere.
#include <memory>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class ButtonEx;
class Graphics;
class Scene;
class Widget;
class cScreensManager;

class cScreen {
public:
    using Callback = boost::function<void()>;

    cScreen() = default;
    cScreen(const cScreen&) = delete;
    cScreen& operator=(const cScreen&) = delete;
    // The on-hidden callback is dropped without running.
    virtual ~cScreen();

    // Raises the screen's widgets to the front of the game screen's widget manager.
    virtual void BringToFront();
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }
    virtual void Setup() {}
    virtual void Draw(Graphics* /*g*/) {}
    virtual void Update(float /*seconds*/) {}

    // Enables or disables the widgets; becoming hidden runs the on-hidden
    // callback once and empties it.
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    void SetOnHidden(const Callback& onHidden) { mOnHidden = onHidden; }
    // A button of the owning game screen (id 0) kept among the screen's
    // widgets; empty before the screen is added to a manager.
    std::shared_ptr<ButtonEx> AddImageButton(const char* normal, const char* over, const char* down);

    cScreensManager* GetManager() const { return mManager; }
    void SetManager(cScreensManager* manager) { mManager = manager; }
    const std::vector<std::shared_ptr<Widget>>& GetWidgets() const { return mWidgets; }

protected:
    // Takes the widgets of an earlier set-up out of the widget tree and the
    // owner's list, so that setting a screen up again does not stack them.
    void DropWidgets();

    std::vector<std::shared_ptr<Widget>> mWidgets;
    cScreensManager* mManager = nullptr;
    Callback mOnHidden;
    bool mVisible = true;
};

class cFadingScreen : public cScreen {
public:
    enum Step { kStepNone, kStepRising, kStepFalling };

    // Shows the hidden screen and starts the alpha rising from where it is.
    void Show() override { FadeIn(); }
    // Starts the alpha falling; the screen hides when it reaches 0.
    void Hide() override { FadeOut(); }
    void Update(float seconds) override;

    void FadeIn();
    void FadeOut();
    float GetAlpha() const { return mAlpha; }
    void SetAlpha(float alpha) { mAlpha = alpha; }
    Step GetStep() const { return mStep; }
    void SetFadeSpeed(float speed) { mFadeSpeed = speed; }

private:
    void StepFadeIn(float seconds);
    void StepFadeOut(float seconds);

    Step mStep = kStepNone;
    float mAlpha = 1.0f;
    float mFadeSpeed = 1.0f;
};

class cFadingSceneScreen : public cFadingScreen {
public:
    static constexpr float kDefaultAutoHideTime = 10000.0f;

    cFadingSceneScreen();

    // Restarts the auto-hide countdown, then fades in.
    void Show() override;
    void Hide() override;
    // A full-window catcher whose press hides the screen; then hidden at alpha 0.
    void Setup() override;
    void Draw(Graphics* g) override;
    // The fade, the auto-hide countdown, then the scene in the screen's alpha.
    void Update(float seconds) override;

    void SetScene(const boost::shared_ptr<Scene>& scene) { mScene = scene; }
    // The catcher's press: hides the screen and sends the press on to the
    // widget under it.
    void HideAndPassPress(const std::shared_ptr<ButtonEx>& catcher);
    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }
    void SetAutoHideTime(float seconds) { mAutoHideTime = seconds; }
    float GetRemainingTime() const { return mRemainingTime; }
    unsigned int GetColor() const { return mColor; }

private:
    boost::shared_ptr<Scene> mScene;
    float mRemainingTime;
    float mAutoHideTime = kDefaultAutoHideTime;
    unsigned int mColor = 0xFFFFFFFFu;
};

}  // namespace Tesmi
