// The trap minigame's hint from the stage's solution, the restart hint after
// a broken rule, and the tutorial of level H's first two stages.
#include <boost/make_shared.hpp>

#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Gives the player help in the trap game: a hint for the next move, a restart message with a hand
// on the board, and a scripted tutorial. ShowHint turns requests down while the board is busy or
// trembling, and otherwise leaves ShowNextHint to choose between text, a single mark and a run of
// marks. The tutorial is a chain in which the callback of one TutorialStep call makes the next,
// keyed by mStage and the step number. ShowRestartHint joins that chain at step 3, so a tutorial
// run also moves on from there.
bool TrapMiniGame::ShowHint() {
    if (mBoard.busy || mBoard.trembling) return false;
    ShowNextHint();
    return true;
}

void TrapMiniGame::ShowNextHint() {
    // An unsolvable board has no solution to take a mark from, so the player is only told to
    // restart. ShowHint still returns true in this case.
    if (!mBoard.solvable) {
        if (mScreenScene && mScreenScene->IsLoaded()) ShowDescriptionText(SceneText("Restart"), 0.2f);
        return;
    }
    const std::vector<std::pair<int, int>> cells = mBoard.NextHintCells();
    // There is no return here: with no cells left the text appears, and the heroine's step below
    // can still be marked. The loop at the end then has nothing to do.
    if (cells.empty()) ShowDescriptionText("TRAP_LAST_MOVE_HINT", 0.2f);
    // The mark on the cell of the heroine's next step on the solution's way.
    const int step = TrapHintStep(mBoard);
    // A negative step means there is no direction to show. Step works on the local x and y, so the
    // heroine's place on the board stays as it is.
    if (step >= 0) {
        int x = mBoard.HeroineX(), y = mBoard.HeroineY();
        TrapBoard::Step(step, x, y);
        const TesmiVector2 at = CellToScene(x, y);
        SpawnParticle("PARTICLE_TRAP_HINT", at.x, at.y, true);
        PlaySound("SOUND_MINIGAME_TRAP_HINT", 0);
        return;
    }
    // No way to it found: the figure's move, cell by cell.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const TesmiVector2 at = CellToScene(cells[k].first, cells[k].second);
        // Marks and sounds come half a second apart: the first cell at 0, the second at 0.5 and
        // the third at 1.0.
        const float delay = 0.5f * static_cast<float>(k);
        SpawnParticleLater("PARTICLE_TRAP_HINT", at.x, at.y, delay, true);
        PlaySound("SOUND_MINIGAME_TRAP_HINT", delay);
    }
}

void TrapMiniGame::ShowRestartHint(int x, int y) {
    if (!mScreenScene || !mScreenScene->IsLoaded()) return;
    Callback onHidden;
    // Outside a tutorial run the callback stays empty. In one, closing the message leads to
    // TUTORIAL_4 on stage 1 and to the lever text on stage 2.
    if (IsTutorialRun()) onHidden = [this] { TutorialStep(3); };
    ShowDescriptionWithCallback(SceneText("Restart"), 0.2f, onHidden);
    boost::shared_ptr<TTransformTree> node;
    CreateFaderImage("IMAGE_MINIGAME_TRAP_HAND", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, nullptr, &node);
    if (!node) return;
    const boost::shared_ptr<Clip> clip = MakeClip("", mScreenScene);
    clip->SetContent(node);
    // The hand becomes a child of the blocks' clip, so it takes its place from CellToPosition and
    // not from CellToScene, which the hint particles use.
    const TesmiVector2 at = CellToPosition(x, y);
    clip->SetTranslation(at.x, at.y);
    clip->SetScale(mBlockScale, mBlockScale);
    BoardBlocksClip()->AddChild(clip);
}

void TrapMiniGame::ShowDescription(const std::string& variable, float fade) {
    ShowDescriptionText(SceneText(variable.c_str()), fade);
}

// The run lasts until step 4 of stage 2 records kClassName as a completed game, the same key that
// is tested here.
bool TrapMiniGame::IsTutorialRun() const { return mLevel == "H" && !IsGameCompleted(kClassName); }

