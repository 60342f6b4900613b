/*
 * Turns the pair found by the board's search into two button ids and clicks them, but only once
 * both buttons exist on the screen.
 */
#include "support/chapters/PairsBoard.h"

#include "graphics/widgets/ButtonWidget.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"

namespace TestSupport {

void PressOnePair(GameHarness& g, Tesmi::TwoMatchingMinigame& screen) {
    using Board = Tesmi::TwoMatchingMinigame;
    Board::TwoMatchingGame::Elem* first = nullptr;
    Board::TwoMatchingGame::Elem* second = nullptr;
    if (!screen.IsReady() || !screen.GetGame() || !screen.GetGame()->FindPair(first, second)) {
        g.Seconds(0.5f);
        return;
    }
    auto& board = *screen.GetGame();
    // This must stay a reference: the ids come from pointer distance, which needs the very array
    // the pair points into. The fourth element, at index 3, gets kFirstElementId + 3.
    const auto& elements = board.GetStages()[board.GetCurrentStage()].elements;
    const int ids[2] = {Board::kFirstElementId + static_cast<int>(first - elements.data()),
                        Board::kFirstElementId + static_cast<int>(second - elements.data())};
    // Counts the buttons carrying either id; fewer than two means one could not be clicked yet.
    int live = 0;
    for (Tesmi::Widget* child : screen.mAddedWidgets)
        if (auto* button = dynamic_cast<Tesmi::ButtonWidget*>(child))
            live += button->mId == ids[0] || button->mId == ids[1];
    if (live < 2) {
        g.Seconds(0.5f);
        return;
    }
    g.ClickButton(ids[0]);
    g.Frames(1);
    g.ClickButton(ids[1]);
    g.Seconds(2.5f);
}

}  // namespace TestSupport
