// Construction, class-wide state, attach, detach, reset, leaving and
// destruction of a game screen.
#include "game/GamesBase.h"

#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"

#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Highlighting.h"
#include "game/PendingWin.h"
#include "game/PointerHint.h"
#include "game/sNewTrophyInfo.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "animation/Path.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuSpawner.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

namespace Tesmi {

// Not owned. OnDetached and the destructor null it when it still points to their screen.
GamesBase* GamesBase::sCurrentGame = nullptr;
int GamesBase::sInstanceCounter = 0;
std::vector<std::shared_ptr<sNewTrophyInfo>> GamesBase::sTrophyQueue;
std::shared_ptr<TMenuSpawner> GamesBase::sHudSpawner;
std::shared_ptr<PlayerProfile> GamesBase::sCurrentProfile;
Image* GamesBase::sMessagePortrait = nullptr;
float GamesBase::sBubbleAnchorX = 0;
float GamesBase::sBubbleAnchorY = 0;

namespace {

constexpr float kMessageWrapWidth = 300;

std::shared_ptr<Hint> MakeBubble(int style, bool timed)
{
    auto hint = std::make_shared<Hint>();
    hint->SetStyle(style);
    hint->mTimed = timed;
    return hint;
}

// The development modes that play one cutscene or hidden-object scene.
bool InSceneTestMode()
{
    return gHasStartCutscene || gHasStartHOScene;
}

}  // namespace

GamesBase::GamesBase(TesmiAppBase* app) : TGameBaseWidget(app)
{
    if (app) {
        mObservablePoints = app->GetPropertyInt("OBSERVABLE_REVEALED");
        mChildTracePoints = app->GetPropertyInt("CHILD_TRACE_REVEALED");
    }
    // The first screen gets 1. BeginLevel and EndLevel both receive this id, which pairs them for
    // one screen.
    mInstanceId = ++sInstanceCounter;
    mScreens = std::make_shared<cScreensManager>(this);
    mHighlighting = std::make_shared<Highlighting>();
    mDescriptionHint = MakeBubble(Hint::STYLE_FRAME, true);
    mMessageHint = MakeBubble(Hint::STYLE_FRAME, true);
    mMessageHint->SetWrapWidth(kMessageWrapWidth);
    mHoverHint = MakeBubble(Hint::STYLE_BOX, false);
    // In the scene test modes both pointers stay null, so code that uses them must check.
    if (!InSceneTestMode()) {
        mPointerHint = std::make_shared<PointerHint>();
        mTutorialPointer = std::make_shared<PointerHint>();
    }
    // Without a spawner mHud stays null, which is why the methods below test it before each use.
    if (sHudSpawner)
        mHud = sHudSpawner->Spawn(this);
}

// Repeats some of the clean-up in OnDetached, so that a screen destroyed without being detached
// still gives up its sounds, the mouse restriction and sCurrentGame.
GamesBase::~GamesBase()
{
    StopAllSounds();
    if (mApp && mApp->GetWidgetManager())
        mApp->GetWidgetManager()->mMouseRestricted = false;
    ReleaseSharedInput();
    mTimers.clear();
    if (sCurrentGame == this)
        sCurrentGame = nullptr;
    if (mSaveProfileOnDestroy) {
        // A destructor must not throw: a failed save is reported and dropped.
        bool saved = false;
        try {
            saved = SaveCurrentProfile();
        } catch (const std::exception& error) {
            DebugPrintf("Saving the profile failed: %s\n", error.what());
        } catch (...) {
            DebugPrintf("Saving the profile failed\n");
        }
        // Without a current profile a false result is expected and stays silent. After an
        // exception with a profile set, this line follows the one logged in the handler.
        if (!saved && sCurrentProfile)
            DebugPrintf("The profile was not saved\n");
    }
}

// Returns the discovery sounds and effect to fixed ids and drops the shared objects. Screens built
// afterwards get no HUD until SetMenuSpawner is called again. sCurrentGame is left to the screens
// themselves.
void GamesBase::ReleaseStatics()
{
    sMessagePortrait = nullptr;
    sHudSpawner.reset();
    sCurrentProfile.reset();
    sTrophyQueue.clear();
    sTraceSound = "SND_COMMON_HMMM_01";
    sObservableSound = "SND_COMMON_HMMM_02";
    sObservableSound2.clear();
    sObservableParticle = "PARTICLE_COMMON_OBSERVABLE";
    MinigamePointer::SetCursor(-1);
    MinigamePointer::mContextText.clear();
    ChangeLocationPtr::SetCursor(-1);
    // Kept files not told of by now are not told of.
    TakeKeptAsideFiles();
}

void GamesBase::SetMenuSpawner(std::shared_ptr<TMenuSpawner> spawner)
{
    sHudSpawner = std::move(spawner);
}

// The pointer is borrowed from the current profile: fetch it anew for each use rather than storing
// it, because the profile can be replaced.
GameStatsCollector* GamesBase::CurrentStats()
{
    return sCurrentProfile ? sCurrentProfile->GetStatsCollector().get() : nullptr;
}

std::shared_ptr<Widget> GamesBase::SharedScreen()
{
    const std::shared_ptr<TGameBaseWidget> self = weak_from_this().lock();
    // Shares ownership with self but points to this screen as a Widget, so no second owner is
    // created for the same object.
    return self ? std::shared_ptr<Widget>(self, this) : nullptr;
}

void GamesBase::OnAttached(WidgetManager* manager)
{
    TGameBaseWidget::OnAttached(manager);
    if (GameStatsCollector* stats = CurrentStats())
        stats->BeginLevel(this, GetClassName(), mInstanceId);
    DelayTrophyPopup(kAttachTrophyDelay);
    // A screen attached again after finishing counts as unfinished.
    mFinished = false;
}

void GamesBase::OnDetached(WidgetManager* manager)
{
    TGameBaseWidget::OnDetached(manager);
    if (GameStatsCollector* stats = CurrentStats())
        stats->EndLevel(this, mInstanceId);
    // The manager passed in serves only a screen without an application.
    WidgetManager* appManager = mApp ? mApp->GetWidgetManager().get() : manager;
    if (appManager)
        appManager->mMouseRestricted = false;
    // Runs before the HUD is told and before sCurrentGame is cleared below, so the callback can
    // still find this screen as the current game.
    if (mOnClose) {
        // A copy runs, so that the callback may replace the screen's own.
        const Callback onClose = mOnClose;
        onClose();
    }
    if (mHud)
        mHud->OnScreenDetached();
    ClearTutorialState();
    if (IsCursorMoving())
        EndCursorMove();
    FadeOutAllSounds(true);
    // Another screen may have become current by now; its entry must stay.
    if (sCurrentGame == this)
        sCurrentGame = nullptr;
}

void GamesBase::ScreenCovered(Widget* /*newTop*/)
{
    // mReset clears mReady, so a screen covered during its set-up does not save a half-built
    // state.
    if (mReady)
        SaveProgress();
}

void GamesBase::KeyDown(int key)
{
    if (mHud)
        mHud->OnKeyDown(key);
    // The base receives the key whether or not the HUD acted on it.
    TGameBaseWidget::KeyDown(key);
}

// Brings the screen back to an empty state before a scene is built. mReady drops first, which
// keeps ScreenCovered from saving while the pieces are taken apart.
void GamesBase::mReset()
{
    mReady = false;
    TGameBaseWidget::mReset();
    // Clearing the commands drops a pointer move's finish: end it here.
    if (IsCursorMoving())
        EndCursorMove();
    mCommandManager.Clear();
    while (!mHiddenObjectLists.empty()) {
        // An entry whose list is already gone locks to null and is simply dropped.
        if (const std::shared_ptr<HiddenObjectsList> list = mHiddenObjectLists.front().lock())
            list->ClearRecords();
        mHiddenObjectLists.erase(mHiddenObjectLists.begin());
    }
    if (mHud && mSetUpHudOnReset)
        mHud->Setup();
    if (mManager)
        mManager->mMouseRestricted = false;
    // Skipping the HUD set-up lasts for one reset: after SetSetUpHudOnReset(false) the following
    // reset sets it up again.
    mSetUpHudOnReset = true;
    StopAllSounds();
    if (mInRestart) {
        if (GameStatsCollector* stats = CurrentStats())
            stats->ReportRestart();
    }
    // Released only after the loop above, since these may be the last owners of lists that loop
    // has to lock and clear.
    mLoadedHiddenObjectLists.clear();
    mScene = nullptr;
}

void GamesBase::ExitToMenu()
{
    // A minigame won by its last move reports the win before anything saves.
    PendingWin::ReportAll();
    SaveProgress();
    // Both flags are set before the base call, because the end of the leave, CloseAfterLeave,
    // picks its target by mLeaveToMenu.
    mLeaveToMenu = true;
    mFinished = false;
    TGameBaseWidget::ExitToMenu();
}

// Unlike ExitToMenu, this clears mLeaveToMenu, so CloseAfterLeave removes just this screen and
// uncovers the one below.
void GamesBase::Finish()
{
    mLeaveToMenu = false;
    mFinished = true;
    Leave();
}

void GamesBase::CloseAfterLeave()
{
    if (!mApp)
        return;
    // Both requests are deferred, so the screen is not removed while its own code is running. If
    // no shared pointer owns the screen, nothing is removed.
    if (mLeaveToMenu)
        mApp->PopToFirstScreenLater();
    else if (const std::shared_ptr<Widget> screen = SharedScreen())
        mApp->RemoveScreenLater(screen);
}

float GamesBase::BeginTransition()
{
    const float seconds = TGameBaseWidget::BeginTransition();
    // The time-out outlasts the transition slightly: a transition of 0.5 seconds gives the HUD
    // 0.6.
    if (mHud)
        mHud->StartTimeout(seconds + 0.1f);
    DelayTrophyPopup(kTransitionTrophyDelay);
    return seconds;
}

void GamesBase::HandleCloseRequest(const Callback& leave)
{
    if (!mHud) {
        // Nothing could ask the player or unpause the screen again.
        if (leave)
            leave();
        return;
    }
    // Paused before asking: a HUD may confirm at once, and leaving unpauses.
    mPaused = true;
    mHud->AskLeave(leave);
}

// Returns the first living list with that name, or null. Dead entries are passed over but not
// erased, as the method is const.
std::shared_ptr<HiddenObjectsList> GamesBase::FindHiddenObjectsList(const std::string& name) const
{
    for (const auto& entry : mHiddenObjectLists) {
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock(); list && list->GetName() == name)
            return list;
    }
    return nullptr;
}

// Erases the first entry for the list and the dead entries met before it; later ones stay. With
// entries dead, A, dead, B, removing A leaves dead, B. A list that is not registered makes the
// loop run to the end and prune every dead entry.
void GamesBase::RemoveHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list)
{
    if (!list)
        return;
    for (auto it = mHiddenObjectLists.begin(); it != mHiddenObjectLists.end();) {
        const std::shared_ptr<HiddenObjectsList> held = it->lock();
        if (held == list) {
            mHiddenObjectLists.erase(it);
            return;
        }
        // erase returns the next valid position, so the iterator must not be advanced again in
        // that case.
        it = held ? it + 1 : mHiddenObjectLists.erase(it);
    }
}

}  // namespace Tesmi
