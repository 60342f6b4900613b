/*
 * Keeps collected items in a row of stacks, one name to a stack where there is room, and draws
 * them with a count. An item enters at once through AddItem, or through PutItem, which lets it fly
 * to its cell while UpdateFloating moves it a step per call and finally files it in the stack.
 * Items leave through TakeItem or RemoveItem, and each change of the stacks is followed by
 * LayoutItems, which puts the front items on their cell centres. Items point back at the bar
 * through mHolder, which is set on entry, cleared on removal and linked again after loading.
 */
#include "scenegraph/SaveArchive.h"
#include "game/Inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "core/IZoomManager.h"
#include "core/MathHelpers.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/Item.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/FunctionInfo.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::Inventory)

namespace Tesmi {

namespace {

constexpr float kFlightSpeed = 1000.0f;  // pixels per second of frame time
// Within this distance of the cell a flying item slows down in proportion to what is left.
constexpr float kBrakingDistance = 100.0f;
constexpr float kCountBoxWidth = 16.0f;
constexpr float kCountBoxHeight = 20.0f;

// Without a zoom manager the point is returned unchanged, as if both coordinate systems were the
// same.
TesmiVector2 GameToWindow(const TesmiVector2& point)
{
    const auto zoom = System::GetZoomManager();
    return zoom ? zoom->GameToWindow(point) : point;
}

}  // namespace

const char* const Inventory::kOverSound = "SND_COMMON_GUI_OVER";
// While this is null, no stack count is drawn, not even its box.
Font* Inventory::sCountFont = nullptr;
Color Inventory::sCountBoxColor{255, 255, 255, 255};
Color Inventory::sCountTextColor{255, 255, 255, 255};

void Inventory::sGroup::SetContainer(const boost::shared_ptr<Inventory>& bar)
{
    for (const boost::shared_ptr<Item>& item : mItems) {
        if (item)
            item->mHolder = boost::shared_ptr<ItemContainer>(bar);
    }
}

// Stores the bar in its own mSelf, which is also saved and loaded with it.
boost::shared_ptr<Inventory> Inventory::Create()
{
    const boost::shared_ptr<Inventory> bar = boost::make_shared<Inventory>();
    bar->mSelf = bar;
    return bar;
}

Inventory::~Inventory()
{
    Clear();
}

// With the bar at x 100 and slots 60 wide, stack 2 has its centre at 100 + 120 + 30 = 250.
TesmiVector2 Inventory::CellCentre(int stack) const
{
    return {mPosition.x + static_cast<float>(stack) * mSlotWidth + mSlotWidth * 0.5f, mPosition.y + kItemCentreY};
}

// Takes only the translation of the matrix. Flying items are not moved here, but they head for the
// new place, since UpdateFloating works out the cell centre afresh on each call.
void Inventory::SetTransform(const TesmiTransform2D& world)
{
    mPosition = world.GetTranslation();
    LayoutItems();
}

void Inventory::LayoutItems()
{
    for (int i = 0; i < kStackCount; ++i) {
        const sGroup& group = mGroups[static_cast<size_t>(i)];
        // Only the front item is placed. The ones behind it get their position when they move up
        // to the front and the layout runs again.
        if (group.mItems.empty() || !group.mItems.front())
            continue;
        const TesmiVector2 centre = CellCentre(i);
        group.mItems.front()->SetItemPosition(centre.x, centre.y);
    }
}

// Looks for a stack of the same name before a free one, so equal items gather in one cell. A stack
// counts as free by its empty name, not by its lack of items, because an item still in flight has
// already claimed the name.
int Inventory::FindSlotForItem(const Item& item) const
{
    for (int i = 0; i < kStackCount; ++i) {
        if (mGroups[static_cast<size_t>(i)].mName == item.GetName())
            return i;
    }
    for (int i = 0; i < kStackCount; ++i) {
        if (mGroups[static_cast<size_t>(i)].mName.empty())
            return i;
    }
    // With each name taken by some other item, the last stack has to serve.
    return kStackCount - 1;
}

// Answers the stack really used, which differs from the one asked for when that was out of range.
// Callers should place the item by the returned value.
int Inventory::AddToSlot(const boost::shared_ptr<Item>& item, int stack)
{
    if (stack < 0 || stack >= kStackCount)
        stack = kStackCount - 1;
    sGroup& group = mGroups[static_cast<size_t>(stack)];
    // Only the first item of a stack stays active; those added behind it wait until RemoveFromSlot
    // brings them to the front.
    if (!group.mItems.empty())
        item->mSetActive(false);
    group.mItems.push_back(item);
    return stack;
}

// On success the caller's pointer is emptied, as the bar now keeps the item. On refusal it is left
// untouched, so the caller still has the item.
bool Inventory::AddItem(boost::shared_ptr<Item>& item)
{
    // Items in flight carry this state too, so an item cannot be added a second time before it
    // lands.
    if (!mActive || mDisabled || !item || item->GetState() == Item::kInInventory)
        return false;
    const int stack = FindSlotForItem(*item);
    mGroups[static_cast<size_t>(stack)].mName = item->GetName();
    AddToSlot(item, stack);
    LayoutItems();

    item->mHolder = boost::shared_ptr<ItemContainer>(GetSelf());
    item->SetState(Item::kInInventory);
    const TesmiVector2 centre = CellCentre(stack);
    item->SetItemPosition(centre.x, centre.y);
    item->SetHidden(false);
    item->mHeld = false;
    item->StopEffect();
    item->UseIconHitImage();
    item.reset();
    return true;
}

bool Inventory::PutItem(boost::shared_ptr<Item>& item)
{
    if (!mActive || mDisabled || !item || item->GetState() == Item::kInInventory)
        return false;
    // The item's position is in game coordinates while mPosition is compared in window
    // coordinates, hence the conversion.
    const TesmiVector2 at = GameToWindow(item->GetTranslationAbsolute());
    const float dx = at.x - mPosition.x;
    const float dy = at.y - mPosition.y;
    int target = -1;
    if (dx >= 0 && dy >= 0 && dx < mSlotWidth * kStackCount && dy < kDropBandHeight) {
        // With slots 60 wide, a drop 130 to the right of the bar's edge gives 130 / 60, cut to
        // cell 2. The clamp keeps a rounded quotient at the far edge inside the array.
        const int cell = std::min(std::max(TruncateToInt(dx / mSlotWidth), 0), kStackCount - 1);
        const sGroup& group = mGroups[static_cast<size_t>(cell)];
        // A cell that holds items of another name is not accepted, and FindSlotForItem chooses
        // instead.
        if (group.mName == item->GetName() || group.mItems.empty())
            target = cell;
    }
    if (target < 0)
        target = FindSlotForItem(*item);
    // The name is claimed at take-off, so a further item of this name finds the same stack while
    // the first is still on its way.
    mGroups[static_cast<size_t>(target)].mName = item->GetName();
    mFloating.push_back({item, target});

    item->mHolder = boost::shared_ptr<ItemContainer>(GetSelf());
    item->SetHidden(true);
    item->SetState(Item::kInInventory);
    item->SetSmoothing(true);
    item->UseIconHitImage();
    item.reset();
    return true;
}

// Moves each flying item towards its cell and files those that arrive. The index advances only for
// items that stay in the list, since an erase brings the next entry to the same index.
void Inventory::UpdateFloating(float seconds)
{
    bool arrived = false;
    size_t i = 0;
    while (i < mFloating.size()) {
        // A copy, because the entry is erased below while the item is still being used.
        const boost::shared_ptr<Item> item = mFloating[i].mItem;
        if (!item) {
            mFloating.erase(mFloating.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        float step = seconds * kFlightSpeed;
        const int slot = mFloating[i].mSlot;
        const TesmiVector2 target = CellCentre(slot);
        const TesmiVector2 at = item->GetTranslationAbsolute();
        const float dx = target.x - at.x;
        const float dy = target.y - at.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // At 0.016 s a call the full step is 16 pixels; 50 pixels from the goal it becomes 16 * 50
        // * 0.01 = 8. The minimum of 1 pixel keeps the approach from slowing down without end.
        if (dist < kBrakingDistance)
            step = std::max(step * dist * 0.01f, 1.0f);
        // A position that is not a number never gets closer: it lands.
        if (step > dist || !std::isfinite(dist)) {
            const int stack = AddToSlot(item, slot);
            mFloating.erase(mFloating.begin() + static_cast<std::ptrdiff_t>(i));
            const TesmiVector2 centre = CellCentre(stack);
            item->SetItemPosition(centre.x, centre.y);
            item->SetHidden(false);
            item->mHeld = false;
            item->StopEffect();
            item->SetSmoothing(false);
            arrived = true;
            continue;
        }
        // The distance cannot be 0 here: close to the goal the step is at least 1, so an item at
        // distance 0 has already landed above.
        item->MoveBy(dx / dist * step, dy / dist * step);
        ++i;
    }
    if (arrived)
        LayoutItems();
}

// Searches the stacks only, so an item in flight is not found, and HasItem, TakeItem and
// RemoveItem miss it until it lands. The outputs stay as they were when nothing matches.
bool Inventory::FindItemById(int id, int& stack, int& index) const
{
    for (int s = 0; s < kStackCount; ++s) {
        const auto& items = mGroups[static_cast<size_t>(s)].mItems;
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k] && items[k]->GetIndex() == id) {
                stack = s;
                index = static_cast<int>(k);
                return true;
            }
        }
    }
    return false;
}

