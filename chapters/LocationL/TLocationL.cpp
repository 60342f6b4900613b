#include "chapters/LocationL/TLocationL.h"

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyCatalogue.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationL)

namespace Tesmi {

namespace {

const char* const kAtlases[4] = {"properties/atlases/Location_L_atlas.xml", "properties/atlases/Minigame_Trap_atlas.xml",
                                 "properties/atlases/Minigame_Rotate_atlas.xml",
                                 "properties/atlases/Cutscene_9_10_atlas.xml"};

}  // namespace

TLocationL::TLocationL(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

TLocationL::TLocationL() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationL::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mL1Game);
    if (mApp)
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mL1Game});
    SetCurrentSubGame(&mL1Game);
}

TLocationL::~TLocationL() {
    mHeldItem.reset();
    mInventory.reset();
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scene still holds them.
    ReleaseSceneObjects();
    for (auto& pointer : mMinigamePointers) pointer.reset();
    ReleaseSubScenes({&mL1Game});
    mGroupTrap.Release();
    mGroupRotate.Release();
    mGroupCutscene910.Release();
    mGroupL.Release();
}

void TLocationL::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile || !profile->GetBool(kCutsceneSeenKey, false)) {
        RunLaterUnsaved(nsFunctionInfo::Bind(&TLocationL::mShowCutscene, this), 0);
        // Set before the cutscene plays: a player who leaves during it does not see it again.
        if (profile) profile->SetBool(kCutsceneSeenKey, true);
    } else {
        StartScreen();
    }
    ResourceGroupHandle* const groups[4] = {&mGroupRotate, &mGroupTrap, &mGroupCutscene910, &mGroupL};
    const char* const names[4] = {"RotateGame", "TrapMiniGame", "Cutscene_9_10", "MacroLGame"};
    for (int i = 0; i < 4; ++i) {
        groups[i]->Release();
        if (mApp) groups[i]->Assign(mApp->GetResourceGroup(names[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr)
        for (const char* atlas : kAtlases) resources->LoadAtlasSet(atlas);
    bool queued = false;
    for (ResourceGroupHandle* group : groups) queued = group->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationL::mShowCutscene() {
    auto cutscene = std::make_shared<Cutscene>(mApp, kOpeningCutscene, kCutsceneScene);
    cutscene->SetCloseOnEnd(true);
    if (mApp) mApp->PushScreen(cutscene, false);
    RunLaterUnsaved([this] { StartScreen(); }, 0);
}

void TLocationL::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationL::ResetFlags() {
    mPuzzleFlags.fill(false);
    mChestStagesSolved = 0;
}

void TLocationL::mReset() {
    mL1Game.Reset();
    TakeUseGamesBase::mReset();
    ReleaseSceneObjects();
    ResetFlags();
    mPushPending = false;
    if (mL1Game.mScene) mL1Game.mScene->SetOwner(this);
    SetCurrentSubGame(&mL1Game);
}

void TLocationL::ReleaseSceneObjects() {
    for (auto& object : mObjects) object.reset();
    for (auto& hint : mHints) hint.reset();
    mTrapGame.reset();
    mRotateGame.reset();
    mCutscene.reset();
}

void TLocationL::Update() {
    GamesBase::Update();
    SetNeedsRedraw();
}

void TLocationL::UpdateElapsed(float seconds) {
    // The base's elapsed-time update moves the bar's flying items too.
    TakeUseGamesBase::UpdateElapsed(seconds);
    SetNeedsRedraw();
}

void TLocationL::Draw(Graphics& g) {
    // No current sub-scene (the game has ended), or nothing loaded yet: nothing at all.
    if (!mSetUp || !mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationL::Leave() {
    // Once the end has begun, the end alone removes the screen.
    if (mHandOverStarted) return;
    LeaveAfterTransition();
}

void TLocationL::SaveProgress() {
    // Once the end has begun the game is finished: the profile was reset for
    // a new game, and a saved game of the ended chapter would only be stale.
    if (mHandOverStarted) return;
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationL::OnStateLoaded() {
    // A push that was on its way went with the screen's commands.
    mPushPending = false;
    // A walk cut short by the save lost its way back: the rat stands where
    // the set-up found it in the scene, and walks from there.
    if (mRatHomeKnown && mScene)
        if (const boost::shared_ptr<Clip> rat = mScene->FindClip("_root.rat")) rat->SetTranslationV(mRatHome);
    // Saved while the HUD changed back from a minigame's panel: the change
    // and the bar's return went with the screen's commands, so they are made again.
    if (mInventory && !mInventory->mActive) mOnMinigameExit();
}

void TLocationL::mFinalAction() {
    // One end per screen.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    ReturnHeldItemToInventory();
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (command) command->AddFinishCallback(nsFunctionInfo::Bind(&TLocationL::mShowCutsceneOnEnd, this));
    // The finish counts on the trophies of the play-through that ends, so it
    // is reported before they are made anew.
    StatsGameFinished(true);
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
        ResetUnfinishedTrophies(profile);
        profile->ResetProgress();
    }
}

void TLocationL::mShowCutsceneOnEnd() {
    mCutscene = std::make_shared<Cutscene>(mApp, kClosingCutscene, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationL::mShowCredits, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationL::mShowCredits() {
    if (mApp && mCutscene) mApp->RemoveScreenLater(mCutscene);
    mCutscene = std::make_shared<Cutscene>(mApp, kCreditsFile, kCutsceneScene);
    mCutscene->SetResourceGroup("Credits", "properties/atlases/Credits_atlas.xml");
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationL::mGoNextScene, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationL::mGoNextScene() {
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    SetCurrentSubGame(nullptr);
    if (mApp && mCutscene) mApp->RemoveScreenLater(mCutscene);
    if (!command) return;
    auto* app = dynamic_cast<GameApp*>(mApp);
    command->AddFinishCallback([this, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(this));
    });
}

std::string TLocationL::SceneText(const char* key) const {
    const Scene* scene = mCurrentSubGame && mCurrentSubGame->mScene ? mCurrentSubGame->mScene.get() : nullptr;
    return scene ? scene->GetVarString(key, "") : std::string();
}

void TLocationL::ShowSceneText(const char* key) { ShowDescriptionText(SceneText(key), 0.2f); }

void TLocationL::Fade(const char* path) { mStartFaderA(path, 0, false); }

void TLocationL::Play(const char* sound) { PlaySoundByName(sound, 0, 1.0, false, 0, false); }

void TLocationL::PushAfterTransition(const std::shared_ptr<Widget>& screen) {
    if (mPushPending || !screen) return;
    // The words the click just showed would wait under the minigame and pop
    // up when it closes: hidden at once, not left fading out, as the
    // courtyard does not run its fade while the minigame covers it.
    HideDescription();
    if (mDescriptionHint) mDescriptionHint->Hide();
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mPushPending = true;
    command->AddFinishCallback([this, screen] {
        mPushPending = false;
        if (mApp) mApp->PushScreen(screen, false);
    });
}

}  // namespace Tesmi
