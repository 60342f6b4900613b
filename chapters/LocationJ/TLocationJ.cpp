#include "chapters/LocationJ/TLocationJ.h"

#include <boost/make_shared.hpp>

#include "chapters/ChapterHandOver.h"
#include "core/TesmiAppBase.h"
#include "game/ObservationRecount.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/TCommand.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TLocationJ)

namespace Tesmi {

namespace {

const char* const kAtlases[3] = {"properties/atlases/Location_J_atlas.xml", "properties/atlases/Location_J_HO.xml",
                                 "properties/atlases/Minigame_Labirynth_atlas.xml"};

}  // namespace

TLocationJ::TLocationJ(TesmiAppBase* app) : TakeUseGamesBase(app) { Construct(); }

TLocationJ::TLocationJ() : TakeUseGamesBase(nullptr) { Construct(); }

void TLocationJ::Construct() {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
    RegisterSubGames(&mJ1Game, &mHOSubgame.GetSubGame());
    if (mApp)
        if (ResourceManager* resources = mApp->GetResourceManager())
            SetButtonFont(resources->FindFont("FONT_DEFAULT"));
    MakeSubScenes({&mJ1Game});
    SetCurrentSubGame(&mJ1Game);
}

TLocationJ::~TLocationJ() {
    mHeldItem.reset();
    mInventory.reset();
    mCurrentSubGame = nullptr;
    // The objects leave their clips while the scene still holds them.
    mJ1GateHint.reset();
    mJ1GatePointer.reset();
    mJ1Trace.reset();
    mJ1Gate.reset();
    mCryticMoments.reset();
    ReleaseSubScenes({&mJ1Game});
    mGroupLabyrinth.Release();
    mGroupJHO.Release();
    mGroupJ.Release();
}

void TLocationJ::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    StartScreen();
    ResourceGroupHandle* const groups[3] = {&mGroupJ, &mGroupJHO, &mGroupLabyrinth};
    const char* const names[3] = {"MacroJGame", "MacroJ_HO", TLabirynth::kResourceGroup};
    for (int i = 0; i < 3; ++i) {
        groups[i]->Release();
        if (mApp) groups[i]->Assign(mApp->GetResourceGroup(names[i]));
    }
    if (ResourceManager* resources = mApp ? mApp->GetResourceManager() : nullptr)
        for (const char* atlas : kAtlases) resources->LoadAtlasSet(atlas);
    bool queued = false;
    for (ResourceGroupHandle* group : {&mGroupLabyrinth, &mGroupJHO, &mGroupJ}) queued = group->Queue() || queued;
    if (queued) StartResourceLoader();
}

void TLocationJ::StartScreen() {
    // The set-up takes pictures: it waits for the loader, which may still be
    // placing pictures in the same atlases.
    RunLaterUnsaved([this] { RunWhenResourcesLoaded([this] { SetUpScenes(); }); }, BeginTransition());
}

void TLocationJ::ResetFlags() {
    mStatuePiecesLeft.fill(0);
    mStatueObservationSeen.fill(false);
    mHOWon = false;
    mTraceRevealed = false;
    mReliefsSeen = false;
    mPiecesPlaced = 0;
}

void TLocationJ::mReset() {
    mJ1Game.Reset();
    mHOSubgame.Reset();
    TakeUseGamesBase::mReset();
    mJ1Gate.reset();
    mJ1Trace.reset();
    mJ1GatePointer.reset();
    mJ1GateHint.reset();
    ResetFlags();
    mHandOverStarted = false;
    mHOEntering = false;
}

void TLocationJ::Update() { GamesBase::Update(); }

void TLocationJ::UpdateElapsed(float seconds) {
    // The base's elapsed-time update moves the bar's flying items too.
    TakeUseGamesBase::UpdateElapsed(seconds);
    mHOSubgame.UpdateCursor();
    SetNeedsRedraw();
}

void TLocationJ::Draw(Graphics& g) {
    // Without a current sub-scene (after the reset alone), or before the
    // set-up has loaded its scene, nothing at all.
    if (!mCurrentSubGame || !mScene || !mScene->IsLoaded()) return;
    DrawSceneWithHeldItem(g);
    TGameBaseWidget::Draw(g);
}

void TLocationJ::KeyDown(int key) { TakeUseGamesBase::KeyDown(key); }

void TLocationJ::Leave() {
    // A leave to the menu and the hand-over exclude each other.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    LeaveAfterTransition();
}

void TLocationJ::SaveProgress() {
    TakeUseGamesBase::SaveProgress();
    SaveLocationState();
}

void TLocationJ::OnStateLoaded() {
    // A way into the search that was under way went with the screen's commands.
    mHOEntering = false;
    RecountObservationsFound(*this, {"J"});
}

void TLocationJ::CheckHeldItemOnHOLists() {
    mHOSubgame.CheckHeldItem();
    TakeUseGamesBase::CheckHeldItemOnHOLists();
}

void TLocationJ::mJ1NextLevel() {
    // One hand-over per screen: further gate clicks and the trace's text
    // closing after it start nothing more. Without a chapter K to go to the
    // square stays, and the gate can be tried again.
    if (mHandOverStarted) return;
    if (!HandOverCanStart(mApp, kClassName, mNextLocation)) return;
    mHandOverStarted = true;
    StopSoundByName(kGateSound, false);
    // The saved game keeps chapter J at its open gate: a game closed in the
    // labyrinth, or a labyrinth given up, continues there.
    SaveProgress();
    auto* app = dynamic_cast<GameApp*>(mApp);
    const std::shared_ptr<GamesBase> next = MakeHandOverLocation(mApp, kClassName, mNextLocation);
    const auto labyrinth = std::make_shared<TLabirynth>(mApp);
    labyrinth->SetLevelFile(kLabyrinthLevel);
    const boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (command) {
        // Requests made later run first: the removal is asked for before the
        // push, so the labyrinth is on the stack before this screen goes.
        command->AddFinishCallback([this, app] {
            if (app) app->RemoveScreenLater(app->FindScreen(this));
        });
        command->AddFinishCallback([app, labyrinth] {
            if (app) app->PushScreenLater(labyrinth);
        });
        command->AddFinishCallback([this] { StatsGameFinished(true); });
    }
    labyrinth->SetNextScreen(next);
}

std::string TLocationJ::SceneText(const std::string& key) const {
    const Scene* scene = mCurrentSubGame && mCurrentSubGame->mScene ? mCurrentSubGame->mScene.get() : nullptr;
    return scene ? scene->GetVarString(key.c_str(), "") : std::string();
}

eUseResult TLocationJ::RefuseMachete(const boost::shared_ptr<Item>& item, const char* key) {
    return WarnIfItem(item, kMachete.name.c_str(), key, false) ? eUseRefused : eUseNone;
}

}  // namespace Tesmi
