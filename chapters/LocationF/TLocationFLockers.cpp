// The two lockers high on the wall: each opens its minigame once its stairs
// reaches it (locker 1 the pair-matching board "Third", locker 2 the riddle
// "Riddle_F"); a win opens the door and lays the prize: the silver key at
// locker 1, the oil straight into the bar from locker 2.
#include "chapters/LocationF/TLocationF.h"

#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

void TLocationF::mF1Locker1Click(ActiveObject&) {
    if (!mStairsOut[0])
        Tell("TooHighHint");
    else if (!mLockerWon[0])
        mF1LaunchMatching(0);
}

void TLocationF::mF1Locker2Click(ActiveObject&) {
    if (!mStairsOut[2])
        Tell("TooHighHint");
    else if (!mLockerWon[1])
        mF1LaunchMatching(1);
}

void TLocationF::mF1LaunchMatching(int locker) {
    if (locker < 0 || locker > 1) return;
    // A second click within the transition pushes nothing more.
    if (mLockerPushPending) return;
    if (!mLockerGames[locker]) {
        // The win callbacks pass a bool that the locker's handler does not need.
        std::shared_ptr<GamesBase> game;
        if (locker == 0) {
            auto board = std::make_shared<TwoMatchingMinigame>(mApp, "Third");
            board->SetWinCallback([this](bool) { mF1MatchingWin(0); });
            game = board;
        } else {
            auto riddle = std::make_shared<TRiddleGame>(mApp, "F", "Riddle_F", true);
            riddle->SetWinCallback([this](bool) { mF1MatchingWin(1); });
            game = riddle;
        }
        game->SetOnClose(nsFunctionInfo::Bind(&TLocationF::mF1MinigameExit, this));
        mLockerGames[locker] = game;
    }
    for (const char* sound : {"SND_MF_MASK_ROTATE", "SND_MF_STAIRS_MOVE", kWaterSound}) StopSoundByName(sound, false);
    PushLockerGame(locker);
}

void TLocationF::PushLockerGame(int locker) {
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mLockerPushPending = true;
    const std::shared_ptr<GamesBase> game = mLockerGames[locker];
    command->AddFinishCallback([this, game] {
        mLockerPushPending = false;
        if (mApp && game) mApp->PushScreen(game, false);
    });
}

void TLocationF::mF1MatchingWin(int locker) {
    if (locker < 0 || locker > 1 || mLockerWon[locker]) return;
    mLockerWon[locker] = true;
    if (mLocker[locker]) mLocker[locker]->mSetActive(false);
    if (MoveClip("_root.LockerDoor" + std::to_string(locker + 1), 0, -20, 2.0f))
        PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, 2.0f, false);
    // No saved game can name the delay's callback: a save within it drops it.
    RunLaterUnsaved([] { GamesBase::DelayTrophyPopup(3.5f); }, 0.2f);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationF::mF1MatchingWinFin, this, locker), 0,
                    locker == 0 ? 0.1f : 2.0f);
}

void TLocationF::mF1MatchingWinFin(int locker) {
    if (locker == 0) {
        mSilverKey = CreateItemByNameWithData(kSilverKey, "_root");
        if (mSilverKey) {
            mSilverKey->mPickable = mStairsOut[0];
            mSilverKey->SetGlimmering(false);
        }
        if (mLocker1Hint) mLocker1Hint->SetCount(0);
        if (mLockerPointer[0]) mLockerPointer[0]->mMinigamePointerEnable(false);
        if (mSilverKey) AddObjectToSubGameAt(mSilverKey, 0, 0, true);
    } else if (locker == 1) {
        boost::shared_ptr<Item> oil;
        SpawnAndPickItemByNameOut(kOil, 0, 0, true, oil);
        if (mLocker2Hint) mLocker2Hint->SetCount(0);
        if (oil) {
            // The oil lands in the bar with its gather sound, then keeps its own sounds.
            const std::string pick = oil->PickSound, drop = oil->DropSound;
            oil->PickSound = oil->DropSound = oil->GatherSound;
            ReturnHeldItemForced();
            oil->PickSound = pick;
            oil->DropSound = drop;
        }
        if (mLockerPointer[1]) mLockerPointer[1]->mMinigamePointerEnable(false);
    }
}

void TLocationF::mF1MinigameExit() {
    if (mInventory) mInventory->mSetActive(false);
    if (mHud) {
        mHud->SetMode(2);
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    // The location's return to the top restarts the loop as well; either way one loop plays.
    RestartWater();
}

}  // namespace Tesmi