void Inventory::RemoveFromSlot(int stack, int index)
{
    if (stack < 0 || stack >= kStackCount)
        return;
    sGroup& group = mGroups[static_cast<size_t>(stack)];
    if (index < 0 || static_cast<size_t>(index) >= group.mItems.size())
        return;
    // Keeps the item alive past the erase, even if the stack held the last reference.
    const boost::shared_ptr<Item> item = group.mItems[static_cast<size_t>(index)];
    if (item)
        item->mHolder.reset();
    group.mItems.erase(group.mItems.begin() + index);
    if (!group.mItems.empty()) {
        // The next item moves up and becomes active, having been switched off when it was added
        // behind another.
        if (group.mItems.front())
            group.mItems.front()->mSetActive(true);
    } else {
        // An empty name is what marks the stack as free for FindSlotForItem.
        group.mName.clear();
    }
}

boost::shared_ptr<Item> Inventory::TakeItem(int objectId)
{
    int stack = 0;
    int index = 0;
    if (!mActive || mDisabled || !FindItemById(objectId, stack, index))
        return {};
    const boost::shared_ptr<Item> item = mGroups[static_cast<size_t>(stack)].mItems[static_cast<size_t>(index)];
    // The state is changed before the removal, so the item no longer counts as being in the
    // inventory when it is handed out.
    item->SetState(Item::kOnCursor);
    item->mSetActive(true);
    RemoveFromSlot(stack, index);
    LayoutItems();
    return item;
}

