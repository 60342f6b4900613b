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
    if (count < 0)
        ThrowDamaged();
    ar.CheckCount(static_cast<std::uint64_t>(count), 1);
    for (std::int32_t i = 0; i < count; ++i) {
        boost::shared_ptr<BaseObject> base;
        ar >> base;
        subGame.mObjects.push_back(boost::dynamic_pointer_cast<ActiveObject>(base));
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

void TakeUseGamesBase::LoadState(SaveIArchive& ar)
{
    LoadFields(ar);
    ar >> mInventory >> mHeldItem;
    ar >> mIdleTimer >> mCombo >> mComboDivider >> mComboPoints >> mCorrectActionPoints;
    ar >> mItemUseEnabled >> mGlimmerEnabled >> mHasHOList >> mHOListName;
    mHints.clear();
    ar >> mHints;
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
    std::string className;
    ar >> className;
    if (className != GetClassName())
        return;
    mSetUpHudOnReset = false;
    mReset();
    HideMessage();
    EndHint();
    mCommandManager.Clear();
    // The saved game brings its own tracked commands; the set-up's go now, so
    // that what they hold (a hot spot, and with it its object's table entry)
    // is free before the saved objects are read.
    mTimedCommands.clear();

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

    for (sSubGame* subGame : mSubGames) {
        if (subGame)
            LoadSubGame(ar, *subGame);
    }
    std::int32_t index = -1;
    ar >> index;
    SetSubGameByIndex(index);
    TakeUseGamesBase::LoadState(ar);
    LoadState(ar);
    if (mHud)
        mHud->Load(ar);

    ResolveStoredSPtrs(oldHud, mHud);
    ResolveStoredSPtrs(oldShared, GetSharedThis());
    ResolveStoredPtrs(oldSelf, this);
    ClearStoredPointers();
    HideMessage();
    EndHint();
    OnStateLoaded();
}

void TakeUseGamesBase::ServeSaveRequests()
{
    if (mLoadPending) {
        LoadLocationState();
        mLoadPending = false;
        FadeIn();
    }
    if (mSavePending) {
        SaveLocationState();
        mSavePending = false;
    }
}

}  // namespace Tesmi
