// The gate's three stages (the hidden-object scene, the sliding-block lock,
// the passage), the children's trace with its notebook tutorial, and the
// hand-over to the memory board through cutscene 2.
#include "chapters/LocationB/TLocationB.h"
#include "chapters/ChapterHandOver.h"

#include <boost/bind/bind.hpp>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "graphics/widgets/ButtonEx.h"
#include "animation/TFaderInf.h"
#include "game/MinigamePointer.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Vertical shift of a raised gate or lock. MoveTransform gets it as a speed, -40 / 4.0 = -10 units
// a second over kGateRiseSeconds, while ShowGateStages adds the whole -40 at once, so an animated
// gate and a rebuilt one end at the same height.
constexpr float kGateLift = -40.0f;

}  // namespace

// --- The gate ---

void TLocationB::gateclick(ActiveObject&) {
    // Nothing happens until four crystals are locked. After that the flags pick the stage in a
    // fixed order, mHoDone, then mSlidersSolved, then mTraceRevealed, so one button serves the
    // hidden-object scene, the lock, the trace and the passage.
    if (mCrystalsLocked < kLockedForGate) return;
    if (!mHoDone) {
        EnterHoScene();
    } else if (!mSlidersSolved) {
        LaunchSliders();
    } else if (mTraceRevealed) {
        GoNextLocationLater(0);
    } else if (mChildrenTrace) {
        showtrace(*mChildrenTrace, true);
        // The player came to the passage without having found the trace. The stored continuation
        // lets FinishTraceTutorial carry on to the next location without another click on the
        // gate.
        mAfterTraceCallback = nsFunctionInfo::Bind(&TLocationB::GoNextLocation, this);
    }
}

// The command has no work of its own and only waits out the transition. Its finish callbacks are
// added in the order they are needed: the sub-game is entered first, then the hidden-object play
// starts on it.
void TLocationB::EnterHoScene() {
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    sSubGame* hidden = &mHoSubgame.GetSubGame();
    command->AddFinishCallback([this, hidden] { EnterSubGame(hidden); });
    command->AddFinishCallback([this, hidden] { mHoSubgame.Start(hidden); });
}

void TLocationB::mOnHoCompleted() {
    EnterSubGame(&mEntranceGame);
    mHoSubgame.Start(&mEntranceGame);
    if (mInventory) mInventory->mSetActive(false);
    if (mHud) {
        // The inventory switched off above comes back through the callback handed to the HUD's
        // mode change.
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    mHoDone = true;
    if (mScene)
        if (const boost::shared_ptr<Clip> gate = mScene->FindClip("_root.Gate"))
            MoveTransform(gate->GetTransform(), 0, kGateLift / kGateRiseSeconds, kGateRiseSeconds, 0, true);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, false, kGateRiseSeconds, true);
    // Pointer and button stay off while the gate moves: the rise lasts 4.0 seconds and
    // mActivateSlidersGate turns both on again after 4.1. A longer kGateRiseSeconds needs a longer
    // kSlidersGateDelay.
    if (mGatePointer) mGatePointer->mMinigamePointerEnable(false);
    if (mGateButton) mGateButton->mSetActive(false);
    CallLater(nsFunctionInfo::Bind(&TLocationB::mActivateSlidersGate, this), kSlidersGateDelay);
}

void TLocationB::mActivateSlidersGate() {
    if (mGateButton) mGateButton->mSetActive(true);
    if (mGatePointer) mGatePointer->mMinigamePointerEnable(true);
}

// --- The sliding-block lock ---

void TLocationB::LaunchSliders() {
    // The minigame is made at the first launch and kept, so later launches push the same object
    // and the win callback is bound once.
    if (!mSliders) {
        mSliders = std::make_shared<SlidersMinigame>(mApp, kSlidersSet);
        mSliders->SetWinCallback(boost::bind(&TLocationB::OnSlidersWon, this));
    }
    // A second click before the push lands pushes nothing more.
    if (mSlidersPushPending) return;
    mSlidersPushPending = true;
    RunLaterUnsaved(
        [this] {
            // Cleared before the push, so that a player who comes back from an unsolved lock can
            // open it again.
            mSlidersPushPending = false;
            if (mApp && mSliders) mApp->PushScreen(mSliders, false);
        },
        BeginTransition());
}

void TLocationB::OnSlidersWon() {
    mSlidersSolved = true;
    // The pointer to the minigame has no more use once the lock is solved; OpenSlidersGate enables
    // the one to the next location a second later.
    if (mGatePointer) mGatePointer->mMinigamePointerEnable(false);
    // Not kept by a saved game: a load shows the stages the flags record.
    RunLaterUnsaved([this] { OpenSlidersGate(); }, kOpenGateDelay);
}

void TLocationB::OpenSlidersGate() {
    if (mCurrentSubGame && mCurrentSubGame->mScene)
        if (const boost::shared_ptr<Clip> lock = mCurrentSubGame->mScene->FindClip("_root.sliders"))
            MoveTransform(lock->GetTransform(), 0, kGateLift / kGateRiseSeconds, kGateRiseSeconds, 0, true);
    PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, false, kGateRiseSeconds, true);
    // ShowGateStages repeats this step and the context change below for a rebuilt entrance, so a
    // change to one belongs in the other.
    if (mMacroPointer) mMacroPointer->Enable(true);
    if (mGateButton) mGateButton->SetContext("B_ENTER");
}

