// The handlers of H2: the three chests, each opened by winning a minigame
// of its own and yielding a figure, and the stairs of four stones without
// which the third chest cannot be reached; the handlers of H3 (the gem
// search, the gate, the paintings, the trace and the hand-over); the held
// item's name for the stairs, and the bats and eyes.
#include "chapters/LocationH/TLocationH.h"
#include "chapters/BlinkingEyes.h"
#include "chapters/ChapterHandOver.h"

#include "platform/CRuntime.h"

#include <cstdio>

#include <boost/make_shared.hpp>

#include "core/Random.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/ChangeLocationPtr.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "chapters/LocationI/TLocationI.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Fills a pattern holding one %d with a number, as ("_root.Chest%dImg", 1) gives
// "_root.Chest1Img". The buffer takes 63 characters and the end mark; a longer path would be cut
// off without notice.
std::string Numbered(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

// An empty pointer matches no name, so callers may pass an empty hand.
bool NameIs(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }

}  // namespace

// The click handlers count chests from 0, while the clips in the scene are numbered from 1.
void TLocationH::mChest1Minigame(ActiveObject&) { LaunchChestMinigame(0); }
void TLocationH::mChest2Minigame(ActiveObject&) { LaunchChestMinigame(1); }

// Until the fourth stone is laid a click here does nothing; mStairsTest counts the stones.
void TLocationH::mChest3Minigame(ActiveObject&) {
    if (mStairsBuilt == 4) LaunchChestMinigame(2);
}

// Makes the chest's minigame on the first click and keeps it in mChestGames, so that leaving and
// clicking again brings back the same game as it was left. An opened chest or an index outside 0
// to 2 is ignored.
void TLocationH::LaunchChestMinigame(int k) {
    if (k < 0 || k > 2) return;
    const std::size_t i = static_cast<std::size_t>(k);
    if (mH2ChestOpened[i]) return;
    // A reference, so that the game made below is stored in the array and not in a local copy.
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
            // This game reports each solved stage, not just the win: the handler gets the number
            // solved and whether that was all of them.
            rotate->SetStageSolvedCallback(nsFunctionInfo::Bind(&TLocationH::mChestCallback3, this,
                                                                nsFunctionInfo::_1, nsFunctionInfo::_2));
            game = rotate;
        }
        game->SetOnClose(nsFunctionInfo::Bind(&TLocationH::mHReturnFromMinigame, this));
    }
    // Clicks within the transition push the game once.
    if (!mChestPushPending) {
        // The command itself does nothing; it only measures out the transition, and its finish
        // callback pushes the screen. The flag is raised only if a command was made, since nothing
        // else here would lower it again.
        if (boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition())) {
            mChestPushPending = true;
            // The callback holds its own pointer, so the game lives until the push even if
            // mChestGames is emptied in the meantime.
            const std::shared_ptr<GamesBase> pushed = game;
            command->AddFinishCallback([this, pushed] {
                mChestPushPending = false;
                if (mApp && pushed) mApp->PushScreen(pushed, false);
            });
        }
    }
    StopSoundByName("SOUND_GATE_MOVE", false);
}

// The progress goes to -1 however the game ended, but only a win opens the chest.
void TLocationH::mChestCallback1(bool won) {
    mChestGameProgress[0] = -1;
    if (won) OnChestOpened(0, mChests[0]);
}

void TLocationH::mChestCallback2() {
    mChestGameProgress[1] = -1;
    OnChestOpened(1, mChests[1]);
}

// Keeps the count of solved stages as progress; the chest opens only with the last stage.
void TLocationH::mChestCallback3(int solved, bool all) {
    mChestGameProgress[2] = solved;
    if (all) OnChestOpened(2, mChests[2]);
}

// The common end of the three chest games: marks the chest open, retires its hint, pointer and
// click, shows its open picture and orders the figure. The flag is checked and set first, so a
// second win report for the same chest yields no second figure.
void TLocationH::OnChestOpened(int k, const boost::shared_ptr<ActiveObject>& chest) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (mH2ChestOpened[i]) return;
    mH2ChestOpened[i] = true;
    if (mChestHints[i]) mChestHints[i]->SetCount(0);
    if (mChestPointers[i]) mChestPointers[i]->mMinigamePointerEnable(false);
    if (chest) {
        chest->mClickHandler.clear();
        // Hovered, it reads as the open chest its picture shows; set after
        // the pointer's disable, which gives back the shut chest's words.
        chest->SetHint(mH2.mScene ? mH2.mScene->GetVarString("EmptyChest", "") : std::string());
        chest->SetContext(kOpenChestContext);
    }
    TesmiVector2 at;
    // k counts from 0 and the clips from 1: chest 0 is "_root.Chest1" and its picture
    // "_root.Chest1Img". If the clip has no position, the figure starts from a default one, so
    // that the player still gets it.
    if (!GetSubGameClipPosition(Numbered("_root.Chest%d", k + 1).c_str(), at)) at = TesmiVector2();
    mEnableImageB(Numbered("_root.Chest%dImg", k + 1), mH2.mScene, true);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mH2SpawnFigure, this, at.x, at.y), 0, kFigureDelay);
}

