// The minigame panel's exit and end buttons of the HUD.
#include "shell/TMenuWidget.h"

#include "game/GamesBase.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"

namespace Tesmi {

namespace {

// Both buttons show the same pictures.
const char* const kImages[] = {"IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP"};

}  // namespace

// Needs mHudScene and mOwner already set, since both are used here without a test. A button that
// cannot be made leaves a null pointer, which the show and hide methods below check for.
void TMenuWidget::MakeMinigameButtons()
{
    const auto make = [this](const char* path, void (TMenuWidget::*onClick)()) -> std::shared_ptr<ButtonEx> {
        const boost::shared_ptr<Clip> clip = mHudScene->FindClip(path);
        if (!clip)
            return nullptr;
        const std::shared_ptr<ButtonEx> button = mOwner->CreateImageButton(kImages[0], kImages[1], kImages[2], 0);
        // The up picture gives the button its size, so a button without one is withdrawn from the
        // owner's widget list and from its parent before null is returned.
        if (!button->mUpImage) {
            mOwner->mAddedWidgets.remove(button.get());
            button->RemoveFromParent();
            return nullptr;
        }
        const TesmiVector2 at = clip->GetTranslationAbsolute();
        const int width = static_cast<int>(button->mUpImage->GetWidth());
        const int height = static_cast<int>(button->mUpImage->GetHeight());
        button->SetUseHitMap(false);
        // Centred on the clip: with a 100 by 40 picture and the clip at (500, 300), the left top
        // corner is (450, 280).
        button->ResizeWithHitRect(static_cast<int>(at.x) - width / 2, static_cast<int>(at.y) - height / 2, width,
                                  height);
        button->SetGuiLayer(true);
        button->SetVisible(false);
        // Made unclickable; showing the button lets it take clicks.
        button->SetHitWhenHidden(false);
        button->SetClickCallback([this, onClick] { (this->*onClick)(); });
        return button;
    };
    mMinigameExitButton = make(kMinigameExitButton, &TMenuWidget::PressMinigameExitButton);
    mMinigameEndButton = make(kMinigameEndButton, &TMenuWidget::PressMinigameEndButton);
}

void TMenuWidget::ShowMinigameExitButton(bool show)
{
    // The flag is kept even when the button could not be made.
    mMinigameExitShown = show;
    if (mMinigameExitButton)
        mMinigameExitButton->SetHitWhenHidden(show);
}

void TMenuWidget::ShowMinigameEndButton()
{
    mMinigameEndShown = true;
    if (mMinigameEndButton)
        mMinigameEndButton->SetHitWhenHidden(true);
}

void TMenuWidget::HideMinigameEndButton()
{
    mMinigameEndShown = false;
    mMinigameEndUsed = false;
    if (mMinigameEndButton)
        mMinigameEndButton->SetHitWhenHidden(false);
}

void TMenuWidget::PressMinigameExitButton()
{
    // Ignored while the panel changes.
    if (mOwner == nullptr || mPendingMode >= 0)
        return;
    mOwner->PlaySoundByName(kClickSound, 0, 1.0, false, -1.0f, false);
    mOwner->Finish();
}

void TMenuWidget::PressMinigameEndButton()
{
    if (mOwner == nullptr)
        return;
    mOwner->PlaySoundByName(kClickSound, 0, 1.0, false, -1.0f, false);
    mOwner->Skip();
    // Hiding turns the clicks off but also clears both flags, so they are raised again after it;
    // in the other order they would be lost. The end button then counts as shown and used, and
    // takes no second click until ShowMinigameEndButton runs.
    HideMinigameEndButton();
    mMinigameEndShown = true;
    mMinigameEndUsed = true;
}

}  // namespace Tesmi
