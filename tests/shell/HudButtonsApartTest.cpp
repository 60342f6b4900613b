// The HUD's buttons in a minigame, its end button risen: no button is drawn
// over another, so that each takes the clicks aimed at it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

namespace {

using TestSupport::GameHarness;
using Tesmi::TMenuWidget;

// Collects the screen rectangles of seven buttons and compares them pair by pair, naming both
// buttons and their corners on failure. The script returns without asking to quit, and the run
// must still end with code 0.
TEST(HudButtonsApart, NoButtonOfTheMinigameHudLiesOverAnother) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        // Lets the room's welcome finish, with a margin, before the minigame is opened.
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::GamesBase::AddCompletedGame("TRotateGame");
        ASSERT_TRUE(g.OpenMinigame("MgRotate_H"));
        g.Seconds(1);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        hud->ShowMinigameEndButton();
        // Time for the end button to reach its place, since the positions are read only once.
        g.Seconds(2);
        // The buttons a player meets in play; the menu's own items show alone.
        const TMenuWidget::ButtonId shown[] = {TMenuWidget::kNotebookButton, TMenuWidget::kTrophyButton,
                                               TMenuWidget::kHintButton,     TMenuWidget::kQuestionButton,
                                               TMenuWidget::kMinigameExitButton, TMenuWidget::kMinigameEndButton,
                                               TMenuWidget::kMenuButton};
        // Right and bottom are exclusive: left plus width, top plus height.
        struct Box {
            std::string name;
            int left, top, right, bottom;
        };
        std::vector<Box> boxes;
        for (const TMenuWidget::ButtonId id : shown) {
            const auto& button = hud->GetButton(id);
            ASSERT_TRUE(button) << TMenuWidget::kButtonClips[id];
            // Absolute, so that buttons are compared in the same coordinates whatever their
            // parents.
            const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
            boxes.push_back({TMenuWidget::kButtonClips[id], at.mX, at.mY, at.mX + button->mWidth, at.mY + button->mHeight});
        }
        // Starting j after i takes each pair once and never a button with itself: 21 pairs for 7
        // buttons.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // Apart on one axis is enough, and touching edges count as apart: a button from 10
                // to 50 clears one starting at 50, but not one starting at 49 if their heights
                // also meet.
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                EXPECT_TRUE(apart) << a.name << " " << a.left << "," << a.top << "-" << a.right << "," << a.bottom
                                   << " overlaps " << b.name << " " << b.left << "," << b.top << "-" << b.right << ","
                                   << b.bottom;
            }
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
