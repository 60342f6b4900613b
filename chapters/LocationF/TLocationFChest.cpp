// The chest that the masks slide out, opened with the silver key, gives the
// first golden key; with the bowl taken as well the gold search starts: the
// cursor becomes the bowl and the six golds are gathered into the list in the
// HUD. The full list takes the first key and the bowl back and gives the
// golden key that fits the gate.
#include "chapters/LocationF/TLocationF.h"

#include "animation/TFaderInf.h"
#include "chapters/LocationF/PatternHint.h"
#include "core/TesmiAppBase.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemContainer.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// The delays from the second of bowl and chest to the bar's busy flag and to the search.
constexpr float kBusyDelay = 0.1f;
constexpr float kSearchDelay = 2.1f;
const Color kGoldOpaque(255, 255, 255, 255);

}  // namespace

void TLocationF::mF1ChestClick(ActiveObject&) {
    if (mChestOpened) {
        Tell("ChestOpenHint");
        return;
    }
    if (mChestRevealed) PlayOnce("SND_COMMON_CHEST_TRY");
    Tell("ChestCloseHint");
}

eUseResult TLocationF::mF1ChestUse(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (item && item->GetName() == kSilverKey.name) {
        item.reset();
        mGoldKeyA = CreateItemByName(kGoldKeyA);
        if (mGoldKeyA) {
            const TesmiVector2 at = object.GetTranslationAbsolute();
            mGoldKeyA->SetItemPosition(at.x, at.y);
            mGoldKeyA->StartFloatingEffect();
            mGoldKeyA->PlayPickSound();
            boost::shared_ptr<Item> flying = mGoldKeyA;
            if (mInventory) mInventory->PutItem(flying);
        }
        if (const boost::shared_ptr<TFaderInf> fader = FindSceneObject<TFaderInf>(mScene, "_root.Chest2")) {
            fader->SetFadeInFirst(false);
            fader->Start();
        }
        mStartFaderA("_root.Chest3", 0, false);
        Tell(mBowlTaken ? "GoldKeyFoundA" : "GoldKeyFoundB");
        const std::string hint = SceneText("GoldHint2");
        for (const boost::shared_ptr<Item>& gold : mGold)
            if (gold) gold->SetHint(hint);
        mChestOpened = true;
        TryStartGoldSearch();
        PlayOnce("SND_COMMON_CHEST_OPEN_01");
        return eUseDone;
    }
    if (mChestOpened) return eUseNone;
    const std::pair<const std::string*, const char*> refusals[] = {{&kMachete.name, "MacheteChestWarning"},
                                                                   {&kOil.name, "OilChestWarning"},
                                                                   {&kBowlTable[0].name, "BowlChestWarning"}};
    for (const auto& [name, key] : refusals)
        if (Refuse(item, name->c_str(), key) != eUseNone) return eUseRefused;
    return eUseNone;
}

void TLocationF::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    if (mGoldList && mGoldList->TryTakeHeldItem(mHeldItem)) return;
    if (mHeldItem->GetName() == kBowlTable[0].name) {
        mBowl = mHeldItem;
        // The base asks at every take: only the first take of the bowl may
        // start the search, or a second start would run after the search ended.
        const bool first = !mBowlTaken;
        mBowlTaken = true;
        if (mChestOpened) Tell("BowlHint1");
        if (first) TryStartGoldSearch();
    } else if (mHeldItem->GetName() == kSilverKey.name) {
        // Picked up, the key no longer follows stairs 1.
        mSilverKey.reset();
    } else if (mHeldItem->GetType() == "Gold") {
        Tell(mBowlTaken ? "GoldHint2" : "GoldHint1");
    }
}

void TLocationF::TryStartGoldSearch() {
    if (!mBowlTaken || !mChestOpened) return;
    // No registered member sets the bar's flag, so no saved game can name it:
    // a save within this 0.1 s drops it, and the search's start clears the flag anyway.
    const boost::weak_ptr<Inventory> inventory = mInventory;
    RunLaterUnsaved(
        [inventory] {
            if (const boost::shared_ptr<Inventory> bar = inventory.lock()) bar->SetDisabledFlag(true);
        },
        kBusyDelay);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationF::mF1StartHo, this), 0, kSearchDelay);
}

void TLocationF::mF1StartHo() {
    // The search starts once: a start left over from an older saved game does nothing.
    if (mGoldSearch || (mGoldList && (mGoldList->IsRunning() || mGoldList->IsFinished()))) return;
    for (boost::shared_ptr<Item>& gold : mGold) {
        if (!gold) continue;
        gold->SetHint(std::string());
        gold->mPickable = true;
        gold->SetGlimmering(true);
        gold->mColor = kGoldOpaque;
        gold.reset();
    }
    if (mInventory) mInventory->SetDisabledFlag(false);
    // The bowl, still on the cursor, goes back before the bar hides.
    ReturnHeldItemToInventory();
    if (mInventory) mInventory->mSetActive(false);
    if (mGoldList) {
        mGoldList->Activate();
        mGoldList->mSetActive(false);
    }
    if (mApp) mApp->SetCursorType(static_cast<CursorType>(kBowlCursor));
    mGoldSearch = true;
    if (mHud) {
        mHud->SetMode(0);
        // The list takes clicks again once the change is done; a saved game keeps that step.
        GamesBase::Callback listShown;
        if (mGoldList) listShown = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mGoldList.get(), true);
        mHud->ChangeMode(1, listShown);
    }
}

void TLocationF::mF1HOWin() {
    if (mInventory) mInventory->mSetActive(true);
    if (mGoldKeyA) TakeItemBack(mGoldKeyA);
    if (mBowl) TakeItemBack(mBowl);
    const TesmiVector2 at = mGoldList ? mGoldList->GetPosition() : TesmiVector2();
    SpawnAndPickItemByName(kGoldKeyB, static_cast<float>(static_cast<int>(at.x)),
                           static_cast<float>(static_cast<int>(at.y)), true);
    if (mInventory) mInventory->mSetActive(false);
    mGoldSearch = false;
    if (mApp) mApp->SetCursorType(static_cast<CursorType>(0));
    if (mHud) {
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
    if (mCriticalScene) ShowMajorHintScreen(mCriticalScene);
    for (const boost::shared_ptr<PatternHint>& hint : mPatternHints)
        if (hint) hint->UpdateDone();
}

void TLocationF::TakeItemBack(boost::shared_ptr<Item>& item) {
    if (item) {
        if (mHeldItem == item) mHeldItem.reset();
        if (const boost::shared_ptr<ItemContainer> holder = item->GetHolder()) holder->TakeItem(item->GetIndex());
    }
    item.reset();
}

}  // namespace Tesmi
