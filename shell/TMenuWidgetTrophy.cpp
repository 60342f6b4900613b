// The HUD's trophy pop-up: it announces a newly earned trophy over the game,
// locks the HUD while it shows, takes no click in its first second, and for
// a profile's first trophy shows a tutorial pointing at the trophy button.
#include "shell/TMenuWidget.h"

#include "animation/TFaderInf.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scenegraph/TRenderableString.h"

namespace Tesmi {

void TMenuWidget::SetUpTrophyAndNotebook()
{
    mNoteBlocked = false;
    if (mTrophyCatcher)
        mTrophyCatcher->SetMouseDownCallback([this] { OnTrophyCatcherDown(); });
    if (const std::shared_ptr<ButtonEx>& note = mButtons[kNotebookButton]) {
        note->SetClickCallback([this] { OnNotebookIconClick(); });
        note->SetMouseEnterCallback([this] { OnNotebookIconEnter(); });
        note->SetMouseLeaveCallback([this] { OnNotebookIconLeave(); });
    }
}

void TMenuWidget::ShowTrophyPopup(const std::wstring& name)
{
    if (!mHudScene)
        return;
    if (const auto text = FindSceneObject<TRenderableString>(mHudScene, "_root.Trophy.TrophyName"))
        text->SetText(name);
    SetTrophyPopupShown(true);
}

void TMenuWidget::SetTrophyPopupShown(bool on)
{
    if (!mHudScene || !mTrophyCatcher || on == mTrophyPopupShown)
        return;
    if (const auto fader = FindSceneObject<TFaderInf>(mHudScene, "_root.ControlFader")) {
        fader->SetFadeInFirst(on);
        fader->Start();
    }
    if (on) {
        Lock();
        mTrophyCloseDelay = kTrophyCloseDelay;
        if (mOwner != nullptr) {
            mOwner->PlaySoundByName(kNewTrophySound, 0, 1.0, false, -1.0f, false);
            mEnableImageA("_root.Trophy.Frame1", true);
            mOwner->CreateClickCatchersOnce();
            mOwner->DropHeldItem();
        }
        mEnableImageA("_root.Trophy", true);
    } else {
        Unlock();
        mTrophyCloseDelay = 0;
        if (mOwner != nullptr)
            mOwner->PopTrophyPopup();
        mEnableImageA("_root.Trophy", false);
    }
    mTrophyCatcher->SetHitWhenHidden(on);
    if (on && mTrophyCatcher->GetParent() != nullptr)
        mTrophyCatcher->GetParent()->BringToFront(mTrophyCatcher.get());
    if (mTrophyTutorialPending)
        mTrophyTutorialPending = !GamesBase::IsGameCompleted(kTrophyTutorialEntry);
    // The flag is raised after the tutorial's text: the screen keeps its
    // descriptions back while a pop-up shows, which would close the text
    // (and so end the tutorial) unseen a second later.
    // The pop-up keeps its frame under the tutorial too: the name alone
    // would stand unframed over the scene.
    if (on && mTrophyTutorialPending && mButtons[kTrophyButton] && mOwner != nullptr) {
        mTrophyCatcher->SetHitWhenHidden(false);
        const std::string tutorial = mHudScene->GetVarString("TrophyTutorial", "");
        mOwner->ShowTutorialText(tutorial, [this] { OnTrophyTutorialDone(); }, true);
        mOwner->PointAtWidget(mButtons[kTrophyButton], GamesBase::Callback(), -1, 1.0f);
        mButtons[kTrophyButton]->SetHitWhenHidden(true);
        mTrophyCloseDelay = 0;
    }
    mTrophyPopupShown = on;
}

void TMenuWidget::OnTrophyTutorialDone()
{
    if (mOwner != nullptr)
        mOwner->OnTutorialOk();
    mTrophyTutorialPending = false;
    GamesBase::AddCompletedGame(kTrophyTutorialEntry);
}

void TMenuWidget::OnTrophyCatcherDown()
{
    if (mTrophyCloseDelay <= 0)
        SetTrophyPopupShown(false);
}

}  // namespace Tesmi
