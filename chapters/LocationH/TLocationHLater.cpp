// The handlers of H2: the three chests, each opened by winning a minigame
// of its own and yielding a figure, and the stairs of four stones without
// which the third chest cannot be reached. The handlers of H3 (the gem
// search, the gate, the paintings, the trace and the end) are bound from
// the start and registered, and answer nothing until that hall is built;
// the held item's name for the stairs, and the bats and eyes, are here.
#include "chapters/LocationH/TLocationH.h"

#include "platform/CRuntime.h"

#include <cstdio>

#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

std::string Numbered(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

bool NameIs(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }

}  // namespace

void TLocationH::mChest1Minigame(ActiveObject&) { LaunchChestMinigame(0); }
void TLocationH::mChest2Minigame(ActiveObject&) { LaunchChestMinigame(1); }

void TLocationH::mChest3Minigame(ActiveObject&) {
    if (mStairsBuilt == 4) LaunchChestMinigame(2);
}

void TLocationH::LaunchChestMinigame(int k) {
    if (k < 0 || k > 2) return;
    const std::size_t i = static_cast<std::size_t>(k);
    if (mH2ChestOpened[i]) return;
    std::shared_ptr<GamesBase>& game = mChestGames[i];
    if (!game) {
        if (k == 0) {
            auto matching = std::make_shared<HiddenMatchingElements>(mApp, std::shared_ptr<GamesBase>());
            matching->SetWinCallback(nsFunctionInfo::Bind(&TLocationH::mChestCallback1, this, nsFunctionInfo::_1));
            game = matching;
        } else if (k == 1) {
            auto sliders = std::make_shared<SlidersMinigame>(mApp, kSlidersSet);
            sliders->SetWinCallback(nsFunctionInfo::Bind(&TLocationH::mChestCallback2, this));
            game = sliders;
        } else {
            auto rotate = std::make_shared<TRotateGame>(mApp, kRotateScene);
            rotate->SetStageSolvedCallback(nsFunctionInfo::Bind(&TLocationH::mChestCallback3, this,
                                                                nsFunctionInfo::_1, nsFunctionInfo::_2));
            game = rotate;
        }
        game->SetOnClose(nsFunctionInfo::Bind(&TLocationH::mHReturnFromMinigame, this));
    }
    // Clicks within the transition push the game once.
    if (!mChestPushPending) {
        if (boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition())) {
            mChestPushPending = true;
            const std::shared_ptr<GamesBase> pushed = game;
            command->AddFinishCallback([this, pushed] {
                mChestPushPending = false;
                if (mApp && pushed) mApp->PushScreen(pushed, false);
            });
        }
    }
    StopSoundByName("SOUND_GATE_MOVE", false);
}

void TLocationH::mChestCallback1(bool won) {
    mChestGameProgress[0] = -1;
    if (won) OnChestOpened(0, mChests[0]);
}

void TLocationH::mChestCallback2() {
    mChestGameProgress[1] = -1;
    OnChestOpened(1, mChests[1]);
}

void TLocationH::mChestCallback3(int solved, bool all) {
    mChestGameProgress[2] = solved;
    if (all) OnChestOpened(2, mChests[2]);
}

void TLocationH::OnChestOpened(int k, const boost::shared_ptr<ActiveObject>& chest) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (mH2ChestOpened[i]) return;
    mH2ChestOpened[i] = true;
    if (mChestHints[i]) mChestHints[i]->SetCount(0);
    if (mChestPointers[i]) mChestPointers[i]->mMinigamePointerEnable(false);
    if (chest) {
        chest->mClickHandler.clear();
        chest->SetHint(mH2.mScene ? mH2.mScene->GetVarString("EmptyChest", "") : std::string());
    }
    TesmiVector2 at;
    if (!GetSubGameClipPosition(Numbered("_root.Chest%d", k + 1).c_str(), at)) at = TesmiVector2();
    mEnableImageB(Numbered("_root.Chest%dImg", k + 1), mH2.mScene, true);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mH2SpawnFigure, this, at.x, at.y), 0, kFigureDelay);
}