// Gives the figure for an opened chest, started by OnChestOpened after kFigureDelay. The position
// comes as arguments because the chest is not looked up again.
void TLocationH::mH2SpawnFigure(float x, float y) {
    PlaySoundByName("SND_MH_CHEST_OPEN", 0, 1.0, false, 0, false);
    Say(mH2.mScene.get(), "GotStatute");
    // The bar may be switched off when the delay ends. It is switched on for the pick-up and then
    // put back as it was.
    const bool wasActive = mInventory && mInventory->mActive;
    if (mInventory) mInventory->mSetActive(true);
    // The cast through int drops the fraction: 310.7 becomes 310.
    SpawnAndPickItemByName(kStatute, float(int(x)), float(int(y)), true);
    if (mInventory) mInventory->mSetActive(wasActive);
}

eUseResult TLocationH::mH2ChestsTest1(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(0, item); }
eUseResult TLocationH::mH2ChestsTest2(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(1, item); }
eUseResult TLocationH::mH2ChestsTest3(ActiveObject&, boost::shared_ptr<Item>& item) { return TestChestUse(2, item); }

// Answers an item used on a chest; no item opens one, only the minigame does. The machete and a
// key are refused with a sign to the player, while other items, an empty hand or an open chest
// give eUseNone.
eUseResult TLocationH::TestChestUse(int k, boost::shared_ptr<Item>& item) {
    if (mH2ChestOpened[static_cast<std::size_t>(k)]) return eUseNone;
    if (NameIs(item, "Machete")) {
        Say(mH2.mScene.get(), "ChestsWarning1");
        return eUseRefused;
    }
    if (NameIs(item, "Key")) {
        // The third chest is out of reach until the stairs stand, so a key gets the chest's own
        // hint instead of the wrong-key sound. mStairsTest empties that hint with the last stone.
        if (k == 2 && mStairsBuilt != 4)
            ShowDescriptionText(mChests[2] ? mChests[2]->GetHint() : std::string(), 0.2f);
        else
            PlaySoundByName("SND_COMMON_WRONG_KEY", 0, 1.0, false, 0, false);
        return eUseRefused;
    }
    return eUseNone;
}

// Lays one stone for each use. The check goes by type and not by name, and a fifth stone is left
// in the hand because the stairs end at four.
eUseResult TLocationH::mStairsTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (mStairsBuilt >= 4 || !item || item->GetType() != "Stone") return eUseNone;
    // Counted before the picture is chosen: the first stone makes the count 1 and shows
    // "_root.Stairs1", the fourth shows "_root.Stairs4".
    ++mStairsBuilt;
    mEnableImageB(Numbered("_root.Stairs%d", mStairsBuilt), mH2.mScene, true);
    // The item is passed by reference, so this empties the caller's pointer: the stone is used up.
    item.reset();
    PlaySoundByName("SND_MH_ROCK_STAIRS", 0, 1.0, false, 0, false);
    // The finished stairs free the third chest: its pointer comes on, and mChest3Minigame and
    // TestChestUse now let the player through by the same count.
    if (mStairsBuilt == 4) {
        object.SetHint("");
        object.SetContext(kBuiltStairsContext);
        Say(mH2.mScene.get(), "StairsFinished");
        if (mChestPointers[2]) mChestPointers[2]->mMinigamePointerEnable(true);
        if (mChests[2]) mChests[2]->SetHint("");
    }
    return eUseDone;
}


