// Tutorial texts, pointed widgets and highlights of a game screen.
#include <utility>

#include "core/IZoomManager.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "game/Highlighting.h"
#include "game/PointerHint.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/BaseObject.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

namespace {

// Guides the player with texts, pointers and highlights laid over the game. A tutorial text is a
// day-long description that OnTutorialOk ends; a pointed widget becomes the one allowed target
// until it is clicked or leaves the widget tree. Both hide the HUD buttons, and pointing locks the
// zoom, so each way out has to undo this. Highlights run on a separate hint timer that each new
// one restarts. Mouse restriction and zoom lock reach beyond the screen, which is why
// ReleaseSharedInput gives them back.
constexpr float kTutorialFade = 0.2f;
constexpr float kZoomOutTime = 0.5f;
// Longer than a hint is meant to last: the hint timer, not this time, decides when it ends.
constexpr float kHighlightHold = 3600;
// A target in this band near the top centre would sit under the description.
constexpr float kTopBandY = 250;
constexpr float kTopBandLeft = 200;
constexpr float kTopBandRight = 800;
constexpr float kTextMoveDown = 300;
constexpr float kTextMoveDownPointed = 350;

// Expects window coordinates, and the borders are outside: (500, 100) is in the band, (500, 250)
// is not.
bool InTopBand(const TesmiVector2& p)
{
    return p.y < kTopBandY && p.x > kTopBandLeft && p.x < kTopBandRight;
}

TesmiVector2 GameToWindow(const TesmiVector2& game)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->GameToWindow(game) : game;
}

void ZoomOut()
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoom(0, kZoomOutTime);
}

}  // namespace

void GamesBase::ShowTutorialText(const std::string& textId, const Callback& callback, bool closesOnClick)
{
    ZoomOut();
    // Has to come first. It closes the previous description, which switches the tutorial catcher
    // off, and it turns click-closing and the description catcher on; the lines below then set all
    // three for a tutorial.
    ShowDescriptionTimedWithCallback(textId, kOneDay, kTutorialFade, callback);
    // The part shared with ShowTutorialTextAt.
    mDescriptionClickClose = false;
    if (mHud)
        mHud->SetButtonsHidden(true);
    mTutorialPassesEveryPress = false;
    if (closesOnClick && mTutorialCatcher) {
        mTutorialCatcher->SetHitWhenHidden(true);
        mTutorialCatcher->SetClickCallback([this] { OnTutorialOk(); });
    }
    CreateClickCatchers(false);
    // Otherwise a click on the text itself would close it, even with closesOnClick false.
    if (mDescriptionCatcher)
        mDescriptionCatcher->SetHitWhenHidden(false);
}

void GamesBase::ShowTutorialTextAt(const std::string& textId, float x, float y, const Callback& callback,
                                   bool closesOnClick, bool drawPointer)
{
    // Set before the description is shown, as ShowDescription applies it: an anchor Y of 100
    // becomes 400 for this text.
    if (InTopBand(GameToWindow(TesmiVector2(x, y))))
        SetHintBubbleAnchorOverride(sBubbleAnchorX, sBubbleAnchorY + kTextMoveDown);
    // With an empty id the text already up stays, and only the clicks and the pointer change.
    if (!textId.empty())
        ShowDescriptionTimedWithCallback(textId, kOneDay, kTutorialFade, callback);
    mDescriptionClickClose = false;
    if (mHud)
        mHud->SetButtonsHidden(true);
    mTutorialPassesEveryPress = false;
    if (closesOnClick && mTutorialCatcher) {
        mTutorialCatcher->SetHitWhenHidden(true);
        mTutorialCatcher->SetClickCallback([this] { OnTutorialOk(); });
    }
    CreateClickCatchers(false);
    if (mDescriptionCatcher)
        mDescriptionCatcher->SetHitWhenHidden(false);
    if (!mPointerHint) {
        ZoomOut();
        return;
    }
    // Zoomed first, because the window position asked for next goes through the zoom manager.
    ZoomOntoPoint(x, y, 0);
    const TesmiVector2 window = GameToWindow(TesmiVector2(x, y));
    const TesmiVector2 bubble = PointerBubbleFor(window);
    mPointerHint->Show(bubble.x, bubble.y, window.x, window.y, kOneDay, drawPointer);
    // Taken back by OnTutorialOk.
    LockZoom(true);
}

void GamesBase::ShowPassingTutorialTextAt(const std::string& textId, float x, float y)
{
    ShowTutorialTextAt(textId, x, y, Callback(), true, false);
    if (!mTutorialCatcher)
        return;
    // The catcher still covers the screen, so that the press closes the text
    // before anything under it acts: a description the press brings up stays.
    mTutorialCatcher->SetClickCallback(nullptr);
    // Set after ShowTutorialTextAt, which resets it to false.
    mTutorialPassesEveryPress = true;
}

