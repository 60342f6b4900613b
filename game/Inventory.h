#pragma once
// The inventory bar: twelve stacks of items filed by name, drawn unzoomed
// over the scene with a count on every stack of two or more. Items picked
// in the scene fly into their stack at 1000 pixels a second, braking over
// the last 100 pixels.
#include <array>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/Color.h"
#include "core/TesmiVector2.h"
#include "game/ItemContainer.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Font;

class Inventory : public TUpdatable, public ItemContainer {
public:
    static constexpr int kStackCount = 12;
    static constexpr float kDefaultSlotWidth = 60.0f;
    // Items over the upper band of the cells choose the cell under them.
    static constexpr float kDropBandHeight = 48.0f;
    static constexpr float kItemCentreY = 24.0f;
    static const char* const kOverSound;

    struct sGroup {
        std::vector<boost::shared_ptr<Item>> mItems;
        std::string mName;

        // Points every item of the stack at the bar.
        void SetContainer(const boost::shared_ptr<Inventory>& bar);
    };

    struct sFloating {
        boost::shared_ptr<Item> mItem;
        int mSlot = 0;

        void save(SaveOArchive& ar, unsigned int version) const;
        void load(SaveIArchive& ar, unsigned int version);
        BOOST_SERIALIZATION_SPLIT_MEMBER()
    };

    static Font* sCountFont;
    static Color sCountBoxColor;
    static Color sCountTextColor;

    static boost::shared_ptr<Inventory> Create();

    Inventory() = default;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;
    ~Inventory() override;

    // Scene-graph content: never copied; draws on the interface layer and
    // takes its place from the clip it sits in.
    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void SetColor(const Color&) override {}
    void Update(float) override {}
    void SetTransform(const TesmiTransform2D& world) override;
    // Files the item at once, without a flight.
    virtual bool AddItem(boost::shared_ptr<Item>& item);
    // Drops every item; the stacks keep their names.
    virtual void Clear();

    // Files the item with a flight from where it is now.
    bool PutItem(boost::shared_ptr<Item>& item) override;
    boost::shared_ptr<Item> TakeItem(int objectId) override;
    bool RemoveItem(int objectId) override;
    bool HasItem(int objectId) override;
    void DrawItems(Graphics& g) override;
    // The bar's items drawn on the HUD's panel by the HUD, which draws after
    // the scene; from then on the scene's own drawing of the bar leaves it to
    // the HUD, so the panel never covers the items.
    void DrawAbovePanel(Graphics& g);
    void OnItemMouseOver(Item* item) override;

    void UpdateFloating(float seconds);
    // Registered callback: shows or hides the bar and (de)activates every item.
    void mSetActive(bool active);
    void SetDisabledFlag(bool disabled) { mDisabled = disabled; }
    // Whether a scene point lies on the bar, edges included.
    bool ContainsPoint(const TesmiVector2& point) const;
    void LayoutItems();
    void RefreshItemButtons();

    int FindSlotForItem(const Item& item) const;
    int AddToSlot(const boost::shared_ptr<Item>& item, int stack);
    void RemoveFromSlot(int stack, int index);
    bool FindItemById(int id, int& stack, int& index) const;
    boost::shared_ptr<Inventory> GetSelf() const { return mSelf.lock(); }

    // The centre of a cell, where the first item of its stack lies.
    TesmiVector2 CellCentre(int stack) const;
    const sGroup& GetGroup(int stack) const { return mGroups[static_cast<size_t>(stack)]; }
    const std::vector<sFloating>& GetFloating() const { return mFloating; }

    // The bar's record. Reading takes a cell width that is not a positive
    // number as 60 and a flight to a stack outside 0..11 as one to stack 11,
    // and links every item read to the bar.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    boost::weak_ptr<Inventory> mSelf;
    float mSlotWidth = kDefaultSlotWidth;
    bool mDisabled = false;
    bool mActive = true;
    bool mDrawnAbovePanel = false;  // not saved: the HUD claims the bar as it draws
    TesmiVector2 mPosition;
    int mWidth = 720;
    int mHeight = 64;
    std::array<sGroup, kStackCount> mGroups;
    std::vector<sFloating> mFloating;

private:
    // Files an arrived or added item: cell centre, shown, not held, effect stopped.
    void Settle(Item& item, int stack);
    // The links of every stacked and flying item, after a read.
    void RelinkItems();
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::Inventory, "Inventory")
