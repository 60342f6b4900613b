/*
 * Runs the wheels screen from entry to exit and keeps its progress and its win. Attaching starts a
 * transition whose command calls SetUpScene; a finish or the end button leads through FinishGame
 * to a delayed Leave, which reports and then closes the screen after another transition. mLeaving
 * and mFinished make repeated calls harmless and are cleared on each visit. The reached wheel
 * count goes to the profile as soon as a stage is solved, and a won game waits in mPendingWin
 * until it is reported.
 */
#include "minigames/Wheels/TMinigameWheels2D.h"

#include "core/System.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "minigames/rules/WheelsRules.h"
#include "graphics/Graphics.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"

#include <algorithm>

// Pairs with the BOOST_CLASS_EXPORT_KEY2 in the header, so that Boost.Serialization can save and
// restore the screen through a base pointer by that name.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TMinigameWheels2D)

namespace Tesmi {

TMinigameWheels2D::TMinigameWheels2D(TesmiAppBase* app, const std::string& letter)
    : TakeUseGamesBase(app), mLocationLetter(letter)
{
    if (const std::shared_ptr<ResourceManager> resources = System::GetResourceManager())
        SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    mSubGame.mScene = CreateScene();
    SetCurrentSubGame(&mSubGame);
    // The member's own value is the default, so a profile without the key leaves the count at 4.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mStoredWheelCount = profile->GetInt(StoredCountKey(mLocationLetter), mStoredWheelCount);
    UpdateTargetColour();
}

TMinigameWheels2D::~TMinigameWheels2D() = default;

std::string TMinigameWheels2D::StoredCountKey(const std::string& letter)
{
    return letter + kClassName + kStoredCountSuffix;
}

void TMinigameWheels2D::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
}

void TMinigameWheels2D::StartScreen()
{
    // A location keeps its instance and pushes it again after a loss: each
    // visit can be left and won anew.
    mLeaving = false;
    mFinished = false;
    // Commands left from an earlier visit, such as a delayed Leave, must go before the new set-up
    // is queued, or they would act on this visit.
    mCommandManager.Clear();
    const float t = BeginTransition();
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::SetUpScene, this), 0, t);
}

// Drops the scene together with the wheel objects and reset button kept for it, and marks the
// screen as not set up. The stored wheel count stays.
void TMinigameWheels2D::mReset()
{
    TakeUseGamesBase::mReset();
    mSubGame.Reset();
    SetCurrentSubGame(&mSubGame);
    mWheelObjects.clear();
    mResetButton.reset();
    mSetUp = false;
}

void TMinigameWheels2D::OnDetached(WidgetManager* manager)
{
    TakeUseGamesBase::OnDetached(manager);
    mCommandManager.Clear();
    // The loops may still be running if the screen goes in the middle of a turn.
    StopSoundByName("SOUND_WHEELS_ROTATE_LOOP", true);
    StopSoundByName("SOUND_WHEELS_MOVE_LOOP", true);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(StoredCountKey(mLocationLetter), mStoredWheelCount);
}

void TMinigameWheels2D::Draw(Graphics& g)
{
    if (mCurrentSubGame != nullptr && mScene != nullptr) {
        DrawSceneWithHeldItem(g);
    } else {
        DrawOverlays(&g);
    }
}

void TMinigameWheels2D::Skip() { FinishGame(); }

// The end button comes here too through Skip. The flag and the disabled wheels keep the game from
// being finished or played again during the wait before Leave.
void TMinigameWheels2D::FinishGame()
{
    if (mFinished)
        return;
    PlaySoundByName("SND_COMMON_MG_FINISH", 0, 1.0, false, -1, false);
    mFinished = true;
    DisableWheels();
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::Leave, this), 0, kLeaveDelay);
}

void TMinigameWheels2D::Leave()
{
    // The exit button during the wait after a finish, or a second leave, changes nothing.
    if (mLeaving)
        return;
    mLeaving = true;
    // Only an unfinished game tells the exit callback how many wheels were added to the first
    // ones; a finished one reports the win instead.
    if (!mFinished && mExitCallback)
        mExitCallback(mWheelCount - Wheels::kFirstWheels);
    if (mFinished)
        ReportWin();
    TakeUseGamesBase::Leave();
    const float t = BeginTransition();
    // Both results are fixed now, since StartScreen clears mFinished. With a maximum of 8, a count
    // of 9 is a win, while the end button at 6 gives finished but not won.
    CallLater(nsFunctionInfo::Bind(&TMinigameWheels2D::mCloseAfterLeave, this, bool(mFinished),
                                   mWheelCount > mMaxWheels),
              t);
}

void TMinigameWheels2D::KeepStageSolved()
{
    // Solving 5 wheels stores 6, and solving 4 again afterwards keeps the 6.
    mStoredWheelCount = std::max(mStoredWheelCount, mWheelCount + 1);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(StoredCountKey(mLocationLetter), mStoredWheelCount);
    // With a maximum of 8, solving 8 gives 9 > 8 and sets the win once; one already waiting is not
    // replaced.
    if (mWheelCount + 1 > mMaxWheels && !mPendingWin.IsWaiting())
        mPendingWin.Set([this] { ReportWin(); });
}

void TMinigameWheels2D::ReportWin()
{
    mPendingWin.MakeOnce([this] {
        if (mWinCallback)
            mWinCallback();
    });
}

void TMinigameWheels2D::mCloseAfterLeave(bool finished, bool won)
{
    CloseAfterLeave();
    // Leaving by the exit button before a finish adds nothing to the statistics here.
    if (finished) {
        StatsLevelEnd(won);
        StatsCompletion(won);
    }
}

// The loop lasts as long as the turn, and the end sound is timed to start when it stops.
void TMinigameWheels2D::PlayTurnSounds(const char* loop, const char* end, float seconds)
{
    PlaySoundByName(loop, 0, 1.0, true, seconds, false);
    PlaySoundByNameLater(seconds, end, 0, 1.0, false, -1, false);
}

// These three methods are the ones handed to nsFunctionInfo::Bind above.
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, SetUpScene);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, Leave);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, mCloseAfterLeave);

}  // namespace Tesmi
