// The location save of take-and-use screens: what they write into the current
// profile's saved game and how they read it back into the live screen.
#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBase.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/StoredPointers.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

[[noreturn]] void ThrowDamaged()
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

void SaveSubGame(SaveOArchive& ar, const TakeUseGamesBase::sSubGame& subGame)
{
    const std::int32_t count = static_cast<std::int32_t>(subGame.mObjects.size());
    ar << count;
    for (const auto& object : subGame.mObjects) {
        const boost::shared_ptr<BaseObject> base = object;
        ar << base;
    }
    ar << subGame.mItemSlots << subGame.mScene << subGame.mContainer;
    ar << subGame.LocationStartHint << subGame.MajorHintSnd << subGame.HighlightPos;
    ar << subGame.mStartHintShown << subGame.MajorHintHighlight << subGame.mHintSettingsRead;
    ar << subGame.mbMajorHintAutoShow << subGame.mbNoWalkSnd;
}

void LoadSubGame(SaveIArchive& ar, TakeUseGamesBase::sSubGame& subGame)
{
    // The set-up's objects and scene go first: the saved objects take back
    // their own table entries.
    subGame.Reset();
    std::int32_t count = 0;
    ar >> count;
    // Every object holds one of the table's places, and each takes at least
    // a pointer record's class id.
    if (count < 0 || count > kBaseObjectTableSize)
        ThrowDamaged();
    ar.CheckCount(static_cast<std::uint64_t>(count), 2);
    for (std::int32_t i = 0; i < count; ++i) {
        boost::shared_ptr<BaseObject> base;
        ar >> base;
        // Only active objects take part in a sub-location; anything else is
        // left out rather than kept as an empty entry.
        if (boost::shared_ptr<ActiveObject> object = boost::dynamic_pointer_cast<ActiveObject>(base))
            subGame.mObjects.push_back(std::move(object));
    }
    ar >> subGame.mItemSlots >> subGame.mScene >> subGame.mContainer;
    ar >> subGame.LocationStartHint >> subGame.MajorHintSnd >> subGame.HighlightPos;
    ar >> subGame.mStartHintShown >> subGame.MajorHintHighlight >> subGame.mHintSettingsRead;
    ar >> subGame.mbMajorHintAutoShow >> subGame.mbNoWalkSnd;
}

}  // namespace

void TakeUseGamesBase::SaveState(SaveOArchive& ar)
{
    SaveFields(ar);
    ar << mInventory << mHeldItem;
    ar << mIdleTimer << mCombo << mComboDivider << mComboPoints << mCorrectActionPoints;
    ar << mItemUseEnabled << mGlimmerEnabled << mHasHOList << mHOListName;
    ar << mHints;
}

TakeUseGamesBase::AdventureValues TakeUseGamesBase::GetAdventureValues() const
{
    return {mIdleTimer,      mCombo,          mComboDivider, mComboPoints, mCorrectActionPoints,
            mItemUseEnabled, mGlimmerEnabled, mHasHOList,    mHOListName};
}

void TakeUseGamesBase::SetAdventureValues(AdventureValues values)
{
    mIdleTimer = values.idleTimer;
    mCombo = values.combo;
    mComboDivider = values.comboDivider;
    mComboPoints = values.comboPoints;
    mCorrectActionPoints = values.correctActionPoints;
    mItemUseEnabled = values.itemUseEnabled;
    mGlimmerEnabled = values.glimmerEnabled;
    mHasHOList = values.hasHOList;
    mHOListName = std::move(values.listName);
}

void TakeUseGamesBase::LoadState(SaveIArchive& ar)
{
    LoadFields(ar);
    // Read whole before anything replaces the screen's values, so that a
    // block cut short leaves no half of it behind.
    boost::shared_ptr<Inventory> inventory;
    boost::shared_ptr<Item> heldItem;
    AdventureValues values;
    std::vector<boost::shared_ptr<cHintBase>> hints;
    ar >> inventory >> heldItem;
    ar >> values.idleTimer >> values.combo >> values.comboDivider >> values.comboPoints >> values.correctActionPoints;
    ar >> values.itemUseEnabled >> values.glimmerEnabled >> values.hasHOList >> values.listName;
    ar >> hints;

    mInventory = std::move(inventory);
    mHeldItem = std::move(heldItem);
    SetAdventureValues(std::move(values));
    mHints = std::move(hints);
    // The done flags follow from the hints read.
    RebuildHintDoneFlags();
}

void TakeUseGamesBase::WriteLocationSave(SaveOArchive& ar)
{
    const std::string className = GetClassName();
    TakeUseGamesBase* self = this;
    const boost::shared_ptr<TakeUseGamesBase> shared = GetSharedThis();
    ar << className << self << shared << mHud;
    for (const sSubGame* subGame : mSubGames) {
        if (subGame)
            SaveSubGame(ar, *subGame);
    }
    const std::int32_t index = GetSubGameIndex();
    ar << index;
    TakeUseGamesBase::SaveState(ar);
    SaveState(ar);
    if (mHud)
        mHud->Save(ar);
}

