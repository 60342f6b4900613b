/*
 * Keeps at most one item and moves it between the slot and the caller's pointer, updating the
 * item's holder as it goes. A put passes the lock, the accept tests and the swap rule before the
 * item is touched, then judges it and runs the handlers. A take empties the slot first and runs
 * the handlers afterwards, using the correctness stored by the put to choose who hears of it.
 * Handlers run inside both calls and may change the slot.
 */
#include "scenegraph/SaveArchive.h"
#include "game/ItemSlot.h"

#include <cstdint>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include "game/Item.h"
#include "game/ItemConditions.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ItemSlot)

namespace Tesmi {

const char* const ItemSlot::kDefaultEffect = "PARTICLE_COMMON_ITEM_PICK_UP";

boost::shared_ptr<ItemSlot> ItemSlot::Create(const std::string& name, const std::string& parentPath,
                                             const boost::weak_ptr<Scene>& scene)
{
    const boost::shared_ptr<ItemSlot> slot(new ItemSlot(name, parentPath, scene.lock()));
    // GetSelf and mSelf.lock depend on this: the holder given to an item and the hold during a put
    // or take both come from it.
    slot->SetSelf(slot);
    return slot;
}

ItemSlot::ItemSlot() = default;

ItemSlot::ItemSlot(const std::string& name, const std::string& parentPath, const boost::shared_ptr<Scene>& scene)
    : ActiveObject(name.c_str(), parentPath.c_str(), scene), mEffectName(kDefaultEffect)
{
}

ItemSlot::~ItemSlot()
{
    // The item can outlive the slot through other owners, so it is released here; PutItem refuses
    // an item that has a holder.
    if (mItem)
        mItem->mHolder.reset();
}

void ItemSlot::Notify(const SlotChangedHandler& handler, boost::shared_ptr<Item>& item, bool put)
{
    const SlotChangedHandler call = handler;
    call(*this, item, put);
}

bool ItemSlot::PutItem(boost::shared_ptr<Item>& item)
{
    if (!mActive)
        return false;
    if (!item || item->GetHolder() || mLocked)
        return false;
    // A handler may drop the slot's last owner; the slot lives until the put ends.
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    mNoSuccess = false;
    if (mAcceptTest && !mAcceptTest(item))
        return false;
    if (mAcceptCondition && !mAcceptCondition->Evaluate(item))
        return false;
    if (mItem && !mSwap)
        return false;

    // The refusals are all above this line, so a refused item stays in the caller's pointer. From
    // here on that pointer is empty, unless a swap fills it with the old item.
    const boost::shared_ptr<Item> incoming = item;
    item.reset();
    incoming->SetState(Item::kInSlot);
    if (mItem)
        item = TakeItem();

    mItem = incoming;
    mItem->mHolder = boost::dynamic_pointer_cast<ItemContainer>(GetSelf<ItemSlot>());
    mItem->StopEffect();
    if (mSnapItem) {
        // With the slot at (200, 150) and a shift of (5, -3), the item lands at (205, 147).
        const TesmiVector2 at = GetTranslationAbsolute();
        mItem->BaseObject::SetPosition(at.x + mItemShift.x, at.y + mItemShift.y);
    }
    // Without a correct condition, every accepted item counts as correct. The result is stored
    // because TakeItem tells mNotifyHandler only about the removal of a correct item.
    mCorrect = !mCorrectCondition || mCorrectCondition->Evaluate(mItem);
    if (mNotifyHandler && mCorrect) {
        if (mShowEffect)
            mItem->SpawnParticles(mEffectName, true);
        Notify(mNotifyHandler, mItem, true);
    }
    // The first handler receives mItem by reference and may have emptied the slot, hence the
    // second test.
    if (mChangedHandler && mItem)
        Notify(mChangedHandler, mItem, true);
    // False does not prove a refusal: an accepted but wrong item stays in the slot and still gives
    // false.
    return mCorrect && !mNoSuccess;
}

boost::shared_ptr<Item> ItemSlot::TakeItem()
{
    if (!mActive || mLocked || !mItem)
        return {};
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    // The handlers get this local pointer after the slot is emptied, so they see a free slot, and
    // what they do to the pointer changes what the caller receives.
    boost::shared_ptr<Item> item = mItem;
    item->SetState(Item::kOnCursor);
    item->mHolder.reset();
    mItem.reset();
    if (mCorrect && mNotifyHandler)
        Notify(mNotifyHandler, item, false);
    if (mChangedHandler)
        Notify(mChangedHandler, item, false);
    return item;
}

boost::shared_ptr<Item> ItemSlot::TakeItemById(int objectId)
{
    if (mActive && !mLocked && mItem && mItem->GetIndex() == objectId)
        return TakeItem();
    return {};
}

// Unlike TakeItem, this works while the slot is locked or inactive, and it leaves the item's state
// unchanged.
bool ItemSlot::RemoveItem(int objectId)
{
    if (!mItem || mItem->GetIndex() != objectId)
        return false;
    mItem->mHolder.reset();
    mItem.reset();
    return true;
}

bool ItemSlot::HasItem(int objectId)
{
    return mItem && mItem->GetIndex() == objectId;
}

void ItemSlot::SetDisabled(bool disabled)
{
    BaseObject::SetDisabled(disabled);
    if (mItem)
        mItem->SetDisabled(disabled);
}

eUseResult ItemSlot::OnUseItem(boost::shared_ptr<Item>& item)
{
    const eUseResult result = ActiveObject::OnUseItem(item);
    if (result != eUseNone)
        return result;
    return PutItem(item) ? eUseDone : eUseRefused;
}

void ItemSlot::SetPosition(float x, float y)
{
    BaseObject::SetPosition(x, y);
    if (mSnapItem && mItem)
        mItem->BaseObject::SetPosition(x, y);
}

void ItemSlot::DrawObject(Graphics* g)
{
    if (!mDrawEnabled || !mActive || !mEnabled)
        return;
    ActiveObject::DrawObject(g);
    if (mItem)
        mItem->DrawInContainer(g);
}

void ItemSlot::save(SaveOArchive& ar, unsigned int) const
{
    // The fields follow in the order load reads them; a field added to one method must be added at
    // the same place in the other.
    const std::int32_t sentinel = kRecordSentinel;
    ar << boost::serialization::base_object<ActiveObject>(*this);
    ar << boost::serialization::base_object<ItemContainer>(*this);
    ar << sentinel;
    ar << mAcceptCondition << mCorrectCondition;
    SaveCallback(ar, mAcceptTest);
    ar << mLocked << mNoSuccess << mItem << mCorrect << mSwap << mSnapItem << mShowEffect << mItemShift;
    SaveCallback(ar, mNotifyHandler);
    SaveCallback(ar, mChangedHandler);
    ar << mEffectName;
    ar << sentinel;
}

void ItemSlot::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<ActiveObject>(*this);
    ar >> boost::serialization::base_object<ItemContainer>(*this);
    ReadObjectSentinel(ar);
    ar >> mAcceptCondition >> mCorrectCondition;
    LoadCallback(ar, mAcceptTest);
    ar >> mLocked >> mNoSuccess >> mItem >> mCorrect >> mSwap >> mSnapItem >> mShowEffect >> mItemShift;
    LoadCallback(ar, mNotifyHandler);
    LoadCallback(ar, mChangedHandler);
    ar >> mEffectName;
    ReadObjectSentinel(ar);
    // The holder is not part of the slot's record, so the item is tied to its slot again here.
    if (mItem)
        mItem->mHolder = boost::dynamic_pointer_cast<ItemContainer>(GetSelf<ItemSlot>());
}

TESMI_REGISTER_CALLBACK(ItemSlot, mLockSlot);

}  // namespace Tesmi
