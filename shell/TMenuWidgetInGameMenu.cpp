// The HUD's in-game menu: continue, settings and exit over a catcher that
// swallows every other click while the screen is paused, the yes/no question
// before leaving, Escape, and the question a window close asks.
#include "shell/TMenuWidget.h"

#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/SettingsDialog.h"

namespace Tesmi {

namespace {

// The clips the open menu shows, its gears among them.
const char* const kMenuClips[] = {"_root.continue",   "_root.settings",   "_root.exit",     "_root.MenuSquare",
                                  "_root.MenuImg",    "_root.continueIm", "_root.settingsIm", "_root.exitIm",
                                  "_root.Wheel3_1",   "_root.Wheel3_2"};
const char* const kQuestionClip = "_root.YESNO";

}  // namespace

void TMenuWidget::PlayOwnerSound(const char* id)
{
    if (mOwner != nullptr)
        mOwner->PlaySoundByName(id, 0, 1.0, false, -1.0f, false);
}

void TMenuWidget::SetupSettingsDialog()
{
    const auto dialog = std::make_shared<SettingsDialog>();
    // Back leads to the menu the settings were opened from.
    dialog->SetCloseAction([this] { ShowInGameMenu(true); });
    mSettingsDialog = dialog;
    mOwner->AddOwnedWidget(dialog.get(), mOwner->GetManager());
    dialog->SetVisible(false);
}

void TMenuWidget::ShowInGameMenu(bool open)
{
    // A HUD without the menu (the notebook's) never opens it; a closed menu
    // does not open during an input block, while one open shows its items again.
    if (!mHudScene || !mButtons[kContinueButton] || (open && !mMenuOpen && (mBlockActive || !mMenuAllowed)))
        return;
    if (open) {
        if (mOwner != nullptr) {
            mOwner->DropHeldItem();
            mOwner->CreateClickCatchersOnce();
        }
        mEnableImageA("_root.Trophy", false);
    } else {
        mEnableImageA("_root.Trophy", mTrophyPopupShown);
    }
    for (const std::shared_ptr<ButtonEx>& item :
         {mButtons[kContinueButton], mButtons[kExitButton], mButtons[kSettingsButton], mMenuCatcher}) {
        if (item)
            item->SetHitWhenHidden(open);
    }
    for (const char* clip : kMenuClips)
        mEnableImageA(clip, open);
    if (mMenuOpen == open)
        return;
    mMenuOpen = open;
    if (open) {
        Lock();
        if (mOwner != nullptr)
            mOwner->SetPaused(true);
        SpinGears(3, 1.0f);
    } else {
        if (mOwner != nullptr)
            mOwner->SetPaused(false);
        Unlock();
    }
}

void TMenuWidget::HideInGameMenuItems()
{
    for (ButtonId id : {kContinueButton, kExitButton, kSettingsButton}) {
        if (mButtons[id])
            mButtons[id]->SetHitWhenHidden(false);
    }
    if (mMenuCatcher)
        mMenuCatcher->SetHitWhenHidden(true);
    for (const char* clip : kMenuClips)
        mEnableImageA(clip, false);
}

void TMenuWidget::ShowYesNo(bool show, Callback onYes)
{
    if (!mHudScene || !mHudScene->FindClip(kQuestionClip))
        return;
    mEnableImageA(kQuestionClip, show);
    mYesAction = onYes;
    WidgetManager* manager = mOwner != nullptr ? mOwner->GetManager() : nullptr;
    for (ButtonId id : {kYesButton, kNoButton}) {
        const std::shared_ptr<ButtonEx>& button = mButtons[id];
        if (!button)
            continue;
        // Still drawn by its clip: the widget itself only takes the clicks.
        button->SetHitWhenHidden(show);
        if (show && manager != nullptr && button->GetParent() != nullptr)
            button->GetParent()->BringToFront(button.get());
    }
}

bool TMenuWidget::IsYesNoVisible() const
{
    const boost::shared_ptr<Clip> question = mHudScene ? mHudScene->FindClip(kQuestionClip) : nullptr;
    return question && question->IsVisible();
}

void TMenuWidget::OnMenuButton()
{
    PlayOwnerSound(kClickSound);
    ShowInGameMenu(true);
}

void TMenuWidget::OnContinueButton()
{
    ShowInGameMenu(false);
}

void TMenuWidget::OnExitButton()
{
    PlayOwnerSound(kClickSound);
    if (!mMenuOpen)
        return;
    HideInGameMenuItems();
    ShowYesNo(true, [this] {
        ShowInGameMenu(false);
        // Locked and flagged open while the screen leaves: no trophy pop-up starts.
        Lock();
        mMenuOpen = true;
        if (mOwner != nullptr)
            mOwner->ButtonClicked(kLeaveButtonId, 0);
    });
}

void TMenuWidget::OnSettingsButton()
{
    PlayOwnerSound(kClickSound);
    if (!mMenuOpen || !mSettingsDialog)
        return;
    HideInGameMenuItems();
    if (WidgetManager* manager = mOwner != nullptr ? mOwner->GetManager() : nullptr) {
        if (mSettingsDialog->GetParent() != nullptr)
            manager->BringToFront(mSettingsDialog.get());
    }
    mSettingsDialog->SetVisible(true);
}

void TMenuWidget::OnYesButton()
{
    PlayOwnerSound(kClickSound);
    // A copy: the action may ask anew.
    const Callback action = mYesAction;
    if (action)
        action();
}

void TMenuWidget::OnNoButton()
{
    ShowYesNo(false, Callback());
    ShowInGameMenu(false);
    if (mOwner != nullptr)
        mOwner->SetPaused(false);
}

void TMenuWidget::OnKeyDown(int key)
{
    if (mBlockActive || key != kEscapeKey)
        return;
    // Over the settings, Escape goes back to the menu as the settings' Back does.
    if (mSettingsDialog && mSettingsDialog->mVisible) {
        mSettingsDialog->SetVisible(false);
        ShowInGameMenu(true);
        return;
    }
    if (mSettingsDialog)
        mSettingsDialog->SetVisible(false);
    ShowYesNo(false, Callback());
    ShowInGameMenu(!mMenuOpen);
}

void TMenuWidget::AskLeave(Callback onYes)
{
    // Nothing could answer a question that cannot be shown, and the screen
    // would stay paused: leave as a screen without a HUD does.
    if (!mHudScene || !mHudScene->FindClip(kQuestionClip) || !mButtons[kYesButton]) {
        if (onYes)
            onYes();
        return;
    }
    if (mSettingsDialog)
        mSettingsDialog->SetVisible(false);
    OnMenuButton();
    HideInGameMenuItems();
    ShowYesNo(true, onYes);
}

}  // namespace Tesmi
