// The pair-matching screen's construction, set-up, leaving and frame work.
#include "minigames/TwoMatching/TwoMatchingMinigame.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/TesmiAppBase.h"
#include "game/Item.h"
#include "graphics/Font.h"
#include "resources/ResourceGroup.h"
#include "graphics/Graphics.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "minigames/LevelReadError.h"
#include "scene/Scene.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

const TwoMatchingMinigame::DustEffect TwoMatchingMinigame::kDust[7] = {
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", 1000, 600, 0},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 330, 330, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 670, 330, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", 20, 600, 0},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 330, 330, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 670, 330, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_SHINY_STAR", 512, 330, 1.2f},
};

// The application may be null: the resource group, font and text table are then left out. The
// scene is made empty here and filled by SetUpScene.
TwoMatchingMinigame::TwoMatchingMinigame(TesmiAppBase* app, const std::string& levelName)
    : TakeUseGamesBase(app), mLevelName(levelName)
{
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    if (mApp) {
        mGroup.Assign(mApp->GetResourceGroup(kClassName));
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
        mApp->LoadTextTable(kTextTable, false);
    }
    mSubGame.mScene = CreateScene();
    SetCurrentSubGame(&mSubGame);
    // A damaged profile may hold a stage below 0: it counts as the first.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        mStoredStage = std::max(0, profile->GetInt(StageKey(), 0));
    // Starting from the stored stage keeps the maximum in OnStageClosed and OnDetached from
    // lowering the player's progress. With 3 stored, solving stage 1 leaves 3.
    mReachedStage = mStoredStage;
}

TwoMatchingMinigame::~TwoMatchingMinigame()
{
    // The element buttons hang in the widget manager and not in this screen, so they have to be
    // taken out here before the board goes.
    if (mGame)
        mGame->DropAllButtons();
}

TMenuWidget* TwoMatchingMinigame::GetMenuWidget() const { return dynamic_cast<TMenuWidget*>(mHud.get()); }

void TwoMatchingMinigame::OnAttached(WidgetManager* manager)
{
    GamesBase::OnAttached(manager);
    StartScreen();
    // The set-up does not depend on when loading ends: StartScreen's command leads to
    // SetUpWhenLoaded, which waits for the pictures.
    if (mGroup.Queue())
        StartResourceLoader();
}

// An empty command as long as the transition serves as a timer; its finish starts the set-up.
void TwoMatchingMinigame::StartScreen()
{
    // A screen pushed again after it left can leave again.
    mLeaving = false;
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> start = mCommandManager.AddCommand({}, transition, 0);
    start->AddFinishCallback([this] { SetUpWhenLoaded(); });
}

void TwoMatchingMinigame::mReset()
{
    TakeUseGamesBase::mReset();
    StartScreen();
}

void TwoMatchingMinigame::SetUpWhenLoaded()
{
    RunWhenResourcesLoaded([this] { SetUpScene(); });
}

// The first visit loads the scene and the board, while a later one keeps the board and rebuilds
// its current stage. When the level file does not load, mGame stays null, so the next set-up tries
// again and the other methods must check for it.
void TwoMatchingMinigame::SetUpScene()
{
    // The mode is read before it changes below. OnDetached puts it back to 0, so the sound plays
    // again on the next visit.
    if (mHud && mHud->GetMode() == 0)
        PlaySoundByName(kStartSound, 0, 1.0, false, -1, false);
    if (!mGame) {
        // The base version is named on purpose: this class's own mReset calls StartScreen, which
        // would queue a second set-up.
        TakeUseGamesBase::mReset();
        mSubGame.mScene->SetOwner(this);
        mSubGame.mScene->Clear();
        if (!mSubGame.mScene->Load(kSceneFile))
            LogLevelError((std::string("the pair-matching screen cannot read ") + kSceneFile + ": " +
                           mSubGame.mScene->GetLastError())
                              .c_str());
        if (mHud)
            mSubGame.mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", true);
        mScene = mSubGame.mScene.get();
        SetCurrentSubGame(&mSubGame);
        if (LoadLevelFile(kLevelFolder + mLevelName + ".xml")) {
            mGame->SetOnAllDone([this] { OnBoardSolved(); });
            mGame->StartAtStage(mStoredStage);
        }
    } else {
        if (mHud)
            mHud->Setup();
        SetCurrentSubGame(&mSubGame);
        // The stage can lie past the end, because solving the last one stores its index plus one.
        // With 5 stages that is 5, and there is nothing to build.
        if (mGame->GetCurrentStage() < mGame->GetStages().size())
            mGame->BuildStage();
    }
    CompleteSetUp(false);
    FadeIn();
    if (TMenuWidget* hud = GetMenuWidget()) {
        hud->SetSkipModeAllowed(true);
        hud->ShowMinigameExitButton(true);
        hud->TryLoadQuestionHints(kQuestionHints, false, 0);
    }
    if (mHud) {
        mHud->SetMode(0);
        mHud->ChangeMode(2, [this] { ResetHintTimer(); });
    }
    StartTutorialIfNew();
}

void TwoMatchingMinigame::ButtonDownId(int id)
{
    TakeUseGamesBase::ButtonDownId(id);
    // Element buttons have ids from kFirstElementId up; lower ids are left to the base class,
    // which sees every press first.
    if (mGame && id >= kFirstElementId)
        mGame->OnElementPressed(id);
}

void TwoMatchingMinigame::Leave()
{
    if (mLeaving)
        return;
    mLeaving = true;
    TGameBaseWidget::Leave();
    const float transition = BeginTransition();
    // Stages count from 0, so with 5 stages index 4 counts as finished and index 3 does not. The
    // value is taken now and copied into the callbacks, so later changes of the board do not alter
    // the statistics.
    const bool finished = mGame && mGame->GetCurrentStage() + 1 >= mGame->GetStages().size();
    const boost::shared_ptr<TCommand> leave = mCommandManager.AddCommand({}, transition, 0);
    leave->AddFinishCallback([finished] { StatsLevelEnd(finished); });
    leave->AddFinishCallback([finished] { StatsCompletion(finished); });
    leave->AddFinishCallback([this] { CloseAfterLeave(); });
}

void TwoMatchingMinigame::OnDetached(WidgetManager* manager)
{
    TakeUseGamesBase::OnDetached(manager);
    if (mHud)
        mHud->SetMode(0);
    // Between the press on a pair and the next stage, mReachedStage is ahead of the board: a pair
    // found on stage 2 gives max(2, 3) = 3. Without a board the stored value stays untouched.
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        if (mGame)
            profile->SetInt(StageKey(), std::max(static_cast<int>(mGame->GetCurrentStage()), mReachedStage));
}

void TwoMatchingMinigame::Draw(Graphics& g)
{
    if (GetCurrentSubGame() && mSubGame.mScene) {
        Scene& scene = *mSubGame.mScene;
        // The held item is on the clip just for this draw and is taken off again below, so the
        // scene does not carry it between frames.
        scene.AssignClipContent("_root.Picked", mHeldItem);
        scene.Draw(&g);
        DrawParticles(&g);
        DrawOverlays(&g);
        scene.AssignClipContent("_root.Picked", boost::shared_ptr<TClipContent>());
    }
    TakeUseGamesBase::Draw(g);
}

}  // namespace Tesmi