// One click handler for the whole life of the gate. The first click starts the gem search; later
// ones do nothing while keys are missing; once all are in, a click leads out of the chapter.
void TLocationH::mGateClick(ActiveObject&) {
    if (!mGemSearchStarted) {
        // The gems come to full colour and can be taken; the small key waits.
        for (auto& gem : mGems) {
            if (!gem) continue;
            gem->mPickable = true;
            gem->SetHint("");
            gem->mColor = Color(255, 255, 255, 255);
            // The gem stays in the scene; only this extra pointer is given up, as nothing more has
            // to be changed on it.
            gem.reset();
        }
        ReturnHeldItemForced();
        mGemSearchStarted = true;
        // mOnHiddenCompleted makes the small key pickable again. A key that has already left the
        // scene is not touched.
        if (mSmallKey && mSmallKey->GetState() == Item::kInScene) mSmallKey->mPickable = false;
        if (mGate && mGate->GetButton()) mGate->GetButton()->SetHoverCursor(0);
        if (mGemList) {
            mGemList->Activate();
            mGemList->mSetActive(false);
        }
        if (mInventory) mInventory->mSetActive(false);
        if (mHud) {
            // The list takes clicks again once the change is done; a saved game keeps that step.
            GamesBase::Callback listShown;
            // Without a gem list the callback stays empty and the HUD changes mode with no step
            // after it.
            if (mGemList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mGemList.get(), true);
            mHud->ChangeMode(1, listShown);
        }
    }
    if (mKeysLeft >= 1) return;
    // With the trace already found there is no text to wait for, so the way out starts at once.
    if (mTraceFound) {
        mFinalAction();
        return;
    }
    // A player who missed the trace is shown it now, without points. The way out then waits until
    // its description is hidden, so that the text can be read.
    RevealH3Trace(mTraceObject, true);
    mOnDescriptionHidden = nsFunctionInfo::Bind(&TLocationH::mFinalAction, this);
}

// Ends the gem search: undoes the lock on the small key, and lets the pouch come only when the HUD
// is back in mode 0, where the bar that receives it is shown.
void TLocationH::mOnHiddenCompleted() {
    mGemSearchDone = true;
    Say(mH3.mScene.get(), "AllGems");
    if (mHud) mHud->ChangeMode(0, nsFunctionInfo::Bind(&TLocationH::mSpawnItemsAfterHO, this));
    if (mSmallKey) mSmallKey->mPickable = true;
}

void TLocationH::mSpawnItemsAfterHO() {
    if (mInventory) mInventory->mSetActive(true);
    // The search may end while another hall is shown. The pouch has to be spawned in H3, so the
    // screen goes there and then back; with no earlier sub-scene it stays in H3.
    sSubGame* const previous = mCurrentSubGame;
    GoToSubScene(&mH3);
    SpawnAndPickItemByName(kGemPouch, 512, 384, true);
    if (previous) GoToSubScene(previous);
}

