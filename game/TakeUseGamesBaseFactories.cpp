// Items and item slots of the take-and-use screen, made from definitions in
// the screen's scene and put into the current sub-location.
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/TakeUseGamesBase.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/ResourceRefs.h"

namespace Tesmi {

// Builds item slots and items and hands them to the current sub-location. A slot is created, given
// its conditions and registered in one step; the scene-defined variant first reads a description
// from mScene and applies its remaining fields afterwards. Items take a longer path: a definition
// is read, its images are looked up, and the finished item belongs to no list until a spawn or
// give function places it. Failure comes back as an empty pointer or false, so callers test the
// result before using it.
boost::shared_ptr<ItemSlot> TakeUseGamesBase::CreateItemSlot(
    const char* parentPath, const char* name, float x, float y, const boost::shared_ptr<ItemCondition>& accept,
    const boost::shared_ptr<ItemCondition>& correct, const char* hint,
    const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& notify)
{
    if (mCurrentSubGame == nullptr || name == nullptr)
        return {};
    const boost::shared_ptr<ItemSlot> slot =
        ItemSlot::Create(name, parentPath != nullptr ? parentPath : "", mCurrentSubGame->mScene);
    if (!slot)
        return slot;
    slot->mGame = this;
    slot->CreateButton(false);
    slot->SetPosition(x, y);
    PlaceObjectAtOwnClip(slot);
    // An empty condition leaves the one the slot already has in place; it does not clear it.
    if (accept)
        slot->mAcceptCondition = accept;
    if (correct)
        slot->mCorrectCondition = correct;
    if (hint != nullptr && *hint != '\0')
        slot->SetHint(hint);
    slot->SetNotifyCallback(notify);
    // The slot is now held by the slot list, the object list and the container, so code that takes
    // a slot away has to deal with all three.
    mCurrentSubGame->mItemSlots.push_back(slot);
    mCurrentSubGame->mObjects.push_back(slot);
    mCurrentSubGame->mContainer->AddObject(slot);
    return slot;
}

boost::shared_ptr<ItemSlot> TakeUseGamesBase::CreateItemSlotFromScene(
    const char* parentPath, const char* name, const char* definition, const boost::shared_ptr<ItemCondition>& accept,
    const boost::shared_ptr<ItemCondition>& correct,
    const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& notify)
{
    sItemSlotDesc desc;
    const sItemSlotDesc defaults;
    // Without a scene or a definition the slot is still made, from the values of a
    // default-constructed description.
    if (mScene != nullptr && definition != nullptr)
        mScene->GetItemDesc(definition, desc, defaults);
    const boost::shared_ptr<ItemSlot> slot =
        CreateItemSlot(parentPath, name, 0, 0, accept, correct, desc.Hint.c_str(), notify);
    if (!slot)
        return slot;
    slot->SetSize(desc.Width, desc.Height, false);
    // CreateItemSlot skips an empty hint, but this call does not, so the slot ends with the
    // description's hint even when that is empty.
    slot->SetHint(desc.Hint);
    slot->mHintTime = desc.HintTime;
    slot->SetContext(desc.Context);
    slot->mGlimmering = desc.Glimmering;
    slot->mSnapItem = desc.SnapItem;
    slot->mItemShift = TesmiVector2(desc.ItemShiftX, desc.ItemShiftY);
    if (!desc.HitImage.empty()) {
        if (Image* image = FindResourceImage(desc.HitImage))
            slot->SetHitImage(image, false);
    }
    return slot;
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateItem(const sHoItemInfo& info, const char* parentPath)
{
    Image* lay = info.Lay.empty() ? nullptr : FindResourceImage(info.Lay);
    Image* icon = info.Icon.empty() ? nullptr : FindResourceImage(info.Icon);
    Image* tex = info.Tex.empty() ? nullptr : FindResourceImage(info.Tex);
    // All three images are required: with Lay and Icon found but Tex left empty, no item is made.
    if (lay == nullptr || icon == nullptr || tex == nullptr)
        return {};
    const boost::shared_ptr<Scene> scene = mCurrentSubGame != nullptr ? mCurrentSubGame->mScene : nullptr;
    const boost::shared_ptr<Item> item =
        Item::Create(info.name.c_str(), parentPath, scene, lay, icon, tex, info.PickSound, info.DropSound);
    // An item with a negative index counts as not created, and the reference to it is dropped
    // here.
    if (!item || item->GetIndex() < 0)
        return {};
    item->SetType(info.type);
    item->SetContext(info.Context);
    item->mGame = this;
    item->CreateButton(false);
    item->SetState(Item::kInScene);
    item->mGlimmering = info.Glimmering;
    item->SetHint(info.Hint);
    item->GatherSound = info.GatherSound;
    return item;
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateItemByNameWithData(const sItemDef& def, const char* parentPath)
{
    if (mScene == nullptr)
        return {};
    sHoItemInfo info;
    const sHoItemInfo defaults;
    mScene->GetInventoryItemDesc(def.def.c_str(), info, defaults);
    // Name and type are set after the scene's description is read, so the values in def win over
    // whatever the scene supplied.
    info.name = def.name;
    info.type = def.type;
    return CreateItem(info, parentPath);
}

bool TakeUseGamesBase::AddItemToInventory(boost::shared_ptr<Item> item)
{
    return mInventory && mInventory->AddItem(item);
}

bool TakeUseGamesBase::GiveItemByNameOut(const sItemDef& def, boost::shared_ptr<Item>& out)
{
    out = CreateItemByName(def);
    if (!out)
        return false;
    // The result of adding is not passed on: true from this function means that the item was made
    // and is in out.
    AddItemToInventory(out);
    return true;
}

bool TakeUseGamesBase::SpawnAndPickItem(const boost::shared_ptr<Item>& item, float x, float y, bool atOwnClip)
{
    if (!AddObjectToSubGameAt(item, x, y, atOwnClip))
        return false;
    // The steps below work on mHeldItem, not on the argument, so they need a pick that left
    // something held. The function's own result reports only the placing, and stays true when the
    // pick fails.
    if (PickItem(item.get()) && mHeldItem) {
        mHeldItem->StartFloatingEffect();
        if (mInventory)
            mInventory->PutItem(mHeldItem);
    }
    return true;
}

bool TakeUseGamesBase::SpawnAndPickItemByName(const sItemDef& def, float x, float y, bool atOwnClip)
{
    boost::shared_ptr<Item> item;
    return SpawnAndPickItemByNameOut(def, x, y, atOwnClip, item);
}

bool TakeUseGamesBase::SpawnAndPickItemByNameOut(const sItemDef& def, float x, float y, bool atOwnClip,
                                                 boost::shared_ptr<Item>& out)
{
    // out is overwritten even on failure, so a pointer the caller had there is released.
    out = CreateItemByName(def);
    if (!out)
        return false;
    return SpawnAndPickItem(out, x, y, atOwnClip);
}

}  // namespace Tesmi
