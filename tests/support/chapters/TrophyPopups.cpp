#include "support/chapters/TrophyPopups.h"

#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

constexpr int kEscape = 27;
// A spot of the game area where a click meets the pop-up's catcher and,
// should the pop-up have gone, no chapter's object.
constexpr float kEmptyX = 900, kEmptyY = 150;

bool TrophyRoomOnTop(GameHarness& g) {
    const Tesmi::GamesBase* top = g.App().GetTopGameScreen();
    return top && top->GetClassName() == std::string("TTrophyRoom");
}

// The trophy tutorial's pointer on the trophy button, its text closed or
// not: every click but that button's is held until it is followed.
bool PointerOnTrophyButton(GameHarness& g) {
    const Tesmi::TMenuWidget* hud = g.Hud();
    const auto& manager = g.App().GetWidgetManager();
    return hud && manager && manager->mMouseRestricted && hud->GetTrophyButton() &&
           hud->GetTrophyButton()->mMouseAllowed;
}

}  // namespace

bool CloseTrophyPopup(GameHarness& g, float seconds) {
    for (float waited = 0; waited < seconds && g.Hud() && !g.Hud()->IsTrophyPopupShown(); waited += 0.1f)
        g.Wait(0.1f);
    Tesmi::TMenuWidget* hud = g.Hud();
    if (!hud || !(hud->IsTrophyPopupShown() || PointerOnTrophyButton(g))) return true;
    g.Seconds(0.5f);
    if (!hud->IsTrophyTutorialPending() && !PointerOnTrophyButton(g)) {
        // The pop-up takes no click in its first second.
        g.Seconds(Tesmi::TMenuWidget::kTrophyCloseDelay + 1);
        g.ClickAt(kEmptyX, kEmptyY);
        g.Seconds(1);
        if (hud->IsTrophyPopupShown()) {
            ADD_FAILURE() << "a click does not close the trophy's pop-up";
            return false;
        }
        return true;
    }
    if (hud->IsTrophyTutorialPending()) {
        g.ClickAt(512, 300);
        g.Seconds(1);
    }
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kTrophyButton]);
    for (int i = 0; i < 200 && !TrophyRoomOnTop(g); ++i) g.Frames(1);
    if (!TrophyRoomOnTop(g)) {
        ADD_FAILURE() << "the trophy button the tutorial points at does not open the trophy room";
        return false;
    }
    g.Seconds(1);
    g.PressKey(kEscape);
    for (int i = 0; i < 200 && TrophyRoomOnTop(g); ++i) g.Frames(1);
    if (TrophyRoomOnTop(g)) {
        ADD_FAILURE() << "Escape does not close the trophy room";
        return false;
    }
    g.Seconds(3);
    return true;
}

bool CloseQueuedTrophyPopups(GameHarness& g, float seconds) {
    Tesmi::TMenuWidget* shown = g.Hud();
    if ((PointerOnTrophyButton(g) || (shown && shown->IsTrophyPopupShown())) && !CloseTrophyPopup(g, 0)) return false;
    for (float waited = 0; waited < seconds && !Tesmi::GamesBase::GetTrophyQueue().empty(); waited += 0.1f) {
        Tesmi::TMenuWidget* hud = g.Hud();
        if (!hud) break;
        if (hud->IsTrophyPopupShown()) {
            if (!CloseTrophyPopup(g, 0)) return false;
            continue;
        }
        // While the HUD hides its buttons (a search's list) no pop-up shows.
        if (hud->AreButtonsHidden()) break;
        g.Seconds(0.1f);
    }
    return true;
}

}  // namespace TestSupport
