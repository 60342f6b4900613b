#pragma once
// A place in a scene that takes one item from the cursor, such as a socket
// for a crystal. The location decides through two item conditions which
// items the slot accepts and which one is correct, and is told through two
// handlers when an item goes in or comes out.
#include <string>

#include <boost/function.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/TesmiVector2.h"
#include "game/ItemContainer.h"
#include "scene/ActiveObject.h"

namespace Tesmi {

class ItemCondition;

class ItemSlot : public ActiveObject, public ItemContainer {
public:
    using ItemAcceptTest = boost::function<bool(const boost::shared_ptr<Item>&)>;
    // put is true when the item went in, false when it came out.
    using SlotChangedHandler = boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>;

    static const char* const kDefaultEffect;

    static boost::shared_ptr<ItemSlot> Create(const std::string& name, const std::string& parentPath,
                                              const boost::weak_ptr<Scene>& scene);

    // Receives an archived slot: no effect name until it is read.
    ItemSlot();
    ItemSlot(const std::string& name, const std::string& parentPath, const boost::shared_ptr<Scene>& scene);
    // A copy shares the conditions and the held item.
    ItemSlot(const ItemSlot&) = default;
    ~ItemSlot() override;

    // Moves the slot, and a snapped item with it (without the shift).
    void SetPosition(float x, float y) override;
    // The slot, then its item; nothing while disabled or inactive.
    void DrawObject(Graphics* g) override;
    // The object's own use handler first; when it takes nothing, the put.
    eUseResult OnUseItem(boost::shared_ptr<Item>& item) override;
    // Hands the held item out onto the cursor; null when empty, locked or inactive.
    virtual boost::shared_ptr<Item> TakeItem();

    // True only when the item went in, is the correct one, and no handler
    // asked for the put to report failure. A swap hands the old item back
    // through the pointer.
    bool PutItem(boost::shared_ptr<Item>& item) override;
    boost::shared_ptr<Item> TakeItem(int objectId) override { return TakeItemById(objectId); }
    boost::shared_ptr<Item> TakeItemById(int objectId);
    // Drops the item without telling anyone.
    bool RemoveItem(int objectId) override;
    bool HasItem(int objectId) override;
    // The slot and its item alike.
    void SetDisabled(bool disabled) override;

    void SetNotifyCallback(const SlotChangedHandler& handler) { mNotifyHandler = handler; }
    void SetChangedCallback(const SlotChangedHandler& handler) { mChangedHandler = handler; }
    // The slot takes ownership of the conditions.
    void SetConditions(const boost::shared_ptr<ItemCondition>& accept, const boost::shared_ptr<ItemCondition>& correct)
    {
        mAcceptCondition = accept;
        mCorrectCondition = correct;
    }
    // Registered callback: while locked nothing goes in or comes out.
    void mLockSlot(bool locked) { mLocked = locked; }
    const boost::shared_ptr<Item>& GetItem() const { return mItem; }

    // The slot record, between two sentinels; a wrong one throws the integer 0.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    boost::shared_ptr<ItemCondition> mAcceptCondition;
    boost::shared_ptr<ItemCondition> mCorrectCondition;
    ItemAcceptTest mAcceptTest;
    bool mLocked = false;
    bool mNoSuccess = false;
    boost::shared_ptr<Item> mItem;
    bool mCorrect = false;
    bool mSwap = false;
    bool mSnapItem = false;
    bool mShowEffect = true;
    TesmiVector2 mItemShift;
    SlotChangedHandler mNotifyHandler;
    SlotChangedHandler mChangedHandler;
    std::string mEffectName;

private:
    // Runs a copy of the handler, so that a handler that replaces itself
    // does not destroy the function object while it runs.
    void Notify(const SlotChangedHandler& handler, boost::shared_ptr<Item>& item, bool put);
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::ItemSlot, "ItemSlot")