// The gate follows mGatePhase: 0 waits for the gems, 1 for the three keys, 2 is unlocked. The gems
// are known by name, the other items by type, so every item of type "Key" counts alike.
eUseResult TLocationH::mGateTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (!item) return eUseNone;
    Scene* h3 = mH3.mScene.get();
    if (item->GetName() == "Gems" && mGatePhase == 0) {
        item.reset();
        if (mGate) mGate->SetHint(h3 ? h3->GetVarString("NeedKeys", "") : std::string());
        InsertGems();
        PlaySoundByName("SND_MH_JEWEL_INSERT", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    const std::string type = item->GetType();
    if (type == "SmallKey") {
        Say(h3, "H3DefaultWarning");
        return eUseRefused;
    }
    if (type == "Key") {
        if (mGatePhase == 0) {
            Say(h3, "UselessKey");
            return eUseRefused;
        }
        // A key used on the gate itself goes into the first empty hole: with hole 0 filled and 1
        // and 2 empty, it goes into 1. A player need not hit a hole exactly.
        if (mGatePhase == 1)
            for (int k = 0; k < 3; ++k)
                if (!mKeySlotFilled[static_cast<std::size_t>(k)])
                    return PutKeyIntoSlot(item, mGateKeyHoles[static_cast<std::size_t>(k)], k);
        return eUseRefused;
    }
    if (type == "Machete") {
        // Once the gate is unlocked the warning would make no sense, so the machete simply has no
        // effect.
        if (mGatePhase == 2) return eUseNone;
        Say(h3, "GateWarning1");
        return eUseRefused;
    }
    return eUseNone;
}

// Takes the gate from phase 0 to phase 1: swaps its picture, fades the masks, sets the key count
// to 3 and wakes the key holes. The phase check keeps a repeated call from setting the count back
// to 3.
void TLocationH::InsertGems() {
    if (mGatePhase != 0) return;
    Scene* h3 = mH3.mScene.get();
    mEnableImageB("_root.Gate", mH3.mScene, false);
    AddTimedCommand(nsFunctionInfo::Bind(&GamesBase::mStartFaderA, static_cast<GamesBase*>(this),
                                         std::string("_root.Masks"), 0.0f, false),
                    0, kMasksDelay);
    mGatePhase = 1;
    mKeysLeft = 3;
    Say(h3, "KeysGate");
    TesmiVector2 at;
    if (!GetSubGameClipPosition("_root.MasksParticles", at)) at = TesmiVector2();
    const std::string particle = h3 ? h3->GetVarString("MaskParticle", "") : std::string();
    // Offsets from the particle clip, one for each effect: with the clip at (100, 200) they start
    // at (115, 230), (160, 230) and (138, 305).
    const float offsets[3][2] = {{15, 30}, {60, 30}, {38, 105}};
    for (const auto& offset : offsets) SpawnParticle(particle, at.x + offset[0], at.y + offset[1], true);
    for (const auto& hole : mGateKeyHoles)
        if (hole) hole->mSetActive(true);
}

// The three holes differ only in their index, which picks the hole object, its picture and its
// flag.
eUseResult TLocationH::mGateKeyTest1(ActiveObject&, boost::shared_ptr<Item>& item) {
    return PutKeyIntoSlot(item, mGateKeyHoles[0], 0);
}
eUseResult TLocationH::mGateKeyTest2(ActiveObject&, boost::shared_ptr<Item>& item) {
    return PutKeyIntoSlot(item, mGateKeyHoles[1], 1);
}
eUseResult TLocationH::mGateKeyTest3(ActiveObject&, boost::shared_ptr<Item>& item) {
    return PutKeyIntoSlot(item, mGateKeyHoles[2], 2);
}

// Uses up a key and fills hole k; reached from the holes and from mGateTest. Keys are
// interchangeable, so any of them fits any hole.
eUseResult TLocationH::PutKeyIntoSlot(boost::shared_ptr<Item>& item, const boost::shared_ptr<ActiveObject>& hole, int k) {
    if (!item || item->GetType() != "Key") return eUseNone;
    if (mGatePhase != 1) return eUseDone;
    PlaySoundByName("SND_MH_KEY_ON_PLACE", 0, 1.0, false, 0, false);
    item.reset();
    --mKeysLeft;
    // The count runs 3, 2, 1, 0, so this branch belongs to the last key, whichever hole it goes
    // into. It unlocks the gate, slides the row of gems away and opens the arrow to the next
    // chapter.
    if (mKeysLeft < 1) {
        if (mGate) mGate->SetHint("");
        Say(mH3.mScene.get(), "GateUnlocked");
        mGatePhase = 2;
        if (const boost::shared_ptr<Clip> gems = mScene ? mScene->FindClip("_root.GateGems") : nullptr) {
            MoveTransform(gems->GetTransform(), 0, -kGemsRowSpeed, kGemsRowTime, 0, true);
            // The sound is given the same time as the movement, so the two end together.
            PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, kGemsRowTime, false);
        }
        if (mArrowI) mArrowI->Enable(true);
    }
    mEnableImageB(Numbered("_root.GateGems.Hole%d", k + 1), mH3.mScene, true);
    // mGateTest looks for the first empty hole by this flag, so it has to be set for every key,
    // also for one put straight into a hole.
    mKeySlotFilled[static_cast<std::size_t>(k)] = true;
    if (hole) hole->mSetActive(false);
    return eUseDone;
}

// Awards the observation once. The handler is cleared even if the observation was found before, so
// the object stops answering clicks.
void TLocationH::mH3Observation2(ActiveObject& object) {
    object.mClickHandler.clear();
    if (mObservation2Found) return;
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "H3", "H_Observation2", "H_NOTE_OBS_2",
                     mScene ? mScene->GetVarString("Observation2", "") : std::string(), 0.2f);
    mObservation2Found = true;
}

void TLocationH::mH3Trace(ActiveObject&) { RevealH3Trace(mTraceObject, false); }

// Both the click on the trace and mGateClick end here, and whichever comes first counts. A click
// earns points; the gate passes noPoints as true because the player did not find the trace.
// Without a trace object a default position is used.
void TLocationH::RevealH3Trace(const boost::shared_ptr<ActiveObject>& trace, bool noPoints) {
    if (mTraceFound) return;
    mTraceFound = true;
    TesmiVector2 at;
    if (trace) {
        trace->mClickHandler.clear();
        at = trace->GetTranslationAbsolute();
    }
    RevealChildTrace(at.x, at.y, "H3", "H_SignHint0", "H_NOTE_TRACE_1",
                     mScene ? mScene->GetVarString("Trace1Hint", "") : std::string(), 0.2f, noPoints);
}

