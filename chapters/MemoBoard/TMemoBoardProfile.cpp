// The memory board's profile values, its tutorial, leaving to the menu, the
// window's close request and the hand-over to chapter D.
#include "chapters/ChapterHandOver.h"
#include "chapters/MemoBoard/TMemoBoard.h"

#include "game/ChangeLocationPtr.h"
#include "game/PointerHint.h"
#include "profile/PlayerProfile.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

void TMemoBoard::LoadStateFromProfile()
{
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile || !profile->GetBool(kSavedKey, false)) return;
    mInMinigame = profile->GetBool(kInMinigameKey, mInMinigame);
    mJewelCount = MemoRules::ClampJewelCount(profile->GetInt(kItemsCountKey, mJewelCount));
    mMinigameEnded = profile->GetBool(kEndedKey, mMinigameEnded);
    mHiddenCrystalFound = profile->GetBool(kCrystalFoundKey, mHiddenCrystalFound);
    mVerifyTutorialShown = profile->GetBool(kVerifyShownKey, mVerifyTutorialShown);
    mPickupTutorialShown = profile->GetBool(kPickupShownKey, mPickupTutorialShown);
    if (!mMinigameEnded && !mInMinigame && mJewelCount > 2) mInMinigame = true;
}

void TMemoBoard::SaveStateToProfile()
{
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile) return;
    profile->SetBool(kSavedKey, true);
    profile->SetBool(kInMinigameKey, mInMinigame && !mMinigameEnded);
    profile->SetInt(kItemsCountKey, mJewelCount);
    profile->SetBool(kEndedKey, mMinigameEnded);
    profile->SetBool(kCrystalFoundKey, mHiddenCrystalFound);
    profile->SetBool(kVerifyShownKey, mVerifyTutorialShown);
    profile->SetBool(kPickupShownKey, mPickupTutorialShown);
}

void TMemoBoard::OnDetached(WidgetManager* manager)
{
    SaveStateToProfile();
    TakeUseGamesBase::OnDetached(manager);
    SetGlimmerParticle(mSavedGlimmerParticle);
    if (mAttached) {
        // The shared physics values go back to what the board found.
        TSimplePhysic::SetFloorY(mSavedPhysics.floor);
        TSimplePhysic::SetGravity(mSavedPhysics.gravity);
        TSimplePhysic::SetLeftWallX(mSavedPhysics.left);
        TSimplePhysic::SetRightWallX(mSavedPhysics.right);
        mAttached = false;
    }
}

void TMemoBoard::PointAtAcceptButton()
{
    // Pointing at a button this high moves the text down, onto the lower
    // holes, where it would hide jewels to remember: it stays above the board.
    const TesmiVector2 anchor = GetHintBubbleAnchor();
    PointAtCrystal([this] { OnTutorialOk(); });
    SaveAndSetHintBubbleAnchor(anchor.x, anchor.y);
}

void TMemoBoard::PointAtCrystal(const Callback& onPressed)
{
    PointAtPosition(mAcceptButton, onPressed, 0, 1.0f);
    if (mTutorialPointer && mTutorialPointer->IsShowing()) {
        mTutorialPointer->mPosX = mTutorialPointer->mTargetX;
        mTutorialPointer->mPosY = mTutorialPointer->mTargetY - kPointerRise;
    }
}

std::function<void()> TMemoBoard::MakePickupTutorialCall()
{
    return [this] { ShowTutorialText("MEMO_TUT_PICKUP_GEMS", Callback(), false); };
}

void TMemoBoard::ShowPickupTutorialOnce()
{
    if (mPickupTutorialShown) return;
    Later(MakePickupTutorialCall(), 1.4f);
    mPickupTutorialShown = true;
}

void TMemoBoard::OnVerifyTutorialClicked()
{
    mVerifyTutorialActive = false;
    OnTutorialOk();
    const TesmiVector2 anchor = GetHintBubbleAnchor();
    ShowTutorialTextAt("MEMO_TUT_RESET", 506.0f, 65.0f, [this] { OnResetTutorialClosed(); }, true, true);
    // Moved off the pointed wheel the text would lie over the landed board:
    // it goes below the floor the jewels lie on instead.
    SaveAndSetHintBubbleAnchor(anchor.x, kTextBelowFloorY);
    SetActiveIf(mAcceptButton, false);
}

void TMemoBoard::OnResetTutorialClosed()
{
    AddCompletedGame(kCompletedGame);
    StartSkipCountdownIfKnown();
    SetActiveIf(mAcceptButton, true);
}

void TMemoBoard::StopLocationSounds()
{
    for (const char* sound : {"SOUND_MEMO_WATER", "SOUND_MEMO_FIRE", "SOUND_MEMO_GATE_MOVE"})
        StopSoundByName(sound, true);
}

void TMemoBoard::Leave()
{
    TGameBaseWidget::Leave();
    // A jewel held on the way out goes back and the cursor shows again.
    if (mDragged) {
        mDragged->Wake();
        mDragged.reset();
    }
    if (mApp) mApp->SetCursorVisible(true);
    StopLocationSounds();
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> close = CallLater(TCommand::Callback(), transition);
    // The board itself goes (to the main menu when left for it), whatever
    // screen is on top by then.
    close->AddFinishCallback([this] { CloseAfterLeave(); });
    close->AddFinishCallback([this] { StatsGameFinished(false); });
    if (mInMinigame) {
        StatsLevelEnd(false);
        StatsCompletion(false);
    }
}

void TMemoBoard::OnCloseRequest()
{
    if (mDragged) {
        mDragged->Wake();
        mDragged.reset();
    }
    mJewelPressed = false;
    if (mApp) mApp->SetCursorVisible(true);
    // The values are otherwise written only on detach, which a closing
    // window may never reach.
    SaveStateToProfile();
    SaveCurrentProfile();
}

void TMemoBoard::OnExitClicked(ActiveObject& /*exit*/) { GoNextScene(); }

void TMemoBoard::GoNextScene()
{
    if (mHandedOver || !mMinigameEnded) return;
    // Without a next location to go to the board stays.
    const std::shared_ptr<GamesBase> next = MakeHandOverLocation(mGameApp, "TMemoBoard", kNextLocation);
    if (!next) return;
    mHandedOver = true;
    SetActiveIf(mExit, false);
    if (mExitPointer) mExitPointer->Enable(false);
    StopLocationSounds();
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> handOver = CallLater(TCommand::Callback(), transition);
    GameApp* app = mGameApp;
    const std::shared_ptr<Widget> self = SharedScreen();
    // Requests made later run first: chapter D is pushed before the board goes.
    handOver->AddFinishCallback([app, self] {
        if (app && self) app->RemoveScreenLater(self);
    });
    handOver->AddFinishCallback([app, next] {
        if (app) app->PushScreenLater(next);
    });
    handOver->AddFinishCallback([this] { StatsGameFinished(true); });
}

}  // namespace Tesmi