void TakeUseGamesBase::ReadLocationSave(SaveIArchive& ar)
{
    // The fix-ups of this read are made and resolved here.
    StoredPointerScope pending;
    std::string className;
    ar >> className;
    if (className != GetClassName())
        return;
    mReadScreen.reset();
    mReadHud.reset();
    mSetUpHudOnReset = false;
    mReset();
    HideMessage();
    EndHint();
    mCommandManager.Clear();
    // The saved game brings its own tracked commands; the set-up's go now, so
    // that what they hold (a hot spot, and with it its object's table entry)
    // is free before the saved objects are read.
    mTimedCommands.clear();

    // What the set-up gave that a failed read must not leave replaced.
    const boost::shared_ptr<Inventory> inventory = mInventory;
    const AdventureValues values = GetAdventureValues();
    try {
        ReadLocationRecords(ar);
    } catch (...) {
        // Nothing half-read stays: the sub-locations, the bar, the held item
        // and the hints are left empty as the reset made them; the objects
        // read so far give back their table entries as they go. The reset
        // drops what the location's own records read (a subgame's list), while
        // the copies of the screen and HUD such things refer to still live; it
        // sets the HUD up only when the read had reached the HUD's record.
        ClearStoredPointers();
        mReset();
        for (sSubGame* subGame : mSubGames) {
            if (subGame)
                subGame->Reset();
        }
        mCurrentSubGame = nullptr;
        mScene = nullptr;
        mHeldItem.reset();
        mHints.clear();
        HintDoneFlags.fill(0);
        mInventory = inventory;
        if (mInventory)
            mInventory->Clear();
        SetAdventureValues(values);
        throw;
    }
}

void TakeUseGamesBase::ReadLocationRecords(SaveIArchive& ar)
{
    // Up to its own record the read leaves the HUD as it was: refused before
    // it, the read's clean-up leaves the HUD alone, and the set-up that
    // follows a refused saved game sets it up once.
    mSetUpHudOnReset = false;
    // The saved screen and HUD are read as copies nobody shows; whatever
    // refers to them is re-pointed to the live ones at the end.
    TakeUseGamesBase* oldSelf = nullptr;
    boost::shared_ptr<TakeUseGamesBase> oldShared;
    ar >> oldSelf;
    try {
        ar >> oldShared;
    } catch (...) {
        delete oldSelf;  // nothing owns the copy yet
        throw;
    }
    if (oldShared.get() != oldSelf) {
        delete oldSelf;
        ThrowDamaged();
    }
    boost::shared_ptr<TMenuIntereface> oldHud;
    ar >> oldHud;
    // Kept until the archive is gone: what it read and holds may still refer
    // to them when the read fails before they are re-pointed.
    mReadScreen = oldShared;
    mReadHud = oldHud;

    for (sSubGame* subGame : mSubGames) {
        if (subGame)
            LoadSubGame(ar, *subGame);
    }
    std::int32_t index = -1;
    ar >> index;
    SetSubGameByIndex(index);
    TakeUseGamesBase::LoadState(ar);
    LoadState(ar);
    mSetUpHudOnReset = true;
    if (mHud)
        mHud->Load(ar);

    ResolveStoredSPtrs(oldHud, mHud);
    // The handle that lives as long as the screen: a weak field re-pointed to
    // a passing shared pointer of it would expire at once.
    ResolveStoredSPtrs(oldShared, mHintOwner);
    ResolveStoredPtrs(oldSelf, this);
    ClearStoredPointers();
    mReadScreen.reset();
    mReadHud.reset();
    // The item read onto the cursor hangs where the saved pointer was, and
    // its button was made in the middle of the read: it goes under the
    // pointer with its button in front, as it would hang after a move, so
    // that the next press lands on it even when the pointer has not moved.
    if (mHeldItem) {
        MoveHeldItemToCursor();
        mHeldItem->BringButtonToFront();
    }
    HideMessage();
    EndHint();
    OnStateLoaded();
}

void TakeUseGamesBase::RecoverFromDamagedSave()
{
    // The archive of the failed read is gone: nothing refers to its copies.
    mReadScreen.reset();
    mReadHud.reset();
    GamesBase::RecoverFromDamagedSave();
}

void TakeUseGamesBase::ServeSaveRequests()
{
    if (mLoadPending) {
        LoadLocationState();
        mLoadPending = false;
        FadeIn();
        // A start text a close of the game cut short comes again, and is
        // seen once it closes.
        sSubGame* const current = mCurrentSubGame;
        if (current && !current->mStartHintShown && !current->LocationStartHint.empty() &&
            current->mbMajorHintAutoShow && !(mMessageHint && mMessageHint->IsUp())) {
            ShowLocationStartHint();
            mOnMessageClosed = [current] { current->mStartHintShown = true; };
        }
    }
    if (mSavePending) {
        SaveLocationState();
        mSavePending = false;
    }
}

}  // namespace Tesmi
