#pragma once
// The stand-in minigame the demo room's minigame hot spot opens: a dark
// screen with a message and the HUD's minigame panel with its countdown;
// Escape, the end button and the exit button close it and the room shows
// again.
#include "game/GamesBase.h"

namespace Tesmi {

class DemoMinigameScreen : public GamesBase {
public:
    static constexpr const char* kText = "DEMO_MINIGAME_TEXT";

    explicit DemoMinigameScreen(TesmiAppBase* app);

    const char* GetClassName() const override { return "DemoMinigameScreen"; }
    void OnAttached(WidgetManager* manager) override;
    void StartScreen() override;
    void Leave() override;
    void OnEscape() override { Leave(); }
    // The HUD's end button skips, its exit button finishes: both leave.
    void Skip() override { Leave(); }
    void Draw(Graphics& g) override;

private:
    void TakeMinigamePanel();
};

}  // namespace Tesmi
