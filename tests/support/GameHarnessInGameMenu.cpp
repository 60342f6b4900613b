// The harness's hands on the HUD's in-game menu and its yes/no question.
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace TestSupport {

bool GameHarness::AnswerHudQuestion(bool yes) {
    const Tesmi::TMenuWidget* hud = Hud();
    if (!hud || !hud->IsYesNoVisible()) {
        ADD_FAILURE() << "no HUD question to answer";
        return false;
    }
    ClickHudButton(yes ? "_root.YESNO.YES_CLIP.YesBtn" : "_root.YESNO.NO_CLIP.NoBtn");
    return true;
}

void GameHarness::ExitToMainMenu() {
    constexpr int kEscape = 27;
    PressKey(kEscape);
    ClickHudButton("_root.exit");
    AnswerHudQuestion(true);
}

}  // namespace TestSupport
