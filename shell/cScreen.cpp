/*
 * Keeps visibility, widgets and fades of overlay screens in step. SetVisible is the one place that
 * switches the widgets on or off and runs the on-hidden callback. FadeIn makes a screen visible at
 * once and lets alpha follow, while FadeOut leaves it visible until Update has brought alpha down
 * to 0. Widgets come from the manager's owner, so a manager must be set before Setup.
 */
#include "shell/cScreen.h"

#include <cmath>

#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "shell/cScreensManager.h"

namespace Tesmi {

cScreen::~cScreen() = default;

void cScreen::BringToFront()
{
    GamesBase* owner = mManager ? mManager->GetOwner() : nullptr;
    WidgetManager* widgets = owner ? owner->GetManager() : nullptr;
    if (!widgets)
        return;
    for (const auto& widget : mWidgets)
        widgets->BringToFront(widget.get());
}

void cScreen::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    for (const auto& widget : mWidgets)
        widget->SetDisabled(!visible);
    if (!visible && mOnHidden) {
        // Moved out and cleared before the call, so the callback can set a new one, or change
        // visibility itself, without being run again or wiping its successor.
        const Callback onHidden = std::move(mOnHidden);
        mOnHidden.clear();
        onHidden();
    }
}

void cScreen::DropWidgets()
{
    GamesBase* owner = mManager ? mManager->GetOwner() : nullptr;
    for (const auto& widget : mWidgets) {
        if (owner)
            owner->ForgetOwnedWidget(widget.get());
        widget->RemoveFromParent();
    }
    mWidgets.clear();
}

std::shared_ptr<ButtonEx> cScreen::AddImageButton(const char* normal, const char* over, const char* down)
{
    GamesBase* owner = mManager ? mManager->GetOwner() : nullptr;
    if (!owner)
        return {};
    // The list entry is what lets SetVisible, BringToFront and DropWidgets reach the button.
    std::shared_ptr<ButtonEx> button = owner->CreateImageButton(normal, over, down, 0);
    mWidgets.push_back(button);
    return button;
}

void cFadingScreen::FadeIn()
{
    if (IsVisible())
        return;
    SetVisible(true);
    mStep = kStepRising;
}

void cFadingScreen::FadeOut()
{
    if (IsVisible())
        mStep = kStepFalling;
}

void cFadingScreen::Update(float seconds)
{
    if (mStep == kStepRising)
        StepFadeIn(seconds);
    else if (mStep == kStepFalling)
        StepFadeOut(seconds);
}

void cFadingScreen::StepFadeIn(float seconds)
{
    mAlpha += mFadeSpeed * seconds;
    if (mAlpha >= 1.0f) {
        mAlpha = 1.0f;
        mStep = kStepNone;
    }
}

void cFadingScreen::StepFadeOut(float seconds)
{
    mAlpha -= mFadeSpeed * seconds;
    // NaN fails every ordered comparison, so without its own test such a fade would never end.
    if (mAlpha <= 0.0f || std::isnan(mAlpha)) {
        mAlpha = 0.0f;
        // The step is cleared before hiding because the on-hidden callback may show the screen
        // again, and its rising step must survive.
        mStep = kStepNone;
        SetVisible(false);
    }
}

// The countdown is already running before the first Show; if it ends while the screen is hidden,
// FadeOut ignores it.
cFadingSceneScreen::cFadingSceneScreen() : mRemainingTime(kDefaultAutoHideTime)
{
    SetFadeSpeed(2.0f);
}

void cFadingSceneScreen::Show()
{
    mRemainingTime = mAutoHideTime;
    FadeIn();
}

void cFadingSceneScreen::Hide()
{
    FadeOut();
}

void cFadingSceneScreen::Setup()
{
    DropWidgets();
    if (const std::shared_ptr<ButtonEx> catcher = AddImageButton(nullptr, nullptr, nullptr)) {
        GamesBase* owner = GetManager()->GetOwner();
        catcher->ResizeWithHitRect(0, 0, owner->GetGameWidth(), owner->GetGameHeight());
        catcher->SetVisible(false);
        catcher->SetHitWhenHidden(true);
        // The press hides the screen and goes on to what lies under it, so
        // that a player who clicks the thing the hint is about acts at once.
        const std::weak_ptr<ButtonEx> weak = catcher;
        // The catcher stores this callback, so capturing a shared pointer to it would make a cycle
        // that keeps it alive.
        catcher->SetMouseDownCallback([this, weak] { HideAndPassPress(weak.lock()); });
        // Needed when the screen is already hidden, since SetVisible(false) then returns before
        // touching the new catcher.
        catcher->SetDisabled(!IsVisible());
        catcher->mMouseAllowed = true;
    }
    SetVisible(false);
    SetAlpha(0.0f);
}

void cFadingSceneScreen::HideAndPassPress(const std::shared_ptr<ButtonEx>& catcher)
{
    // Hide only starts the fade, so the catcher is still enabled here; left so, it could receive
    // the repeated press and call this method again.
    Hide();
    GamesBase* owner = mManager ? mManager->GetOwner() : nullptr;
    WidgetManager* widgets = owner ? owner->GetManager() : nullptr;
    if (!catcher || !widgets)
        return;
    // Out of the way until the screen shows again; the catcher's own
    // callback is running, so it stays set.
    catcher->SetDisabled(true);
    widgets->MouseDown(widgets->mLastMouseX, widgets->mLastMouseY, 1);
}

void cFadingSceneScreen::Draw(Graphics* g)
{
    if (IsVisible() && mScene)
        mScene->Draw(g);
}

void cFadingSceneScreen::Update(float seconds)
{
    cFadingScreen::Update(seconds);
    if (mRemainingTime >= 0) {
        mRemainingTime -= seconds;
        if (mRemainingTime <= 0)
            Hide();
    }
    const auto alphaByte = static_cast<unsigned int>(GetAlpha() * 255.0f);
    // Built after the fade step, so the scene gets this update's alpha over white.
    mColor = (alphaByte << 24) | 0x00FFFFFFu;
    if (mScene) {
        if (mScene->GetRoot())
            mScene->GetRoot()->SetClipColorARGB(mColor);
        mScene->Update(seconds);
    }
}

}  // namespace Tesmi
