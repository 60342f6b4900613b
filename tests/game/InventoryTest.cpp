/*
 * Exercises the inventory bar in two ways: filing items directly, and sending them on flights that
 * end in a stack some frames later. PutItem picks and names a stack and queues the flight,
 * UpdateFloating moves it, and the item belongs to the stack only once it has landed. The fixture
 * owns one bar at a fixed window place, and its helpers turn window points into item positions,
 * run flights to their end and read the drawn counts back. The count font and colours are static,
 * so the fixture sets them for each test and resets them afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/ItemFixture.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/TImageExRenderable.h"

namespace {

using GameTest::Log;
using Tesmi::Inventory;
using Tesmi::Item;
using Tesmi::TesmiVector2;
using ItemPtr = boost::shared_ptr<Item>;

// At full speed a flight covers 1000 / 60, about 16.67 pixels, in one such step.
constexpr float kFrame = 1.0f / 60.0f;

// A bar whose top-left corner is window (0, 600): cell i is centred on
// window (60 i + 30, 624).
class InventoryTest : public ItemSupport::ItemTestBase {
protected:
    // The bar already exists here, because default member initialisers run before the constructor
    // body. Counts compares each drawn text with the text colour set below, so the two must change
    // together.
    InventoryTest()
    {
        bar->SetTransform(Tesmi::TesmiTransform2D::MakeTranslation(0, 600));
        Inventory::sCountFont = &font;
        Inventory::sCountBoxColor = Tesmi::Color(255, 255, 100, 255);
        Inventory::sCountTextColor = Tesmi::Color(200, 0, 0, 255);
    }
    // Statics outlive the fixture. Without this reset, code that runs later would still see this
    // test's font pointer and colours.
    ~InventoryTest() override
    {
        Inventory::sCountFont = nullptr;
        Inventory::sCountBoxColor = Tesmi::Color(255, 255, 255, 255);
        Inventory::sCountTextColor = Tesmi::Color(255, 255, 255, 255);
    }

    // An item in the scene at the game point shown at window (x, y).
    ItemPtr ItemAt(const std::string& name, float x, float y)
    {
        ItemPtr item = MakeItem(name);
        // Tests state places in window pixels, while SetItemPosition takes game coordinates, so
        // the point is converted first.
        const TesmiVector2 game = zoom->WindowToGame(TesmiVector2(x, y));
        item->SetItemPosition(game.x, game.y);
        return item;
    }
    // Files an item at once, without a flight. A second pointer is kept because AddItem empties
    // the one it is given when it succeeds.
    ItemPtr Add(const std::string& name)
    {
        ItemPtr item = MakeItem(name);
        ItemPtr keep = item;
        EXPECT_TRUE(bar->AddItem(item));
        EXPECT_FALSE(item) << "the caller's pointer is reset";
        return keep;
    }
    // The stack an item flies to.
    int PutTarget(const ItemPtr& item)
    {
        // PutItem gets a copy, so the caller's pointer stays usable for later checks. The newest
        // flight is the last in the list, which is why back() is the one just started.
        ItemPtr given = item;
        EXPECT_TRUE(bar->PutItem(given));
        return bar->GetFloating().back().mSlot;
    }
    // Runs frames until nothing flies; the frames it took.
    int Land()
    {
        // The cap ends the loop for a flight that never arrives. Land itself reports no failure
        // then, so callers have to check the stacks afterwards.
        int frames = 0;
        while (!bar->GetFloating().empty() && frames < 1000) {
            bar->UpdateFloating(kFrame);
            ++frames;
        }
        return frames;
    }
    // The count texts drawn, with the place of their boxes.
    std::vector<std::string> Counts()
    {
        Tesmi::GuiGraphics g;
        Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(&g);
        // Starting from an empty list means that only commands added by the following Draw are
        // read.
        gui->ClearCommands();
        bar->Draw(&g, nullptr);
        std::vector<std::string> counts;
        const auto& commands = gui->GetCommands();
        for (size_t i = 0; i < commands.size(); ++i) {
            const auto& c = commands[i];
            if (c.mKind != Tesmi::GuiCommand::kString)
                continue;
            EXPECT_EQ(c.mState.mColor, Tesmi::Color(200, 0, 0, 255));
            EXPECT_EQ(c.mCountOrJustify, -1);
            // Each text is expected directly after the box behind it. Were a text the first
            // command, i - 1 would wrap round to a huge index, and at() throws there where []
            // would read out of bounds.
            const auto& box = commands.at(i - 1);
            EXPECT_EQ(box.mKind, Tesmi::GuiCommand::kFill);
            EXPECT_EQ(box.mX2, 16);
            EXPECT_EQ(box.mY2, 20);
            // The matrix holds the centre of the box, so half its size of 16 by 20 is taken off to
            // get the corner. In cell 1 the centre is at x 71, the box starts at 63 and the text
            // at 65.
            EXPECT_FLOAT_EQ(box.mMatrix.m[2][0] - 8, c.mX - 2) << "box at x + 3, text at x + 5";
            EXPECT_FLOAT_EQ(box.mMatrix.m[2][1] - 10, 625);
            EXPECT_FLOAT_EQ(c.mY, 643);
            // A text at x 65 gives (65 - 5) / 60 = 1, so a count of 3 there becomes "1:3".
            counts.push_back(std::to_string(int(c.mX - 5) / 60) + ":" + GameTest::Narrow(c.mText));
        }
        gui->ClearCommands();  // they borrow pictures of this test's items
        return counts;
    }

    boost::shared_ptr<Inventory> bar = Inventory::Create();
};

// The first item of a stack is its active one, and the others wait inactive behind it. Taking the
// first must therefore activate the next and put it at the cell's centre, or the stack would seem
// to vanish.
TEST_F(InventoryTest, ItemsOfOneNameStackWithACount)
{
    const ItemPtr first = Add("coin");
    const ItemPtr second = Add("coin");
    const ItemPtr third = Add("coin");
    const ItemPtr single = Add("key");
    EXPECT_EQ(bar->GetGroup(0).mItems, (std::vector<ItemPtr>{first, second, third}));
    EXPECT_EQ(bar->GetGroup(0).mName, "coin");
    EXPECT_TRUE(first->mActive);
    EXPECT_FALSE(second->mActive);
    EXPECT_FALSE(third->mActive);
    EXPECT_EQ(first->GetState(), Item::kInInventory);
    EXPECT_EQ(first->GetHolder(), bar);
    EXPECT_TRUE(first->GetTranslationAbsolute().ApproxEquals({30, 624}, 0.01f));
    EXPECT_TRUE(single->GetTranslationAbsolute().ApproxEquals({90, 624}, 0.01f));
    EXPECT_EQ(first->GetButton()->mUpImage, &icon) << "the icon is the hit picture in the bar";
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0:3"})) << "no count for a single item";

    EXPECT_EQ(bar->TakeItem(first->GetIndex()), first);
    EXPECT_EQ(first->GetState(), Item::kOnCursor);
    // The link to the bar has to go when the item moves to the cursor, since an item in the
    // inventory state is refused by AddItem and PutItem.
    EXPECT_FALSE(first->GetHolder());
    EXPECT_TRUE(second->mActive);
    EXPECT_TRUE(second->GetTranslationAbsolute().ApproxEquals({30, 624}, 0.01f));
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0:2"}));

    // The last item out frees its stack's name.
    EXPECT_TRUE(bar->RemoveItem(single->GetIndex()));
    EXPECT_EQ(bar->GetGroup(1).mName, "");
    EXPECT_FALSE(single->GetHolder());
    EXPECT_EQ(single->GetState(), Item::kInInventory) << "removing leaves the state alone";
    // The item is in no stack any more, so a second removal finds nothing and returns false.
    EXPECT_FALSE(bar->RemoveItem(single->GetIndex()));
}

// Twelve names, item0 to item11, fill stacks 0 to 11. With no free stack left, the next new name
// joins stack 11, behind the item already there.
TEST_F(InventoryTest, AThirteenthNameGoesBelowTheLastStack)
{
    std::vector<ItemPtr> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(Add("item" + std::to_string(i)));
    const ItemPtr extra = Add("extra");
    EXPECT_EQ(bar->GetGroup(11).mItems, (std::vector<ItemPtr>{items[11], extra}));
    EXPECT_EQ(bar->GetGroup(11).mName, "extra") << "the stack is named after the newest item";
    EXPECT_FALSE(extra->mActive);
    // Renaming the last stack leaves the others alone, so a known name is still found in its own
    // stack.
    EXPECT_EQ(bar->FindSlotForItem(*MakeItem("item3")), 3);
}

TEST_F(InventoryTest, ADropChoosesTheCellUnderItOnlyWhenItIsFreeOrItsOwn)
{
    Add("coin");  // stack 0
    struct Case {
        const char* what;
        std::string name;
        float x, y;
        int stack;
    };
    // A cell is 60 wide, and the drop band runs from y 600 up to but not including 648. A key at x
    // 310 is over cell 310 / 60 = 5 and gets it, although stack 1 is also free. A coin at x 100 is
    // over free cell 1 and starts a stack there, although stack 0 holds coins. Where the cell
    // can't be used, the key goes to the leftmost free stack, 1.
    const Case cases[] = {
        {"empty cell right of a free one", "key", 5 * 60 + 10, 610, 5},
        {"own stack", "coin", 10, 640, 0},
        {"foreign stack", "key", 10, 610, 1},
        {"foreign stack, own name stacked", "coin", 100, 600, 1},
        {"at the band's lower edge", "key", 5 * 60 + 10, 648, 1},
        {"left of the bar", "key", -1, 610, 1},
        {"right of the bar", "key", 720, 610, 1},
        {"above the bar", "key", 5 * 60 + 10, 599, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemPtr item = ItemAt(c.name, c.x, c.y);
        // The names are copied before the drop, because PutItem names the chosen stack at once. If
        // they were not restored, the key of the first case would leave stack 5 named "key", and
        // later keys would be drawn there instead of to stack 1.
        const std::vector<std::string> names = [&] {
            std::vector<std::string> n;
            for (int i = 0; i < Inventory::kStackCount; ++i)
                n.push_back(bar->GetGroup(i).mName);
            return n;
        }();
        EXPECT_EQ(PutTarget(item), c.stack);
        EXPECT_EQ(bar->GetGroup(c.stack).mName, c.name) << "reserved before the item arrives";
        EXPECT_FALSE(item->mVisible) << "hidden while it flies";
        EXPECT_EQ(item->GetState(), Item::kInInventory);
        EXPECT_EQ(item->GetHolder(), bar);
        // Undo the flight for the next case.
        item->mHolder.reset();
        bar->mFloating.pop_back();
        for (int i = 0; i < Inventory::kStackCount; ++i)
            bar->mGroups[size_t(i)].mName = names[size_t(i)];
    }
}

TEST_F(InventoryTest, ContainsPointIncludesEveryEdgeOfTheBar)
{
    // The fractions are dropped from the corner: 10.7 and 600.9 act as 10 and 600. The area is 720
    // by 64, so it ends at 730 and 664, and both of these edges still count as inside. It reaches
    // lower than the band in which a drop chooses its cell.
    bar->SetTransform(Tesmi::TesmiTransform2D::MakeTranslation(10.7f, 600.9f));
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{10, 600, true},    {730, 664, true},    {9.9f, 630, false}, {730.1f, 630, false},
                          {300, 599.9f, false}, {300, 664.1f, false}, {300, 660, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(bar->ContainsPoint(zoom->WindowToGame(TesmiVector2(c.x, c.y))), c.inside);
    }
    // A corner far outside the int range is no fault.
    bar->mPosition = TesmiVector2(3e10f, -3e10f);
    // Converting a float of 3e10 to int is undefined in C++, as it exceeds the largest 32-bit
    // value of 2147483647, so such a corner must not reach a plain cast.
    EXPECT_FALSE(bar->ContainsPoint(TesmiVector2(0, 0)));
}

TEST_F(InventoryTest, RefusalsLeaveTheItemWithTheCaller)
{
    const ItemPtr filed = Add("coin");
    struct Case {
        const char* what;
        bool active, disabled;
        bool inInventory;
    };
    // The third case sets only the item's state and gives it no holder, so the state alone is
    // enough for a refusal.
    const Case cases[] = {{"hidden bar", false, false, false},
                          {"disabled bar", true, true, false},
                          {"already in an inventory", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->mSetActive(c.active);
        bar->SetDisabledFlag(c.disabled);
        ItemPtr item = MakeItem("key");
        if (c.inInventory)
            item->SetState(Item::kInInventory);
        const ItemPtr keep = item;
        EXPECT_FALSE(bar->AddItem(item));
        EXPECT_FALSE(bar->PutItem(item));
        EXPECT_EQ(item, keep);
        EXPECT_FALSE(keep->GetHolder());
        // In the third case the bar is shown and enabled, so taking the filed coin would succeed
        // and is not tried.
        if (!c.inInventory) {
            EXPECT_FALSE(bar->TakeItem(filed->GetIndex()));
        }
    }
    ItemPtr none;
    // The bar is made usable again so that the refusals below come from the null pointer and the
    // index -1, not from the bar.
    bar->mSetActive(true);
    bar->SetDisabledFlag(false);
    EXPECT_FALSE(bar->AddItem(none));
    EXPECT_FALSE(bar->PutItem(none));
    EXPECT_FALSE(bar->TakeItem(-1));
}

// Hiding reaches the stacked items and the flying one alike. Disabling is weaker: it blocks
// TakeItem, but drawing, active items and flights carry on.
TEST_F(InventoryTest, AHiddenBarDeactivatesEveryItemAndADisabledOneStillDraws)
{
    const ItemPtr first = Add("coin");
    const ItemPtr second = Add("coin");
    ItemPtr flying = ItemAt("key", 300, 100);
    const ItemPtr flyingKeep = flying;
    bar->PutItem(flying);

    bar->mSetActive(false);
    EXPECT_FALSE(first->mActive);
    EXPECT_FALSE(flyingKeep->mActive);
    Tesmi::GuiGraphics g;
    // Emptied first, so that an empty list afterwards proves that the hidden bar drew nothing.
    Tesmi::GetGuiGraphics(&g)->ClearCommands();
    bar->Draw(&g, nullptr);
    EXPECT_TRUE(Tesmi::GetGuiGraphics(&g)->GetCommands().empty());

    bar->mSetActive(true);
    EXPECT_TRUE(first->mActive);
    EXPECT_TRUE(second->mActive) << "the lower items of a stack are activated as well";
    EXPECT_TRUE(flyingKeep->mActive);
    // Showing the bar also activated the lower coin, so it is switched off by hand to get back to
    // one active item per stack.
    second->mSetActive(false);

    bar->SetDisabledFlag(true);
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0:2"}));
    EXPECT_TRUE(first->mActive);
    EXPECT_FALSE(bar->TakeItem(first->GetIndex()));
    bar->UpdateFloating(kFrame);
    EXPECT_EQ(bar->GetFloating().size(), 1u);
    EXPECT_FALSE(flyingKeep->GetTranslationAbsolute().ApproxEquals({300, 100}, 0.01f)) << "flights go on";
    bar->mDisabled = false;
    EXPECT_EQ(bar->TakeItem(first->GetIndex()), first);
}

// Clear lets go of filed and flying items alike. Unlike RemoveItem, which frees the name with the
// last item, it leaves the names, so a later item of the same name returns to its old cell.
TEST_F(InventoryTest, ClearDropsTheItemsAndKeepsTheStackNames)
{
    Add("coin");
    const ItemPtr key = Add("key");
    ItemPtr flying = ItemAt("stone", 300, 100);
    const ItemPtr stone = flying;
    bar->PutItem(flying);
    bar->Clear();
    EXPECT_FALSE(key->GetHolder());
    EXPECT_FALSE(stone->GetHolder());
    EXPECT_TRUE(bar->GetFloating().empty());
    EXPECT_TRUE(bar->GetGroup(1).mItems.empty());
    EXPECT_EQ(bar->GetGroup(1).mName, "key");
    EXPECT_EQ(bar->FindSlotForItem(*MakeItem("key")), 1) << "not the leftmost free stack";
    EXPECT_TRUE(bar->mActive);
}

TEST_F(InventoryTest, FlightsMoveAtAThousandPixelsASecondAndBrakeNearTheCell)
{
    struct Case {
        float startY;      // cell 0's centre is at y 624
        float firstStep;   // pixels moved in the first frame
        int framesToLand;  // frames until filed
    };
    // At 424 the centre is 200 pixels away and the step is the full 16.67. At 574 it is 50 away,
    // and the step shrinks to 50 / 100 of that, about 8.33. A framesToLand of -1 selects the check
    // of the first step; in the last two cases firstStep is not read.
    const Case cases[] = {{424, 1000.0f / 60, -1}, {574, 50 * 1000.0f / 60 * 0.01f, -1}, {623, 0, 2}, {623.5f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        ItemPtr item = ItemAt("coin", 30, c.startY);
        const ItemPtr keep = item;
        bar->PutItem(item);
        EXPECT_TRUE(keep->mCurrentRenderable->GetFiltering()) << "smoothed while it flies";
        if (c.framesToLand < 0) {
            bar->UpdateFloating(kFrame);
            EXPECT_NEAR(keep->GetTranslationAbsolute().y - c.startY, c.firstStep, 0.01f);
            EXPECT_FALSE(bar->HasItem(keep->GetIndex())) << "a flying item is not in a stack";
            EXPECT_FALSE(bar->TakeItem(keep->GetIndex()));
        } else {
            // One pixel away, a step of exactly one pixel does not land it.
            for (int frame = 1; frame < c.framesToLand; ++frame) {
                bar->UpdateFloating(kFrame);
                EXPECT_EQ(bar->GetFloating().size(), 1u);
            }
            bar->UpdateFloating(kFrame);
            EXPECT_TRUE(bar->GetFloating().empty());
        }
        Land();
        EXPECT_TRUE(bar->HasItem(keep->GetIndex()));
        EXPECT_FALSE(keep->mCurrentRenderable->GetFiltering()) << "sharp in its cell";
        EXPECT_TRUE(keep->mVisible);
        EXPECT_FALSE(keep->mHeld);
        EXPECT_TRUE(keep->GetTranslationAbsolute().ApproxEquals({30, 624}, 0.01f));
        // The name "coin" stays on stack 0, so the next case flies to the same cell, which is
        // empty again.
        bar->Clear();
    }
}

// Every ordered comparison with NaN is false, so a flight that waits for its distance to become
// small would never end. It must land on the first update and take the cell's exact centre,
// leaving no NaN in the position.
TEST_F(InventoryTest, AFlightFromAPlaceThatIsNotANumberLandsAtOnce)
{
    const float nan = std::nanf("");
    ItemPtr item = MakeItem("coin");
    item->SetItemPosition(nan, nan);
    const ItemPtr keep = item;
    EXPECT_TRUE(bar->PutItem(item));
    EXPECT_EQ(bar->GetFloating().back().mSlot, 0);
    bar->UpdateFloating(kFrame);
    EXPECT_TRUE(bar->HasItem(keep->GetIndex()));
    EXPECT_TRUE(keep->GetTranslationAbsolute().ApproxEquals({30, 624}, 0.01f));
}

// Both coins start more than 100 pixels from the cell (524 and 124), so neither brakes in the
// first frame and each moves the full 16.67.
TEST_F(InventoryTest, FlightsRunTogetherAndFileInTheOrderTheyArrive)
{
    ItemPtr far = ItemAt("coin", 30, 100);
    ItemPtr near = ItemAt("coin", 30, 500);
    ItemPtr other = ItemAt("key", 400, 300);
    const ItemPtr farKeep = far, nearKeep = near, otherKeep = other;
    bar->PutItem(far);
    bar->PutItem(near);
    bar->PutItem(other);
    bar->UpdateFloating(kFrame);
    for (const ItemPtr& item : {farKeep, nearKeep, otherKeep})
        EXPECT_EQ(item->GetHolder(), bar);
    EXPECT_NEAR(farKeep->GetTranslationAbsolute().y, 100 + 1000.0f / 60, 0.01f) << "all fly in the same frame";
    EXPECT_NEAR(nearKeep->GetTranslationAbsolute().y, 500 + 1000.0f / 60, 0.01f);
    Land();
    // The nearer coin lands first and becomes the active item, although it was put second. Stack
    // order follows arrival, not the order of the PutItem calls.
    EXPECT_EQ(bar->GetGroup(0).mItems, (std::vector<ItemPtr>{nearKeep, farKeep}));
    EXPECT_FALSE(farKeep->mActive);
    EXPECT_EQ(bar->GetGroup(1).mItems, (std::vector<ItemPtr>{otherKeep}));
    EXPECT_TRUE(otherKeep->GetTranslationAbsolute().ApproxEquals({90, 624}, 0.01f));
}

TEST_F(InventoryTest, HoveringAShownItemOfAShownBarPlaysTheOverSound)
{
    const ItemPtr item = Add("coin");
    item->OnMouseEnter();
    item->OnMouseLeave();
    bar->mSetActive(false);
    // Hiding the bar has just deactivated the item, so it is activated again to leave the bar as
    // the only reason for silence. The log must hold one sound, from the first hover.
    item->mActive = true;  // the sound depends on the bar, not the item
    item->OnMouseEnter();
    item->OnMouseLeave();
    EXPECT_EQ(app->sounds, (Log{"app SND_COMMON_GUI_OVER"}));
}

}  // namespace