bool Inventory::RemoveItem(int objectId)
{
    int stack = 0;
    int index = 0;
    // Unlike TakeItem, this also works while the bar is inactive or disabled.
    if (!FindItemById(objectId, stack, index))
        return false;
    RemoveFromSlot(stack, index);
    LayoutItems();
    return true;
}

bool Inventory::HasItem(int objectId)
{
    int stack = 0;
    int index = 0;
    return FindItemById(objectId, stack, index);
}

// Items may be held elsewhere and outlive the bar, so their links back to it are cut before the
// lists are emptied.
void Inventory::Clear()
{
    for (sFloating& flying : mFloating) {
        if (flying.mItem)
            flying.mItem->mHolder.reset();
    }
    for (sGroup& group : mGroups) {
        for (const boost::shared_ptr<Item>& item : group.mItems) {
            if (item)
                item->mHolder.reset();
        }
        group.mItems.clear();
    }
    mFloating.clear();
}

void Inventory::mSetActive(bool active)
{
    // Copies: an item's leave handling may reach back into the bar.
    const std::vector<sFloating> flying = mFloating;
    for (const sFloating& entry : flying) {
        if (entry.mItem)
            entry.mItem->mSetActive(active);
    }
    const std::array<sGroup, kStackCount> groups = mGroups;
    for (const sGroup& group : groups) {
        for (const boost::shared_ptr<Item>& item : group.mItems) {
            if (item)
                item->mSetActive(active);
        }
    }
    // Changed last, so the bar still shows its former state while the items are being switched.
    mActive = active;
}

void Inventory::Draw(Graphics* g, const TesmiTransform2D*)
{
    // Once DrawAbovePanel has been called it does the drawing, and this method stays out so that
    // the items are not drawn twice.
    if (!mActive || g == nullptr || mDrawnAbovePanel)
        return;
    DrawItems(*GetGuiGraphics(g));
}

void Inventory::DrawAbovePanel(Graphics& g)
{
    mDrawnAbovePanel = true;
    if (mActive)
        DrawItems(g);
}

