#pragma once
// The stand-in minigame the demo room's minigame hot spots open: a dark
// screen with a message over the HUD's minigame panel. Escape or the HUD's
// exit button leaves it (the exit callback); the end button, once the
// countdown has run out, skips it (the win callback).
#include "game/GamesBase.h"

namespace Tesmi {

class DemoMinigameScreen : public GamesBase {
public:
    static constexpr const char* kText = "DEMO_MINIGAME_TEXT";
    static constexpr const char* kQuestionPage1 = "properties/QuestionHints/Trap1.xml";
    static constexpr const char* kQuestionPage2 = "properties/QuestionHints/Trap2.xml";

    explicit DemoMinigameScreen(TesmiAppBase* app);

    const char* GetClassName() const override { return "DemoMinigameScreen"; }
    void SetWinCallback(const Callback& onWin) { mOnWin = onWin; }
    void SetExitCallback(const Callback& onExit) { mOnExit = onExit; }
    // The HUD's end button skips (the win callback); its exit button and
    // Escape leave (the exit callback).
    void Skip() override;
    void OnAttached(WidgetManager* manager) override;
    void StartScreen() override;
    void Leave() override;
    void OnEscape() override { Leave(); }
    void Draw(Graphics& g) override;

private:
    void TakeMinigamePanel();
    Callback mOnWin;
    Callback mOnExit;
    bool mWon = false;
    bool mLeaving = false;
};

}  // namespace Tesmi
