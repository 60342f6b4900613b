// Moving between the five sub-scenes with the HUD's list modes and the
// stream's sound, the animal heads of E1 and E2, cutscene 4 and the
// hand-over to chapter F.
#include "chapters/LocationE/TLocationE.h"

#include <cstdio>
#include <limits>

#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuScreen.h"

namespace Tesmi {

void TLocationE::LeaveListMode() {
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

void TLocationE::EnterListMode(const std::shared_ptr<HiddenObjectsList>& list) {
    ReturnHeldItemToInventory();
    if (mInventory) mInventory->mSetActive(false);
    if (list) list->mSetActive(false);
    if (!mHud) return;
    // The list takes clicks again once the change is done; a saved game keeps that step.
    GamesBase::Callback listShown;
    if (list) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, list.get(), true);
    mHud->ChangeMode(1, listShown);
}

void TLocationE::GotoSubScene(sSubGame* target) {
    if (!target || target == mCurrentSubGame) return;
    if (mCurrentSubGame == &mE5Game && !mE5Finished) LeaveListMode();
    if (mCurrentSubGame == &mE4Game && mE4ListActive) LeaveListMode();
    if (target == &mE5Game && !mE5Finished) EnterListMode(mE5List);
    if (target == &mE4Game && mE4ListActive) EnterListMode(mE4List);
    EnterSubGame(target);
    const int current = CurrentSubNumber();
    if (current > 0) mNotVisited[static_cast<std::size_t>(current - 1)] = false;
    // The set-up passes E2 before its way back exists: no water then.
    if (mCurrentSubGame == &mE2Game && mE2ArrowE1)
        PlaySoundByName(kWaterSound, 0, 0.5, true, std::numeric_limits<float>::max(), false);
    else
        StopSoundByName(kWaterSound, true);
    if (mReady) StartE5ListIfIdle();
}

void TLocationE::mGotoE1(ActiveObject&) { GotoSubScene(&mE1Game); }

namespace {

void Discover(TesmiAppBase* app, const char* code) {
    if (NotebookInfo* notebook = app ? app->GetNotebookInfo() : nullptr) notebook->DiscoverLocation(code);
}

}  // namespace

void TLocationE::mGotoE2(ActiveObject&) {
    Discover(mApp, "E2");
    GotoSubScene(&mE2Game);
}

void TLocationE::mGotoE3(ActiveObject&) {
    Discover(mApp, "E3");
    GotoSubScene(&mE3Game);
}

void TLocationE::mGotoE4(ActiveObject&) {
    Discover(mApp, "E4");
    GotoSubScene(&mE4Game);
}

void TLocationE::mGotoE5(ActiveObject&) {
    Discover(mApp, "E5");
    GotoSubScene(&mE5Game);
}

void TLocationE::AnimateAnimalHeads(float delay) {
    // The chain is not saved (its member has no registered name): a read save
    // starts it again from OnStateLoaded.
    const auto again = [this](float seconds) {
        RunLaterUnsaved([this] { AnimateAnimalHeads(0.0f); }, seconds);
    };
    if (mCurrentSubGame != &mE1Game && mCurrentSubGame != &mE2Game) {
        again(kHeadsElsewhereDelay);
        return;
    }
    if (delay > 0) {
        again(delay);
        return;
    }
    float move = 0.5f;
    float stay = 1.0f;
    const Scene* scene = mCurrentSubGame->mScene.get();
    int count = 0;
    if (scene) scene->GetVarInt("AnimalHeadsCount", count, 0);
    if (count > 0) {
        const int n = Rand() % count + 1;
        TesmiVector2 shift;
        scene->GetVarPoint("AnimalHeadsShift", shift, TesmiVector2(0, 0));
        scene->GetVarFloat("AnimalHeadsMoveTime", move, 0.5f);
        scene->GetVarFloat("AnimalHeadsStayTime", stay, 0.5f);
        char path[32];
        std::snprintf(path, sizeof path, "_root.AnimalHead%d", n);
        if (move > 0) {
            const boost::shared_ptr<TTransform> transform = scene->GetTransform(path);
            MoveTransform(transform, shift.x / move, shift.y / move, move, 0, false);
            MoveTransform(transform, -shift.x / move, -shift.y / move, move, move + stay, false);
        }
    }
    AnimateAnimalHeads(RandFloat(5.0f) + 2 * move + stay + 5.0f);
}

void TLocationE::ShowCutsceneOnEnd() {
    AddNotebookText("CUTSCENE4_TEXT", "E1");
    FadeOutAllSounds(true);
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationE::GoNextScene, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

void TLocationE::GoNextScene() {
    // Chapter F is made once, however often the cutscene ends.
    if (mNextChapterMade) return;
    mNextChapterMade = true;
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    auto* app = dynamic_cast<GameApp*>(mApp);
    const std::shared_ptr<Widget> next = app ? MakeLocationByName(*app, kNextLocation) : nullptr;
    SetCurrentSubGame(nullptr);
    if (app && mCutscene) app->RemoveScreenLater(mCutscene);
    if (!command) return;
    // Requests made later run first: chapter F is pushed before this screen goes.
    command->AddFinishCallback([this, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(this));
    });
    command->AddFinishCallback([app, next] {
        if (app && next) app->PushScreenLater(next);
    });
}

}  // namespace Tesmi