TesmiVector2 TrapMiniGame::ClipPosition(const std::string& path) const {
    const boost::shared_ptr<TTransform> clip = mScreenScene ? mScreenScene->GetTransform(path) : nullptr;
    return clip ? clip->GetTranslationAbsolute() : TesmiVector2(0, 0);
}

// Stage 1 runs through steps 0, 1, 2 and 3. Stage 2 runs 0, 1 and 2, then waits until
// ShowRestartHint enters step 3, which leads to 4. The conditions are tested on each call because
// the callbacks arrive later, when the scene may have changed.
void TrapMiniGame::TutorialStep(int step) {
    if (!IsTutorialRun() || !mScreenScene || !mScreenScene->IsLoaded()) return;
    if (mStage == 1) {
        switch (step) {
            case 0: ShowMessageBox(SceneText("TUTORIAL_1"), [this] { TutorialStep(1); }, true, true); break;
            case 1:
                ShowTutorialText(SceneText("TUTORIAL_2"), {}, false);
                if (!mArrowButtons.empty()) PointAtWidget(mArrowButtons[0], [this] { TutorialStep(2); }, 0, 1.0f);
                break;
            case 2: {
                // The right arrow is at index 3, so at least four buttons must exist before it is
                // read.
                if (mArrowButtons.size() < 4) break;
                OnTutorialOk();
                ShowTutorialText(SceneText("TUTORIAL_3"), {}, false);
                // The pointer aims a cell higher than the right arrow sits.
                const std::shared_ptr<ButtonWidget> right = mArrowButtons[3];
                // The cell size is cut to whole pixels: a board of 500 with 6 cells a side gives
                // 83. A size of 0 gives no offset and avoids the division.
                const int cell = mBoard.Size() > 0 ? static_cast<int>(mBoardSize / static_cast<float>(mBoard.Size())) : 0;
                // The button is shifted only while PointAtWidget is called, then moved back by the
                // same whole number, so rounding can't make it drift.
                right->Move(right->mX, right->mY - cell);
                PointAtWidget(right, [this] { TutorialStep(3); }, 0, 1.0f);
                right->Move(right->mX, right->mY + cell);
                break;
            }
            case 3:
                OnTutorialOk();
                ShowTutorialText(SceneText("TUTORIAL_4"), {}, true);
                UnlockOrStartCountdown();
                break;
            default: break;
        }
    } else if (mStage == 2) {
        switch (step) {
            case 0: ShowMessageBox(SceneText("TUTORIAL_5"), [this] { TutorialStep(1); }, true, true); break;
            case 1: {
                const boost::shared_ptr<Clip> block = BlockClip(1, 1);
                const TesmiVector2 at = block ? block->GetTranslationAbsolute() : TesmiVector2(0, 0);
                ShowTutorialTextAt(SceneText("TUTORIAL_6"), at.x, at.y, [this] { TutorialStep(2); }, true, false);
                break;
            }
            // No callback follows this step, which leaves the player free to play until a broken
            // rule brings up the restart hint.
            case 2: UnlockOrStartCountdown(); break;
            case 3: {
                const TesmiVector2 at = ClipPosition("_root.tremble.Lever");
                ShowTutorialTextAt(SceneText("TUTORIAL_8"), at.x, at.y, [this] { TutorialStep(4); }, true, false);
                break;
            }
            case 4:
                OnTutorialOk();
                if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
                    if (const std::shared_ptr<ButtonEx>& question = hud->GetQuestionButton())
                        ShowTutorialTextAt(SceneText("TUTORIAL_9"), static_cast<float>(question->mX + 30),
                                           static_cast<float>(question->mY + 40), [this] { OnTutorialOk(); }, true,
                                           false);
                // This stands outside the test for the question button, so the tutorial is
                // recorded as done even when there is no button to explain.
                AddCompletedGame(kClassName);
                break;
            default: break;
        }
    }
}

void TrapMiniGame::UnlockOrStartCountdown() {
    if (!mHud) return;
    // A locked menu is only unlocked; the six second countdown starts only if the menu was already
    // open.
    if (mHud->IsLocked())
        mHud->Unlock();
    else
        mHud->StartCountdown(6.0f, {});
}

}  // namespace Tesmi