// Sets positions from the stored homes instead of shifting the clips from where they stand, so
// repeated calls agree: a home y of 100 gives 60 the first time and 60 again, where a relative
// shift would give 20.
void TLocationB::ShowGateStages() {
    const auto place = [this](const char* path, const TesmiVector2& home) {
        if (const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(path) : nullptr)
            clip->SetTranslation(home.x, home.y + kGateLift);
    };
    if (mHoDone) {
        place("_root.Gate", mGateHome);
        // Between the two stages the pointer still leads to the lock; with the lock solved it goes
        // off, as in OnSlidersWon.
        if (mGatePointer) mGatePointer->mMinigamePointerEnable(!mSlidersSolved);
    }
    if (mSlidersSolved) {
        place("_root.sliders", mSlidersHome);
        if (mMacroPointer) mMacroPointer->Enable(true);
        if (mGateButton) mGateButton->SetContext("B_ENTER");
    }
}

// --- The children's trace ---

void TLocationB::childrentrace(ActiveObject& trace) { showtrace(trace, false); }

// Switches the question and trophy buttons together. showtrace disables them and
// FinishTraceTutorial enables them again, so a new way out of the tutorial has to pass through the
// latter. A HUD of another type is left alone.
void TLocationB::SetHudTraceButtons(bool enabled) {
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (!hud) return;
    for (const auto& button : {hud->GetQuestionButton(), hud->GetTrophyButton()})
        if (button) button->SetDisabled(!enabled);
}

void TLocationB::showtrace(ActiveObject& trace, bool fromGate) {
    // Switched off before anything else, so that the same trace object takes no second click
    // during the reveal.
    trace.mSetActive(false);
    SetHudTraceButtons(false);
    if (const boost::shared_ptr<TFaderInf> fader = mStartFaderA("_root.ChildrenTraceImg", 0, false)) {
        fader->SetFadeInTime(2.0f);
        fader->SetFadeInFirst(true);
        fader->Start();
    }
    mTraceRevealed = true;
    const TesmiVector2 at = trace.GetTranslationAbsolute();
    RevealChildTrace(at.x, at.y, kNotebookCode, "B_ChildrenTrace", "B_S_CHILDREN_TRACE_NOTE",
                     SceneText("ChildrenTrace"), 0.2f, fromGate);
    // The tutorial is hooked to the closing of the trace's description, so the player reads that
    // text before the notebook is pointed out.
    mOnDescriptionHidden = nsFunctionInfo::Bind(&TLocationB::ShowNotebookTutorial, this);
}

void TLocationB::ShowNotebookTutorial() {
    ReturnHeldItemForced();
    ShowMessageBox(SceneText("TutorialHint6"), Callback(), false, false);
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    const std::shared_ptr<ButtonEx> notebook = hud ? hud->GetButton(TMenuWidget::kNotebookButton) : nullptr;
    // With no notebook button to point at, the tutorial goes straight to its closing step.
    // Otherwise the HUD buttons would stay disabled and a stored continuation would not run.
    if (!notebook) {
        OnNotebookPointed();
        return;
    }
    notebook->SetHitWhenHidden(true);
    notebook->SetDisabled(false);
    PointAtWidget(notebook, boost::bind(&TLocationB::OnNotebookPointed, this), 0, 0.3f);
    notebook->SetHitWhenHidden(true);
}

void TLocationB::OnNotebookPointed() {
    CloseMessage();
    // Not kept by a saved game: a load finishes what the tutorial left.
    RunLaterUnsaved([this] { FinishTraceTutorial(); }, kTutorialEndDelay);
}

void TLocationB::FinishTraceTutorial() {
    SetHudTraceButtons(true);
    if (mAfterTraceCallback) {
        // Runs a copy, because GoNextLocation clears mAfterTraceCallback and would otherwise
        // destroy the function object while it is being called.
        const boost::function<void()> next = mAfterTraceCallback;
        next();
    }
}

// --- The hand-over ---

void TLocationB::GoNextLocationLater(float delay) {
    RunLaterUnsaved([this] { GoNextLocation(); }, delay);
}

void TLocationB::GoNextLocation() {
    // One hand-over per screen, however many clicks and tutorial ends ask.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    // The continuation is used up: the saves of the hand-over keep no trace tutorial.
    mAfterTraceCallback.clear();
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    RunLaterUnsaved([this] { ShowCutsceneOnEnd(); }, BeginTransition());
}

void TLocationB::ShowCutsceneOnEnd() {
    FadeOutAllSounds(true);
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    // The end of the cutscene, not a timer, leads on to GoNextScene.
    mCutscene->SetOnEnd(boost::bind(&TLocationB::GoNextScene, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationB::GoNextScene() {
    auto* app = dynamic_cast<GameApp*>(mApp);
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    // The board stays null when the application is not a GameApp, since its constructor needs one.
    const std::shared_ptr<Widget> board = app ? std::make_shared<TMemoBoard>(app) : nullptr;
    SetCurrentSubGame(nullptr);
    // The cutscene closes itself at its end; a cutscene still listed goes too.
    if (app && mCutscene && app->FindScreen(mCutscene.get())) app->RemoveScreenLater(mCutscene);
    ReplaceWhenDone(command, app, *this, board);
}

}  // namespace Tesmi