// Gives the button's centre in game coordinates. The fallback has to be in those too, as it is
// returned unchanged when the HUD is of another type or has no centre for the button.
TesmiVector2 GamesBase::HintButtonPoint(const TesmiVector2& fallback) const
{
    const auto* hud = dynamic_cast<const TMenuWidget*>(mHud.get());
    TesmiVector2 window;
    if (!hud || !hud->GetButtonCentre(TMenuWidget::kHintButton, window))
        return fallback;
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->WindowToGame(window) : window;
}

// A passing text reacts to every press code, an ordinary one only to code 1.
void GamesBase::OnTutorialCatcherPressed(int code)
{
    if (mTutorialPassesEveryPress)
        PassPressThroughTutorial(code);
    else if (code == 1)
        PassPressToButtonUnder(mTutorialCatcher, [this] { OnTutorialOk(); });
}

void GamesBase::PassPressThroughTutorial(int code)
{
    // Runs inside the catcher's own callback, which stays set (the catcher
    // no longer takes hits).
    mTutorialPassesEveryPress = false;
    GamesBase* const self = this;
    self->OnTutorialOk();
    WidgetManager* manager = self->ClickManager();
    if (!manager)
        return;
    // The press again, now that the catcher is out of the way: the widget
    // under it takes the press and the release that follows.
    manager->MouseDown(manager->mLastMouseX, manager->mLastMouseY, code);
}

// The widget's own click callback is replaced and later emptied, not put back. Without a widget
// nothing happens and the callback is not kept.
void GamesBase::PointAtWidget(const std::shared_ptr<Widget>& widget, const Callback& callback, int imageIndex,
                              float zoom)
{
    if (!widget)
        return;
    if (mHud)
        mHud->SetButtonsHidden(true);
    widget->mMouseAllowed = true;
    widget->mClickCallback = [this](Widget* clicked) { OnPointedWidgetClicked(clicked); };
    if (WidgetManager* manager = ClickManager())
        manager->mMouseRestricted = true;
    mPointedWidget = widget;
    mPointing = true;
    const TPoint<int> position = widget->GetAbsolutePosition();
    TesmiVector2 centre(static_cast<float>(position.mX + widget->mWidth / 2),
                        static_cast<float>(position.mY + widget->mHeight / 2));
    ZoomOntoPoint(centre.x, centre.y, zoom);
    // Widgets on the GUI layer are already in window coordinates; the others move with the zoom.
    if (!widget->mGuiLayer)
        centre = GameToWindow(centre);
    // The bubble is already up, so its anchor is moved at once and not left pending for the next
    // description: Y 100 becomes 450.
    if (IsDescriptionShown() && InTopBand(centre))
        SaveAndSetHintBubbleAnchor(sBubbleAnchorX, sBubbleAnchorY + kTextMoveDownPointed);
    if (mTutorialPointer) {
        const TesmiVector2 bubble = PointerBubbleFor(centre);
        mTutorialPointer->mMouseImage = imageIndex;
        mTutorialPointer->Show(bubble.x, bubble.y, centre.x, centre.y, kOneDay, true);
    }
    LockZoom(true);
    mOnPointed = callback;
}

void GamesBase::PointAtObject(const boost::shared_ptr<BaseObject>& object, const Callback& callback, int imageIndex,
                              float zoom)
{
    const boost::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
    if (!button)
        return;
    // Bridges the two pointer types: the deleter frees nothing but holds the boost pointer, which
    // keeps the button alive. It is a member because PointAtWidget keeps only a weak reference,
    // and CheckPointedWidget would drop the step once that expired.
    mPointedObjectButton = std::shared_ptr<Widget>(button.get(), [button](Widget*) {});
    PointAtWidget(mPointedObjectButton, callback, imageIndex, zoom);
}

void GamesBase::OnPointedWidgetClicked(Widget* widget)
{
    if (widget) {
        if (WidgetManager* manager = ClickManager())
            manager->mMouseRestricted = false;
        widget->mMouseAllowed = false;
        // Emptied last: this very callback is running.
        widget->mClickCallback = nullptr;
    }
    // mPointedObjectButton is left for CheckPointedWidget to release, since this runs inside that
    // button's press.
    mPointedWidget.reset();
    mPointing = false;
    if (mTutorialPointer) {
        mTutorialPointer->SetFadeTime(kTutorialFade);
        mTutorialPointer->Hide();
    }
    LockZoom(false);
    // Run after the state is cleared, so that the callback can point at the next widget without
    // having its setup undone here.
    const Callback onPointed = std::move(mOnPointed);
    mOnPointed.clear();
    if (onPointed)
        onPointed();
    if (mHud)
        mHud->SetButtonsHidden(false);
}

