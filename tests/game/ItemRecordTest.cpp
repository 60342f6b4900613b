/*
 * Checks that items and inventory bars survive being written to the project's archive and read
 * back. A test builds an object, turns it into a byte string with Write, lets the original go out
 * of scope, and examines what Read makes of the bytes. Pictures are therefore loaded from files
 * through the resource manager, and callbacks are bound to functions registered by name, because
 * both are stored as references. The constructor makes the screen the current game, and items that
 * are read attach themselves to it. Later tests feed in states, widths and slot numbers outside
 * the usual range, and callbacks bound to objects in the same archive.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "game/ItemFixture.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "game/ItemSlot.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TImageExRenderable.h"

namespace {

using Tesmi::Inventory;
using Tesmi::Item;
using Tesmi::ItemSlot;
using Tesmi::TesmiVector2;
using ItemPtr = boost::shared_ptr<Item>;

// A global counter, because the animation callback has to be a plain registered function to be
// stored and so cannot capture the test's own variables.
int gAnimationCalls = 0;
void RecordAnimation(boost::shared_ptr<Tesmi::TTransform>, Tesmi::TCommandManager*)
{
    ++gAnimationCalls;
}
// The registration gives the function the name under which a bound callback is written and found
// again. It is a static object, so it is in place before a test runs.
const nsFunctionInfo::cFunctionInfo<decltype(&RecordAnimation)> sRecordAnimation("ItemRecordTest::RecordAnimation",
                                                                                 &RecordAnimation);

// Items whose pictures come from the resource manager (so that their
// references can be stored), written with the project's archive and read
// back while the screen is the current game.
class ItemRecordTest : public ItemSupport::ItemTestBase {
protected:
    ItemRecordTest()
    {
        // The first three sizes match the fixture's in-memory pictures: 40 x 30 for the scene, 20
        // x 10 for the icon and 8 x 6 for the slot. Size checks after a read can therefore tell
        // which picture the item chose.
        TestSupport::WriteFile(dir.File("lay.tga"), TestSupport::SolidTga(40, 30));
        TestSupport::WriteFile(dir.File("icon.tga"), TestSupport::SolidTga(20, 10));
        TestSupport::WriteFile(dir.File("tex.tga"), TestSupport::SolidTga(8, 6));
        TestSupport::WriteFile(dir.File("glow.tga"), TestSupport::SolidTga(2, 2));
        layImage = Tesmi::FindResourceImage(dir.File("lay.tga"));
        iconImage = Tesmi::FindResourceImage(dir.File("icon.tga"));
        texImage = Tesmi::FindResourceImage(dir.File("tex.tga"));
        glowImage = Tesmi::FindResourceImage(dir.File("glow.tga"));
        // Needed before a read: the item takes its mGame from the current game, and the first test
        // expects this screen there.
        Tesmi::GamesBase::SetCurrentGame(screen.get());
    }

    // Differs from MakeItem in using the resource pictures and in setting no state, so a test
    // chooses the first state itself.
    ItemPtr LoadedItem(const std::string& name)
    {
        auto item = Item::Create(name.c_str(), "_root", nullptr, layImage, iconImage, texImage, "SND_PICK", "SND_DROP");
        item->mGame = screen.get();
        item->CreateButton(false);
        return item;
    }

    // Works on smart pointers in these tests, so the archive stores the object behind the pointer
    // and not just its fields in place. The read must use the same pointer type.
    template <class T>
    std::string Write(const T& object)
    {
        std::stringstream bytes;
        Tesmi::SaveOArchive out(bytes);
        out << object;
        return bytes.str();
    }
    template <class T>
    T Read(const std::string& bytes)
    {
        std::stringstream in(bytes);
        Tesmi::SaveIArchive archive(in);
        // Starts as an empty pointer, and the archive creates the object it points to. A test that
        // gets null back has read nothing.
        T object;
        archive >> object;
        return object;
    }

    TestSupport::TempDir dir;
    Tesmi::Image* layImage = nullptr;
    Tesmi::Image* iconImage = nullptr;
    Tesmi::Image* texImage = nullptr;
    Tesmi::Image* glowImage = nullptr;
};

TEST_F(ItemRecordTest, AnItemReadsBackEqualWithoutMoving)
{
    ASSERT_TRUE(layImage && iconImage && texImage && glowImage);
    std::string bytes;
    int index = -1;
    {
        // The item lives only inside this block. Whatever is read later is a new object that has
        // to bring its index, name and links out of the bytes.
        ItemPtr item = LoadedItem("key");
        item->SetType("metal");
        item->SetContext("A key");
        item->SetItemPosition(300, 200);
        // The position was set in game coordinates, and entering the inventory turns it into a
        // window point. The record holds that window point, so a read that applied the state with
        // conversion would map it a second time.
        item->SetState(Item::kInInventory);
        item->mPickable = false;
        item->SetStateGlimmerImage(1, glowImage);
        item->GatherSound = "SND_GATHER";
        item->mScale = 0.5f;
        item->mScale2 = 0.35f;
        item->mColor = Tesmi::Color(1, 2, 3, 4);
        item->SetUseAnimation(nsFunctionInfo::Bind(&RecordAnimation, nsFunctionInfo::_1, nsFunctionInfo::_2));
        index = item->GetIndex();
        bytes = Write(item);
    }
    const ItemPtr read = Read<ItemPtr>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetIndex(), index);
    EXPECT_EQ(read->GetName(), "key");
    EXPECT_EQ(read->GetType(), "metal");
    EXPECT_EQ(read->GetState(), Item::kInInventory);
    EXPECT_TRUE(read->GetTranslationAbsolute().ApproxEquals(Window(300, 200), 0.01f)) << "read without a second mapping";
    ASSERT_TRUE(read->GetButton());
    EXPECT_TRUE(read->GetButton()->mGuiLayer);
    EXPECT_EQ(read->mCurrentRenderable, read->mIconRenderable) << "one picture object, not a copy";
    EXPECT_EQ(read->mIconRenderable->GetImage(), iconImage);
    EXPECT_EQ(read->mSlotRenderable->GetImage(), texImage);
    EXPECT_EQ(read->mSceneRenderable->GetImage(), layImage);
    // The size comes from the 20 x 10 icon that belongs to the inventory state, not from the 40 x
    // 30 scene picture.
    EXPECT_EQ(read->mWidth, 20);
    EXPECT_EQ(read->mHeight, 10);
    EXPECT_FALSE(read->mPickable);
    EXPECT_EQ(read->GetStateGlimmerImage(1), glowImage);
    EXPECT_EQ(read->GetGlimmerImage(), glowImage);
    EXPECT_EQ(read->PickSound, "SND_PICK");
    EXPECT_EQ(read->DropSound, "SND_DROP");
    EXPECT_EQ(read->GatherSound, "SND_GATHER");
    EXPECT_FLOAT_EQ(read->mScale, 0.5f);
    EXPECT_FLOAT_EQ(read->mScale2, 0.35f);
    EXPECT_EQ(read->mColor, Tesmi::Color(1, 2, 3, 4));
    EXPECT_EQ(read->mGame, screen.get());
    EXPECT_FALSE(read->GetHolder()) << "the container links it";
    // Reset first, so the count of 1 can come only from the callback that was read back.
    gAnimationCalls = 0;
    read->PlayUseAnimation();
    EXPECT_EQ(gAnimationCalls, 1);
    EXPECT_TRUE(sounds.empty()) << "reading plays no sound";
}

TEST_F(ItemRecordTest, AStoredStateOutsideTheKnownOnesHasNoPicture)
{
    // A fresh item goes straight to the odd state, so there is no earlier picture whose size could
    // remain. Negative and very large numbers must be kept as they are without being used to pick
    // a picture.
    for (int state : {5, 9, -3, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(state);
        std::string bytes;
        {
            ItemPtr item = LoadedItem("odd");
            item->SetState(state);
            bytes = Write(item);
        }
        const ItemPtr read = Read<ItemPtr>(bytes);
        EXPECT_EQ(read->GetState(), state);
        EXPECT_FALSE(read->mCurrentRenderable);
        EXPECT_EQ(read->mWidth, 1);
        EXPECT_EQ(read->GetGlimmerImage(), nullptr);
        Tesmi::GuiGraphics g;
        // Both ways of drawing are tried, because mDrawnByContainer normally decides between them,
        // and neither may use the missing picture.
        read->DrawInContainer(&g);
        read->Draw(&g, nullptr);
        EXPECT_TRUE(g.GetCommands().empty());
    }
}

TEST_F(ItemRecordTest, ABarReadsBackWithItsStacksFlightsAndLinks)
{
    std::string bytes;
    std::vector<int> stackIds;
    int flyingId = -1;
    {
        auto bar = Inventory::Create();
        bar->SetTransform(Tesmi::TesmiTransform2D::MakeTranslation(0, 600));
        for (const char* name : {"coin", "coin", "key"}) {
            ItemPtr item = LoadedItem(name);
            // The two coins share group 0 and the key takes group 1, so stackIds holds the indices
            // in the order in which the groups are checked below.
            stackIds.push_back(item->GetIndex());
            bar->AddItem(item);
        }
        ItemPtr flying = LoadedItem("stone");
        flyingId = flying->GetIndex();
        flying->SetItemPosition(300, 300);
        bar->PutItem(flying);
        // One frame is run so that the stone is written in mid-flight, after leaving its start and
        // before reaching its slot.
        bar->UpdateFloating(1.0f / 60);
        bar->mDisabled = true;
        bytes = Write(bar);
        bar->mDisabled = false;
    }
    const auto bar = Read<boost::shared_ptr<Inventory>>(bytes);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetSelf(), bar);
    EXPECT_TRUE(bar->mDisabled);
    EXPECT_TRUE(bar->mActive);
    EXPECT_FLOAT_EQ(bar->mSlotWidth, 60);
    EXPECT_TRUE(bar->mPosition.ApproxEquals({0, 600}, 0.01f));
    // Twelve slots of 60 make 720.
    EXPECT_EQ(bar->mWidth, 720);
    EXPECT_EQ(bar->mHeight, 64);
    const auto& coins = bar->GetGroup(0);
    ASSERT_EQ(coins.mItems.size(), 2u);
    EXPECT_EQ(coins.mName, "coin");
    EXPECT_EQ(coins.mItems[0]->GetIndex(), stackIds[0]);
    EXPECT_EQ(coins.mItems[1]->GetIndex(), stackIds[1]);
    // Within a stack the first item is the active one, and the second must still be inactive after
    // the read.
    EXPECT_FALSE(coins.mItems[1]->mActive);
    EXPECT_EQ(bar->GetGroup(1).mItems.at(0)->GetIndex(), stackIds[2]);
    EXPECT_EQ(bar->GetGroup(2).mName, "stone") << "reserved for the item in flight";
    for (int s = 0; s < 2; ++s) {
        for (const ItemPtr& item : bar->GetGroup(s).mItems)
            EXPECT_EQ(item->GetHolder(), bar);
    }
    ASSERT_EQ(bar->GetFloating().size(), 1u);
    const ItemPtr flying = bar->GetFloating()[0].mItem;
    EXPECT_EQ(flying->GetIndex(), flyingId);
    EXPECT_EQ(flying->GetHolder(), bar);
    EXPECT_EQ(bar->GetFloating()[0].mSlot, 2);

    bar->mDisabled = false;
    // The limit of 200 frames is a little over three seconds of flight. A flight that never ends
    // then fails the checks below instead of hanging the test.
    for (int frame = 0; frame < 200 && !bar->GetFloating().empty(); ++frame)
        bar->UpdateFloating(1.0f / 60);
    EXPECT_TRUE(bar->HasItem(flyingId)) << "the flight resumes";
    // Slot 2 starts at 2 x 60 = 120 and its middle is 30 further, which gives 150. The height is
    // the bar's 600 plus 24.
    EXPECT_TRUE(flying->GetTranslationAbsolute().ApproxEquals({150, 624}, 0.01f));
}

TEST_F(ItemRecordTest, OutOfRangeBarValuesReadAsSafeOnes)
{
    // NaN compares false with every number, so a plain test for a width of zero or less would let
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float width;
        int slot;
        float readWidth;
        int readSlot;
    };
    // A width that is zero, negative or NaN reads as 60, and slots 12 and -1 both read as the last
    // slot, 11. The final row, 45 and 11, shows that valid values at the edge are left alone.
    const Case cases[] = {{0, 12, 60, 11}, {-5, -1, 60, 11}, {nan, 3, 60, 3}, {45, 11, 45, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::string bytes;
        {
            auto bar = Inventory::Create();
            ItemPtr item = LoadedItem("stone");
            bar->PutItem(item);
            bar->mSlotWidth = c.width;
            bar->mFloating[0].mSlot = c.slot;
            bytes = Write(bar);
            // The odd values are needed only in the bytes, so the live bar gets ordinary ones back
            // before it is destroyed.
            bar->mSlotWidth = 60;
            bar->mFloating[0].mSlot = 0;
        }
        const auto bar = Read<boost::shared_ptr<Inventory>>(bytes);
        EXPECT_FLOAT_EQ(bar->mSlotWidth, c.readWidth);
        ASSERT_EQ(bar->GetFloating().size(), 1u);
        EXPECT_EQ(bar->GetFloating()[0].mSlot, c.readSlot);
        for (int frame = 0; frame < 1000 && !bar->GetFloating().empty(); ++frame)
            bar->UpdateFloating(1.0f / 60);
        EXPECT_EQ(bar->GetGroup(c.readSlot).mItems.size(), 1u);
    }
}

TEST_F(ItemRecordTest, KeysAndCallbacksAreRegisteredAndBoundCallbacksSurviveAnArchive)
{
    // The archive finds a class behind a base pointer by its exported key, so a missing key would
    // break reading of items, containers and conditions.
    for (const char* key :
         {"Item", "Inventory", "ItemSlot", "ItemNameCondition", "ItemTypeCondition", "ItemStringCondition"})
        EXPECT_TRUE(boost::serialization::extended_type_info::find(key)) << key;
    for (const char* name : {"Inventory::mSetActive", "ItemSlot::mLockSlot"})
        EXPECT_TRUE(nsFunctionInfo::FindFunctionInfoByName(name)) << name;

    // A hidden bar and a locked slot, as a chapter's timed commands bind them.
    std::stringstream bytes;
    {
        auto bar = Inventory::Create();
        auto slot = ItemSlot::Create("socket", "_root", boost::weak_ptr<Tesmi::Scene>());
        const boost::function<void()> hide = nsFunctionInfo::Bind(&Inventory::mSetActive, bar, false);
        // One callback binds a shared pointer and the other a raw one, so both kinds of stored
        // pointer are covered.
        const boost::function<void()> lock = nsFunctionInfo::Bind(&ItemSlot::mLockSlot, slot.get(), true);
        Tesmi::SaveOArchive out(bytes);
        out << bar << slot;
        Tesmi::SaveCallback(out, hide);
        Tesmi::SaveCallback(out, lock);
    }
    // Declared ahead of the archive and alive to the end of the test, so it spans the loading of
    // the objects and of the callbacks that point to them.
    Tesmi::StoredPointerScope fixups;
    Tesmi::SaveIArchive in(bytes);
    boost::shared_ptr<Inventory> bar;
    boost::shared_ptr<ItemSlot> slot;
    boost::function<void()> hide, lock;
    in >> bar >> slot;
    Tesmi::LoadCallback(in, hide);
    Tesmi::LoadCallback(in, lock);
    ASSERT_TRUE(bar && slot && hide && lock);
    // The original bar and slot are gone by now, so the changes below show that the callbacks were
    // tied to the objects just read.
    hide();
    lock();
    EXPECT_FALSE(bar->mActive);
    EXPECT_TRUE(slot->mLocked);
}

}  // namespace
