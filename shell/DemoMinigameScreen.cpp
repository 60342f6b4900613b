#include "shell/DemoMinigameScreen.h"

#include "graphics/Graphics.h"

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
    ShowMessage(kText, 0.5f);
    CompleteSetUp(true);
    FadeIn();
}

void DemoMinigameScreen::Leave() {
    GamesBase::Leave();
    CloseAfterLeave();
}

void DemoMinigameScreen::Draw(Graphics& g) {
    g.SetColor(Color(20, 24, 40));
    g.FillRect(0, 0, float(GetGameWidth()), float(GetGameHeight()));
    DrawOverlays(&g);
}

}  // namespace Tesmi