void TLocationH::mH2SpawnFigure(float x, float y) {
    PlaySoundByName("SND_MH_CHEST_OPEN", 0, 1.0, false, 0, false);
    Say(mH2.mScene.get(), "GotStatute");
    const bool wasActive = mInventory && mInventory->mActive;
    if (mInventory) mInventory->mSetActive(true);
    SpawnAndPickItemByName(kStatute, float(int(x)), float(int(y)), true);
    if (mInventory) mInventory->mSetActive(wasActive);
}

eUseResult TLocationH::mH2ChestsTest1(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(0, item); }
eUseResult TLocationH::mH2ChestsTest2(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(1, item); }
eUseResult TLocationH::mH2ChestsTest3(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(2, item); }

eUseResult TLocationH::TestChestUse(int k, boost::shared_ptr<Item>& item) {
    if (mH2ChestOpened[static_cast<std::size_t>(k)]) return eUseNone;
    if (NameIs(item, "Machete")) {
        Say(mH2.mScene.get(), "ChestsWarning1");
        return eUseRefused;
    }
    if (NameIs(item, "Key")) {
        if (k == 2 && mStairsBuilt != 4)
            ShowDescriptionText(mChests[2] ? mChests[2]->GetHint() : std::string(), 0.2f);
        else
            PlaySoundByName("SND_COMMON_WRONG_KEY", 0, 1.0, false, 0, false);
        return eUseRefused;
    }
    return eUseNone;
}

eUseResult TLocationH::mStairsTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (mStairsBuilt >= 4 || !item || item->GetType() != "Stone") return eUseNone;
    ++mStairsBuilt;
    mEnableImageB(Numbered("_root.Stairs%d", mStairsBuilt), mH2.mScene, true);
    item.reset();
    PlaySoundByName("SND_MH_ROCK_STAIRS", 0, 1.0, false, 0, false);
    if (mStairsBuilt == 4) {
        object.SetHint("");
        Say(mH2.mScene.get(), "StairsFinished");
        if (mChestPointers[2]) mChestPointers[2]->mMinigamePointerEnable(true);
        if (mChests[2]) mChests[2]->SetHint("");
    }
    return eUseDone;
}

void TLocationH::mH3Trace(ActiveObject&) {}
void TLocationH::mH3Observation2(ActiveObject&) {}
void TLocationH::mGateClick(ActiveObject&) {}
eUseResult TLocationH::mGateTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest1(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest2(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest3(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationH::mOnHiddenCompleted() {}
void TLocationH::mSpawnItemsAfterHO() {}
void TLocationH::mFinalAction() {}
void TLocationH::mShowCutsceneOnEnd() {}
void TLocationH::mGoNextScene() {}

void TLocationH::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    // The four stones lie under names of their own; held, each is "Stone",
    // which every step of the stairs asks for.
    if (mHeldItem->GetType() == "Stone") mHeldItem->SetName("Stone");
    if (mCurrentSubGame == &mH3 && mGemList && GemSearchRunning()) OfferHeldItemTo(*mGemList);
}

void TLocationH::mMakeBat(float delay) {
    if (delay > 0) {
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationH::mMakeBat, this, 0.0f), 0, delay);
        return;
    }
    // A flight that does not start takes no time.
    float flight = 0;
    if (!mScene || !AnimateBats(this, "SND_COMMON_NETOPEREK", mScene->FindClip("_root.Bat"),
                                FindResourceImage("IMAGE_NETOPEREK"), &flight))
        flight = 0;
    mMakeBat(flight + 10 + RandFloat(10));
}

void TLocationH::mMakeEyes() {
    // The eyes look out in H3 only; without their pictures they never come
    // again. Their look comes with the gate hall.
    if (mCurrentSubGame == &mH3 &&
        (!FindResourceImage("IMAGE_CAVES_3_EYES") || !FindResourceImage("IMAGE_CAVES_3_EYES_2")))
        return;
    // The C runtime's generator, not the program's own.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mMakeEyes, this), 0, float(Platform::CrtRand() % 5 + 3));
}

}  // namespace Tesmi