void TLocationH::mFinalAction() {
    // One hand-over per screen, however often the gate, a hole or the arrow is clicked.
    if (mHandOverStarted) return;
    mHandOverStarted = true;
    // The fade comes before the next sound starts, so that sound is not among those faded out.
    FadeOutAllSounds(false);
    PlaySoundByName("SND_COMMON_NEXT_LOCATION", 0, 1.0, false, 0, false);
    // Saved with the screen: a game continued in the transition goes on to the cutscene.
    if (const boost::shared_ptr<TCommand> command = CallLater(TCommand::Callback(), BeginTransition()))
        command->AddFinishCallback(nsFunctionInfo::Bind(&TLocationH::mShowCutsceneOnEnd, this));
}

void TLocationH::mShowCutsceneOnEnd() {
    // A restored transition and a new one of the same screen show one cutscene.
    if (mCutscene) return;
    // The flag is not part of the saved state. A restored transition comes here without passing
    // mFinalAction, so it is set again to keep further clicks from starting a second hand-over.
    mHandOverStarted = true;
    AddNotebookText("CUTSCENE6_TEXT", "H1");
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kCutsceneScene);
    mCutscene->SetCloseOnEnd(true);
    mCutscene->SetOnEnd(nsFunctionInfo::Bind(&TLocationH::mGoNextScene, this));
    if (mApp) mApp->PushScreen(mCutscene, false);
}

// Replaces this screen with chapter I's once the cutscene ends. If the application is not a
// GameApp, the cast gives null and no next screen is made.
void TLocationH::mGoNextScene() {
    auto* app = dynamic_cast<GameApp*>(mApp);
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), 0);
    const std::shared_ptr<Widget> next = app ? std::make_shared<TLocationI>(app) : nullptr;
    SetCurrentSubGame(nullptr);
    // The cutscene is told to close at its end and may already be gone, so it is removed only if
    // it is still among the screens.
    if (app && mCutscene && app->FindScreen(mCutscene.get())) app->RemoveScreenLater(mCutscene);
    ReplaceWhenDone(command, app, *this, next);
}

void TLocationH::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    // The four stones lie under names of their own; held, each is "Stone",
    // which every step of the stairs asks for.
    if (mHeldItem->GetType() == "Stone") mHeldItem->SetName("Stone");
    if (mCurrentSubGame != &mH3) return;
    // A second pointer, because the list may take the item out of mHeldItem while its scale still
    // has to be set.
    const boost::shared_ptr<Item> held = mHeldItem;
    // A gem the list takes shrinks on its way to the list.
    if (mGemList && OfferHeldItemTo(*mGemList)) {
        held->mScale2 = 0.35f;
        return;
    }
    // During the search nothing else may be held in H3: it goes back to the bar.
    if (!GemSearchRunning() || !mHeldItem) return;
    held->PlayDropSound();
    ReturnHeldItemForced();
}

// A positive delay only queues a call with delay 0; that call flies the bat and orders the next
// one. The chain thus keeps itself going and needs a single start.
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
    // The wait is the flight plus 10 plus a random part, so it is above zero and this call just
    // queues: it goes one level deep, not on without end. A flight of 4 gives a wait of at least
    // 14.
    mMakeBat(flight + 10 + RandFloat(10));
}

void TLocationH::mMakeEyes() {
    // The eyes look out in H3 only, from one of its three clips at a time;
    // without their pictures they never come again. The C runtime's
    // generator, not the program's own.
    if (mCurrentSubGame == &mH3) {
        // An image the resource lists do not declare is missing, although
        // its look-up still gives a stand-in picture.
        const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
        if (!resources || !resources->HasImage("IMAGE_CAVES_3_EYES") || !resources->HasImage("IMAGE_CAVES_3_EYES_2"))
            return;
        Image* eyesImage = FindResourceImage("IMAGE_CAVES_3_EYES");
        Image* glowImage = FindResourceImage("IMAGE_CAVES_3_EYES_2");
        if (!eyesImage || !glowImage) return;
        // The remainder plus 1 gives clip 1, 2 or 3: a random 7 picks "_root.Eyes2". A missing
        // clip skips this turn but does not end the chain.
        const boost::shared_ptr<Clip> clip =
            mH3.mScene ? mH3.mScene->FindClip("_root.Eyes" + std::to_string(Platform::CrtRand() % 3 + 1)) : nullptr;
        if (clip)
            LayBlinkingEyes(*clip, eyesImage, glowImage,
                            [this](const boost::function<void()>& step, float delay) { RunLaterUnsaved(step, delay); });
    }
    // Reached in the other halls too, where only the wait is renewed. It lasts 3 to 7: a random 12
    // leaves 2 and gives 5.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mMakeEyes, this), 0, float(Platform::CrtRand() % 5 + 3));
}

}  // namespace Tesmi
