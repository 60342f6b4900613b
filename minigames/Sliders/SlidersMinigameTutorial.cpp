// The sliding-block minigame's tutorial, shown until the profile has seen it
// once, and the skip offer that replaces it afterwards.
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

constexpr float kCubbyTextY = 526;
constexpr float kResetTextX = 512, kResetTextY = 75;

// The arrow the pointer shows: the first block that can slide by -1 gets its
// minus arrow, else the first that can slide by +1 its plus arrow.
std::shared_ptr<ButtonWidget> FirstMovableArrow(const SlidersMinigame::SlidersGame& board)
{
    const Sliders::Board& rules = board.GetRules();
    const auto cellAt = [&](int r, int c) {
        return rules.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    for (const int direction : {-1, 1}) {
        for (std::size_t i = 0; i < rules.blocks.size(); ++i) {
            const Sliders::BlockSpec& block = rules.blocks[i];
            if (Sliders::ScanSlide(cellAt, block.row, block.column, block.horizontal, block.length, direction).count > 0)
                return direction < 0 ? board.GetBlocks()[i].minusArrow : board.GetBlocks()[i].plusArrow;
        }
    }
    return nullptr;
}

}  // namespace

void SlidersMinigame::TutorialStep(int step)
{
    if (IsGameCompleted(kTutorialName))
        return;
    switch (step) {
    case 0:
        ShowMessageBox("SLIDERS_TUT_LAUNCH", [this] { TutorialStep(1); }, true, true);
        break;
    case 1: {
        CreateClickCatchers(false);
        ShowTutorialText("SLIDERS_TUT_MOVE_BLOCK", {}, false);
        const std::shared_ptr<ButtonWidget> arrow = mBoard ? FirstMovableArrow(*mBoard) : nullptr;
        if (arrow)
            PointAtWidget(arrow, [this] { TutorialStep(2); }, 0, 1.0f);
        break;
    }
    case 2:
        ShowTutorialText("SLIDERS_TUT_CANTSTOP", [this] { TutorialStep(3); }, true);
        break;
    case 3: {
        // On the cubby where it is drawn, else below the board's exit column.
        TesmiVector2 at(0, kCubbyTextY);
        if (const boost::shared_ptr<Clip> cubby = GetCubbyClip()) {
            at = cubby->GetTranslationAbsolute();
        } else if (mBoard) {
            float boardX = 0;
            if (const boost::shared_ptr<Clip> board = mSubGame.mScene->FindClip("_root.root2.Board"))
                boardX = board->GetTranslation().x;
            at.x = static_cast<float>(mBoard->GetExitColumn()) * sBoardSize / static_cast<float>(mBoard->GetDimension()) +
                   boardX - sBoardCellSize / 2.0f;
        }
        ShowTutorialTextAt("SLIDERS_TUT_CUBBY", at.x, at.y, [this] { TutorialStep(4); }, true, true);
        break;
    }
    case 4: {
        // On the knocker, the button that starts the stage again, where its
        // clip stands (its widget may not have followed it yet).
        TesmiVector2 at(kResetTextX, kResetTextY);
        if (const boost::shared_ptr<Clip> knocker = mSubGame.mScene->FindClip("_root.root2.ResetButton"))
            at = knocker->GetTranslationAbsolute();
        ShowTutorialTextAt("SLIDERS_TUT_RESET", at.x, at.y, [this] { TutorialStep(5); }, true, true);
        break;
    }
    case 5:
        AddCompletedGame(kTutorialName);
        ArmSkipOffer();
        break;
    default:
        break;
    }
}

void SlidersMinigame::ArmSkipOffer()
{
    // The HUD's minigame timer: its end button offers the skip after 60 s.
    if (IsGameCompleted(kTutorialName) && mHud)
        mHud->StartCountdown(kSkipOfferSeconds, {});
}

}  // namespace Tesmi