void Inventory::DrawItems(Graphics& g)
{
    // Flying items come first and therefore pass beneath the stacks.
    for (const sFloating& flying : mFloating) {
        if (flying.mItem)
            flying.mItem->DrawInContainer(&g);
    }
    g.SetFont(sCountFont);
    for (int i = 0; i < kStackCount; ++i) {
        const sGroup& group = mGroups[static_cast<size_t>(i)];
        if (group.mItems.empty())
            continue;
        if (group.mItems.front())
            group.mItems.front()->DrawInContainer(&g);
        // A single item needs no number; the count appears from two on.
        if (sCountFont == nullptr || group.mItems.size() < 2)
            continue;
        const Color old = g.GetColor();
        const float left = mPosition.x + static_cast<float>(i) * mSlotWidth;
        g.SetColor(sCountBoxColor);
        g.FillRect(left + 3.0f, mPosition.y + 25.0f, kCountBoxWidth, kCountBoxHeight);
        g.SetColor(sCountTextColor);
        g.DrawString(ToWString(StrFormat("%d", static_cast<int>(group.mItems.size()))), left + 5.0f,
                     mPosition.y + 43.0f, -1, nullptr);
        g.SetColor(old);
    }
}

void Inventory::OnItemMouseOver(Item* item)
{
    if (!mActive || item == nullptr || !item->mVisible)
        return;
    // If the application is not a TesmiAppBase, the sound is simply left out.
    if (auto* app = dynamic_cast<TesmiAppBase*>(System::GetApplication().get()))
        app->PlaySoundByName(kOverSound);
}

bool Inventory::ContainsPoint(const TesmiVector2& point) const
{
    const TesmiVector2 at = GameToWindow(point);
    // The bar's corner is cut to whole pixels, and all four edges count as inside.
    const float ix = static_cast<float>(TruncateToInt(mPosition.x));
    const float iy = static_cast<float>(TruncateToInt(mPosition.y));
    return ix <= at.x && at.x <= ix + static_cast<float>(mWidth) && iy <= at.y &&
           at.y <= iy + static_cast<float>(mHeight);
}

void Inventory::RefreshItemButtons()
{
    for (const sGroup& group : mGroups) {
        for (const boost::shared_ptr<Item>& item : group.mItems) {
            if (item)
                item->BringButtonToFront();
        }
    }
}

void Inventory::RelinkItems()
{
    const boost::shared_ptr<Inventory> self = GetSelf();
    for (sGroup& group : mGroups)
        group.SetContainer(self);
    for (sFloating& flying : mFloating) {
        if (flying.mItem)
            flying.mItem->mHolder = boost::shared_ptr<ItemContainer>(self);
    }
}

// ---------------------------------------------------------------- record

void Inventory::sFloating::save(SaveOArchive& ar, unsigned int) const
{
    const std::int32_t slot = mSlot;
    ar << mItem << slot;
}

void Inventory::sFloating::load(SaveIArchive& ar, unsigned int)
{
    std::int32_t slot = 0;
    ar >> mItem >> slot;
    // UpdateFloating passes the slot to CellCentre unchecked, so a value outside the row is
    // replaced by the last stack.
    mSlot = slot >= 0 && slot < kStackCount ? slot : kStackCount - 1;
}

// The order of the fields is the format: load must read them in the same sequence, with the same
// fixed-width integers.
void Inventory::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TUpdatable>(*this);
    ar << boost::serialization::base_object<ItemContainer>(*this);
    const std::int32_t width = mWidth, height = mHeight;
    ar << mSlotWidth << mDisabled << mActive << mPosition << width << height;
    ar << mSelf;
    for (const sGroup& group : mGroups)
        ar << group.mItems << group.mName;
    ar << mFloating;
}

void Inventory::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TUpdatable>(*this);
    ar >> boost::serialization::base_object<ItemContainer>(*this);
    std::int32_t width = 0, height = 0;
    ar >> mSlotWidth >> mDisabled >> mActive >> mPosition >> width >> height;
    // PutItem divides by the slot width, so zero, negative, infinite and not-a-number values give
    // way to the default.
    if (!(std::isfinite(mSlotWidth) && mSlotWidth > 0))
        mSlotWidth = kDefaultSlotWidth;
    mWidth = width;
    mHeight = height;
    ar >> mSelf;
    for (sGroup& group : mGroups) {
        ar >> group.mItems >> group.mName;
        // Empty pointers would inflate the count drawn on a stack and could stand at its front.
        group.mItems.erase(std::remove(group.mItems.begin(), group.mItems.end(), nullptr), group.mItems.end());
        group.SetContainer(GetSelf());
    }
    ar >> mFloating;
    mFloating.erase(std::remove_if(mFloating.begin(), mFloating.end(), [](const sFloating& f) { return !f.mItem; }),
                    mFloating.end());
    // Also covers the flying items, which the loop over the stacks did not link to the bar.
    RelinkItems();
}

TESMI_REGISTER_CALLBACK(Inventory, mSetActive);

}  // namespace Tesmi
