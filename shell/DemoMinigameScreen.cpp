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
    // The minigame panel: its exit button, and the end button once the bar is empty.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->SetSkipModeAllowed(true);
        hud->SetMode(2);
        hud->ShowMinigameExitButton(true);
        hud->StartCountdown(60.0f, {});
    }
    FadeIn();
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
    DrawOverlays(&g);
}

}  // namespace Tesmi
