// The board continued from the chain's link: while it fades in from black,
// a click where the chink shows takes the crystal at once.
#include "MemoBoardFixture.h"

#include "graphics/widgets/ButtonEx.h"
#include "scene/BaseObject.h"
#include "shell/TMenuScreen.h"
#include "support/chapters/ChapterChain.h"

using namespace MemoBoardTest;

TEST(MemoBoardFadeInTest, AClickOnTheChinkWhileTheBoardFadesInTakesTheCrystal)
{
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    // The chain's state is seeded before the run starts, so that the press on Play below finds it
    // and opens the board.
    ASSERT_TRUE(TestSupport::SeedFromChain(game, TMemoBoard::kClassName));
    driver.Run([&](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        TMemoBoard* board = nullptr;
        // A frame passes only while no ready board is on top, so the loop ends as soon as one is.
        // Waiting on for longer could let the fade finish, and the fader check below would fail.
        for (int i = 0; i < 900 && !board; ++i) {
            if (TMemoBoard* found = Board(g); found && found->IsReady())
                board = found;
            else
                g.Frames(1);
        }
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->GetScreenFader() && board->GetScreenFader()->mVisible) << "the board still fades in";
        const Tesmi::BaseObject* chink = Tesmi::FindBaseObject("Chink").Get();
        ASSERT_TRUE(chink && chink->GetButton());
        const auto button = chink->GetButton();
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        // Half the button's width and height are added to its position, so the click lands at its
        // centre.
        g.ClickAt(float(at.mX) + float(button->mWidth) / 2, float(at.mY) + float(button->mHeight) / 2);
        g.Seconds(1);
        EXPECT_TRUE(board->IsCrystalTaken()) << "the first click takes the crystal";
        g.CloseWindow();
    });
}