void GamesBase::CheckPointedWidget()
{
    if (!mPointing) {
        // Let go here rather than in the button's own press.
        mPointedObjectButton.reset();
        return;
    }
    // A widget counts as present only while it is alive and still belongs to a manager.
    const std::shared_ptr<Widget> widget = mPointedWidget.lock();
    if (widget && widget->GetManager())
        return;
    // The widget left the tree unpressed: nothing could end the restricted
    // clicks any more. Its step is dropped.
    ForgetPointedWidget();
    // Dropped without being run, as the player never made the click.
    mOnPointed.clear();
    if (WidgetManager* manager = ClickManager())
        manager->mMouseRestricted = false;
    if (mTutorialPointer)
        mTutorialPointer->Hide();
    LockZoom(false);
    if (mHud)
        mHud->SetButtonsHidden(false);
}

void GamesBase::OnTutorialOk()
{
    if (mMessageHint)
        mDescriptionHint->SetFadeTime(kTutorialFade);
    if (mPointerHint) {
        mPointerHint->SetFadeTime(kTutorialFade);
        mPointerHint->Hide();
        LockZoom(false);
    }
    if (mHud)
        mHud->SetButtonsHidden(false);
    // Last, because it runs the text's callback: a next step started there keeps its own pointer
    // and zoom lock.
    HideDescription();
}

void GamesBase::ClearTutorialState()
{
    // The callbacks go first, so that OnTutorialOk and CloseMessage below close the texts without
    // starting a next step.
    mOnPointed.clear();
    mOnMessageClosed.clear();
    mOnDescriptionHidden.clear();
    ForgetPointedWidget();
    if (mTutorialPointer)
        mTutorialPointer->Hide();
    LockZoom(false);
    if (WidgetManager* manager = ClickManager())
        manager->mMouseRestricted = false;
    OnTutorialOk();
    CloseMessage();
}

// Starts the highlight without any spot. The alpha must lie within 0 to 255, since the cast keeps
// the low eight bits: 256 would become 0.
void GamesBase::ShowHighlightFor(float seconds, int alpha, float fadeTime)
{
    mFramedPoints.clear();
    if (mHighlighting)
        mHighlighting->Start(kHighlightHold, static_cast<std::uint8_t>(alpha), fadeTime);
    RestartHintTimer(seconds);
}

void GamesBase::ShowHighlightAt(float x, float y, float seconds, int alpha, int radius, float fadeTime)
{
    // Tested before RestartHintTimer sets mHintActive, or the buttons would never be hidden here.
    if (!mHintActive && mHud)
        mHud->SetButtonsHidden(true);
    if (mHighlighting) {
        mHighlighting->Start(kHighlightHold, static_cast<std::uint8_t>(alpha), fadeTime);
        mHighlighting->AddSpot(static_cast<int>(x), static_cast<int>(y), radius);
    }
    mFramedPoints.assign(1, TesmiVector2(x, y));
    RestartHintTimer(seconds);
}

void GamesBase::RestartHintTimer(float seconds)
{
    if (mHintTimer) {
        // Only the new timer ends the hint, even when the old one is due at the next update.
        mHintTimer->SetActive(false);
        mCommandManager.RemoveCommand(mHintTimer);
    }
    mHintTimer = AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::EndHint, this), 0, seconds);
    // A Continue ends the hint: the timer is not saved.
    mHintTimer->SetSaveable(false);
    mHintActive = true;
}

// The screen's own manager comes before the app's. The result can be null and is not owned by the
// caller.
WidgetManager* GamesBase::ClickManager() const
{
    if (mManager)
        return mManager;
    return mApp ? mApp->GetWidgetManager().get() : nullptr;
}

// Gives back only what this screen holds, so that a lock or restriction set by another one stays.
void GamesBase::ReleaseSharedInput()
{
    if (IsCursorMoving())
        EndCursorMove();
    if (mHoldsZoomLock)
        LockZoom(false);
    if (mPointing) {
        ForgetPointedWidget();
        if (WidgetManager* manager = ClickManager())
            manager->mMouseRestricted = false;
    }
}

// Lifts neither the manager's restriction nor the stored callback; the callers see to those.
void GamesBase::ForgetPointedWidget()
{
    // The widget may outlive the screen: its press must not reach it.
    if (const std::shared_ptr<Widget> widget = mPointedWidget.lock()) {
        widget->mMouseAllowed = false;
        widget->mClickCallback = nullptr;
    }
    mPointedWidget.reset();
    mPointedObjectButton.reset();
    mPointing = false;
}

}  // namespace Tesmi
