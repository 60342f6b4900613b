#include "shell/DemoMinigameScreen.h"

#include "graphics/Graphics.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

DemoMinigameScreen::DemoMinigameScreen(TesmiAppBase* app) : GamesBase(app) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
}

void DemoMinigameScreen::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    StartScreen();
}

void DemoMinigameScreen::StartScreen() {
    mReset();
    mWon = false;
    mLeaving = false;
    ShowMessage(kText, 0.5f);
    CompleteSetUp(true);
    TakeMinigamePanel();
    FadeIn();
}

// The HUD's minigame panel: the exit button, the skip text on the end
// button, and the countdown, which first changes the panel to mode 2.
void DemoMinigameScreen::TakeMinigamePanel() {
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->SetSkipModeAllowed(true);
        hud->ShowMinigameExitButton(true);
        hud->ShowSkipText(true);
        // The trap's two question pages, once per screen.
        if (!hud->GetQuestionHintScene() && hud->TryLoadQuestionHints(kQuestionPage1, false, 0))
            hud->TryLoadQuestionHints(kQuestionPage2, true, 1);
    }
    if (mHud) mHud->StartCountdown(TMenuWidget::kCountdownTime, {});
}

void DemoMinigameScreen::Skip() {
    mWon = true;
    Leave();
}

void DemoMinigameScreen::Leave() {
    if (mLeaving) return;
    mLeaving = true;
    GamesBase::Leave();
    CloseAfterLeave();
    const Callback done = mWon ? mOnWin : mOnExit;
    if (done) done();
}

void DemoMinigameScreen::Draw(Graphics& g) {
    g.SetColor(Color(20, 24, 40));
    g.FillRect(0, 0, float(GetGameWidth()), float(GetGameHeight()));
    if (mHud) mHud->Draw(&g, nullptr);
    DrawOverlays(&g);
}

}  // namespace Tesmi
