#pragma once
// The widget base of every game screen: its own timed commands and particle
// systems, both advanced by the per-frame update unless the screen is paused,
// a full-screen fader that covers the game area when the screen is attached,
// the lifecycle operations (start, restart, leave, exit to the menu, Escape),
// the standard buttons 10001 to 10003, and the helpers screens use to spawn
// particles, run callbacks later and move, turn, scale and fade things.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "animation/TFaderInf.h"
#include "animation/TWidgetFader.h"
#include "animation/flarnParticleManager.h"
#include "core/TesmiVector2.h"
#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/ScrollbarWidget.h"
#include "graphics/widgets/Widget.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransformTree.h"

namespace Tesmi {

class ButtonWidget;
class Clip;
class Font;
class Image;
class TesmiAppBase;

class TGameBaseWidget : public Widget,
                        public ButtonListener,
                        public ScrollListener,
                        public std::enable_shared_from_this<TGameBaseWidget> {
public:
    // Button ids every screen understands; the Escape key arrives as kEscapeId.
    static constexpr int kRestartId = 10001;
    static constexpr int kExitToMenuId = 10002;
    static constexpr int kEscapeId = 10003;
    static constexpr int kEscapeKey = 27;
    static constexpr float kFadeInTime = 0.4f;

    using SystemPtr = boost::shared_ptr<FLARN::flarnParticleSystem>;

    // The application sizes the screen fader; may be null (1024 x 768).
    explicit TGameBaseWidget(TesmiAppBase* app);
    ~TGameBaseWidget() override;

    // Children get the manager, then the screen fader is made.
    void OnAttached(WidgetManager* manager) override;
    // The children leave; the fader and other owned widgets leave the manager.
    void OnDetached(WidgetManager* manager) override;
    // The tick without time does nothing.
    void Update() override {}
    // Commands, then particles, unless paused; always asks for a redraw.
    void UpdateElapsed(float seconds) override;
    // Escape acts as button kEscapeId; every other key is ignored (no Tab focus moves).
    void KeyDown(int key) override;

    // Kills every particle system of the screen.
    virtual void mReset();
    // Draws the particle systems the manager draws.
    virtual void DrawParticles(Graphics* g);
    // Builds or rebuilds the screen's content.
    virtual void StartScreen() = 0;
    // Leaves the screen; the base body is empty and overriding screens call it first.
    virtual void Leave() = 0;
    // Leave with mInLeave set.
    virtual void ExitToMenu();
    virtual void OnEscape() {}
    // A button of the screen's font, label and image reporting to this screen,
    // owned by the screen in the target (the widget manager when null).
    virtual std::shared_ptr<ButtonWidget> CreateButton(WidgetContainer* target, const std::wstring& label,
                                                       Image* image, int id);
    // Starts the leaving transition and answers its length; none here.
    virtual float BeginTransition() { return 0.0f; }

    // kRestartId restarts, kExitToMenuId exits to the menu, kEscapeId is OnEscape.
    void ButtonClicked(int id, int button) override;
    // StartScreen with mInRestart set.
    void RestartFromButton();

    void SetButtonFont(Font* font) { mButtonFont = font; }
    Font* GetButtonFont() const { return mButtonFont; }
    // Takes effect at the next attach; without an image there is no fader.
    void SetFadeImage(Image* image) { mFadeImage = image; }
    const boost::shared_ptr<TWidgetFader>& GetScreenFader() const { return mScreenFader; }
    // Fades the screen fader away over 0.4 s (never saved), then disables and
    // hides it; answers 0.4.
    float FadeIn();
    // Disables and hides the fader at once, at fade 0.
    void HideFader();
    // Brings the screen fader to the front of the widget manager.
    void RaiseFader();

    TCommandManager& GetCommandManager() { return mCommandManager; }
    const boost::shared_ptr<FLARN::flarnParticleManager>& GetParticleManager() const { return mParticleManager; }
    TesmiAppBase* GetApp() const { return mApp; }
    // The application's game size; 1024 x 768 without an application.
    int GetGameWidth() const;
    int GetGameHeight() const;
    bool IsPaused() const { return mPaused; }
    void SetPaused(bool paused) { mPaused = paused; }
    bool IsInRestart() const { return mInRestart; }
    bool IsInLeave() const { return mInLeave; }

    // The screen's part of a saved game: the three flags, the command list and
    // the removal list. Loading clears the commands first.
    void SaveFields(SaveOArchive& ar) const;
    void LoadFields(SaveIArchive& ar);

    // --- Effect helpers ---

    // A fired system of the particle resource at (x, y) in the screen's
    // manager, drawn by it only when asked; empty for a missing resource or a
    // full manager.
    SystemPtr SpawnParticle(const std::string& id, float x, float y, bool drawnByManager);
    void SpawnParticleLater(const std::string& id, float x, float y, float delay, bool drawnByManager);
    // A fired system at (x, y) that only the caller holds; empty for a missing resource.
    static SystemPtr MakeParticleSystem(const std::string& id, float x, float y);
    // Runs the callback (may be empty) once, in the first update after the delay.
    boost::shared_ptr<TCommand> CallLater(const TCommand::Callback& callback, float delay);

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
    // A pulsing image between highestFade - fadeRange and highestFade; its node
    // is made and attached as for AddImageFader.
    static boost::shared_ptr<TFaderInf> CreateFaderImage(const std::string& imageId, float fadeInTime,
                                                         float fadeOutTime, float highestFade, float fadeRange,
                                                         float waitTime, bool fadeInFirst,
                                                         const boost::shared_ptr<TTransformTree>& parent,
                                                         boost::shared_ptr<TTransformTree>* outTree);
    // A clip at `start` turned towards `end`, holding the image stretched
    // from one point to the other. Without an image width it is left unscaled.
    static boost::shared_ptr<Clip> MakeImageClip(const std::string& imageId, const TesmiVector2& start,
                                                 const TesmiVector2& end);

protected:
    // Makes the full-screen fader, fully covering and not taking the mouse.
    void CreateScreenFader();

    Font* mButtonFont = nullptr;
    Image* mFadeImage = nullptr;
    bool mPaused = false;
    boost::shared_ptr<TWidgetFader> mScreenFader;
    bool mInRestart = false;
    bool mInLeave = false;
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
