/*
 * Exercises a slot that holds one item: what it accepts, what it counts as correct, whom it tells,
 * and what it leaves in the caller's pointer. The fixture's slots report to two registered
 * handlers that append to a shared log, so a test can compare the exact order of calls. Items
 * start on the cursor and are offered by reference; a successful put empties the pointer, or fills
 * it with the old item in a swap, which is why tests keep a second pointer. Further tests cover
 * locking, snapping, handlers that destroy or replace what is calling them, and the stored form,
 * including damaged bytes.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "animation/flarnParticleManager.h"
#include "game/ItemConditions.h"
#include "game/ItemFixture.h"
#include "game/ItemSlot.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveArchive.h"

namespace {

using GameTest::Log;
using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;
using Tesmi::Item;
using Tesmi::ItemSlot;
using Tesmi::TesmiVector2;
using ItemPtr = boost::shared_ptr<Item>;

// Global because the handlers are plain functions that must be storable by name. The fixture's
// constructor empties it, since it outlives a single test.
Log gHandlerLog;
void NoteNotify(ItemSlot&, ItemPtr& item, bool put)
{
    gHandlerLog.push_back("notify " + item->GetName() + (put ? " in" : " out"));
}
void NoteChanged(ItemSlot&, ItemPtr& item, bool put)
{
    gHandlerLog.push_back("changed " + item->GetName() + (put ? " in" : " out"));
}
// Accepts even a null item, and the read-back test relies on this when it calls the stored test
// with an empty pointer.
bool AcceptAll(const ItemPtr&)
{
    return true;
}
// Handlers bound to these functions are stored under the names given here, so the names must
// differ from one another.
const nsFunctionInfo::cFunctionInfo<decltype(&NoteNotify)> sNoteNotify("ItemSlotTest::NoteNotify", &NoteNotify);
const nsFunctionInfo::cFunctionInfo<decltype(&NoteChanged)> sNoteChanged("ItemSlotTest::NoteChanged", &NoteChanged);
const nsFunctionInfo::cFunctionInfo<decltype(&AcceptAll)> sAcceptAll("ItemSlotTest::AcceptAll", &AcceptAll);

// A 30 x 30 slot at (500, 300) whose handlers write into the log, and a
// particle resource for the effect of a correct item.
class ItemSlotTest : public ItemSupport::ItemTestBase {
protected:
    ItemSlotTest()
    {
        // The default effect must be listed before a correct item is put in, or the slot would
        // have no particle resource to start.
        ListParticles({ItemSlot::kDefaultEffect});
        slot = MakeSlot("socket");
        gHandlerLog.clear();
    }

    boost::shared_ptr<ItemSlot> MakeSlot(const std::string& name)
    {
        // The slot gets an empty scene pointer and is tied to the screen through mGame instead,
        // where its effects are counted.
        auto made = ItemSlot::Create(name, "_root", boost::weak_ptr<Tesmi::Scene>());
        made->mGame = screen.get();
        made->SetPosition(500, 300);
        made->SetSize(30, 30, false);
        // Bound through nsFunctionInfo rather than as a lambda, so that a slot made here can be
        // written to an archive with its handlers.
        made->SetNotifyCallback(nsFunctionInfo::Bind(&NoteNotify, nsFunctionInfo::_1, nsFunctionInfo::_2,
                                                     nsFunctionInfo::_3));
        made->SetChangedCallback(nsFunctionInfo::Bind(&NoteChanged, nsFunctionInfo::_1, nsFunctionInfo::_2,
                                                      nsFunctionInfo::_3));
        return made;
    }
    // An item of that name and type on the cursor.
    ItemPtr Held(const std::string& name, const std::string& type = "gem")
    {
        ItemPtr item = MakeItem(name);
        item->SetType(type);
        // Going onto the cursor plays the pick sound, so a test that compares sounds has to clear
        // the log after calling this.
        item->SetState(Item::kOnCursor);
        return item;
    }
    int Effects() const { return screen->GetParticleManager()->GetCount(); }

    boost::shared_ptr<ItemSlot> slot;
};

TEST_F(ItemSlotTest, TheConditionsDecideWhatGoesInAndWhatCounts)
{
    // The return value, the item's fate and mCorrect are separate columns because they can
    // disagree: an item may go in while the use is still reported as refused.
    struct Case {
        const char* what;
        std::string name, type;
        bool correctCondition, noSuccess, notify, showEffect;
        Tesmi::eUseResult result;
        bool goesIn, correct;
        Log log;
        int effects;
    };
    // The accept condition wants type "gem" and the correct condition, where present, wants the
    // name "Crystal". A Ruby of type "gem" passes the first and fails the second: it goes in, the
    // result is eUseRefused, and only the changed handler hears of it. A wooden Crystal fails the
    // first and stays on the cursor.
    const Case cases[] = {
        {"refused by the accept condition", "Crystal", "wood", true, false, true, true, eUseRefused, false, false, {}, 0},
        {"accepted, not correct", "Ruby", "gem", true, false, true, true, eUseRefused, true, false,
         {"changed Ruby in"}, 0},
        {"correct", "Crystal", "gem", true, false, true, true, eUseDone, true, true,
         {"notify Crystal in", "changed Crystal in"}, 1},
        {"no correct condition", "Ruby", "gem", false, false, true, true, eUseDone, true, true,
         {"notify Ruby in", "changed Ruby in"}, 1},
        {"correct, a handler asks for failure", "Crystal", "gem", true, true, true, true, eUseRefused, true, true,
         {"notify Crystal in", "changed Crystal in"}, 1},
        {"correct, no notify handler", "Crystal", "gem", true, false, false, true, eUseDone, true, true,
         {"changed Crystal in"}, 0},
        {"correct, no effect wanted", "Crystal", "gem", true, false, true, false, eUseDone, true, true,
         {"notify Crystal in", "changed Crystal in"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeSlot("socket");
        s->mAcceptCondition.reset(new Tesmi::ItemTypeCondition("gem"));
        // With no correct condition an accepted item counts as correct, as the second Ruby row
        // expects.
        if (c.correctCondition)
            s->mCorrectCondition.reset(new Tesmi::ItemNameCondition("Crystal"));
        // Without a notify handler the effect is left out too, even for a correct item that wants
        // one.
        if (!c.notify)
            s->SetNotifyCallback({});
        s->mShowEffect = c.showEffect;
        if (c.noSuccess)
            s->SetChangedCallback([](ItemSlot& slot, ItemPtr& item, bool put) {
                NoteChanged(slot, item, put);
                // Set while the put is still running, so the slot must look at the flag after its
                // handlers. The item stays in and mCorrect stays true; just the result turns into
                // eUseRefused.
                slot.mNoSuccess = true;
            });
        gHandlerLog.clear();
        // The screen's effects pile up from case to case, so the difference is compared and not
        // the total.
        const int effectsBefore = Effects();
        ItemPtr item = Held(c.name, c.type);
        // OnUseItem takes the pointer by reference and empties it when the item goes in. This copy
        // keeps the item reachable for the checks.
        const ItemPtr keep = item;
        EXPECT_EQ(s->OnUseItem(item), c.result);
        EXPECT_EQ(!item, c.goesIn) << "a refused item stays on the cursor";
        EXPECT_EQ(keep->GetState(), c.goesIn ? Item::kInSlot : Item::kOnCursor);
        EXPECT_EQ(s->GetItem() == keep, c.goesIn);
        EXPECT_EQ(keep->GetHolder() == s, c.goesIn);
        // mCorrect describes an item that was put in, so it has no meaning for a refused one.
        if (c.goesIn) {
            EXPECT_EQ(s->mCorrect, c.correct);
        }
        EXPECT_EQ(gHandlerLog, c.log);
        EXPECT_EQ(Effects() - effectsBefore, c.effects);
    }
}

TEST_F(ItemSlotTest, ASwapHandsTheOldItemBackAfterItsHandlers)
{
    ItemPtr first = Held("Crystal");
    const ItemPtr firstKeep = first;
    ASSERT_TRUE(slot->PutItem(first));
    ItemPtr second = Held("Ruby");
    const ItemPtr secondKeep = second;
    EXPECT_FALSE(slot->PutItem(second)) << "an occupied slot refuses without swapping";
    EXPECT_EQ(second, secondKeep);

    slot->mSwap = true;
    gHandlerLog.clear();
    // Drops the two pick sounds made when the items went onto the cursor.
    sounds.clear();
    EXPECT_TRUE(slot->PutItem(second));
    EXPECT_EQ(second, firstKeep) << "the caller now holds the old item";
    EXPECT_EQ(firstKeep->GetState(), Item::kOnCursor);
    EXPECT_FALSE(firstKeep->GetHolder());
    EXPECT_EQ(slot->GetItem(), secondKeep);
    // The old item's handlers finish before the new item's begin. The slot has no correct
    // condition, so both items count as correct and both reach the notify handler.
    EXPECT_EQ(gHandlerLog, (Log{"notify Crystal out", "changed Crystal out", "notify Ruby in", "changed Ruby in"}));
    // The new item leaves the cursor before the old one goes onto it, hence the drop sound first.
    // The other order would leave the system cursor showing at the end.
    EXPECT_EQ(sounds, (Log{"SND_DROP", "SND_PICK"}));
    EXPECT_FALSE(app->UsesSystemCursor()) << "the old item is held now";
}

TEST_F(ItemSlotTest, TakingOutTellsTheHandlersAndRemovingTellsNobody)
{
    slot->mCorrectCondition.reset(new Tesmi::ItemNameCondition("Crystal"));
    ItemPtr item = Held("Crystal");
    const ItemPtr keep = item;
    slot->PutItem(item);
    gHandlerLog.clear();
    // Asking for an index that is not in the slot yields null and leaves the item where it is.
    EXPECT_FALSE(slot->TakeItem(keep->GetIndex() + 1));
    EXPECT_EQ(slot->TakeItem(keep->GetIndex()), keep);
    EXPECT_EQ(keep->GetState(), Item::kOnCursor);
    EXPECT_FALSE(keep->GetHolder());
    EXPECT_EQ(gHandlerLog, (Log{"notify Crystal out", "changed Crystal out"}));
    EXPECT_TRUE(slot->mCorrect) << "kept until the next put";
    EXPECT_FALSE(slot->TakeItem()) << "empty";

    // An incorrect item leaves the notify handler out of the take.
    ItemPtr ruby = Held("Ruby");
    slot->PutItem(ruby);
    gHandlerLog.clear();
    slot->TakeItem();
    EXPECT_EQ(gHandlerLog, (Log{"changed Ruby out"}));

    item = keep;
    slot->PutItem(item);
    gHandlerLog.clear();
    EXPECT_TRUE(slot->HasItem(keep->GetIndex()));
    EXPECT_TRUE(slot->RemoveItem(keep->GetIndex()));
    EXPECT_FALSE(slot->HasItem(keep->GetIndex()));
    EXPECT_FALSE(slot->RemoveItem(keep->GetIndex()));
    EXPECT_TRUE(gHandlerLog.empty());
    EXPECT_TRUE(slot->mCorrect);
    // RemoveItem unlinks the holder and does nothing more: the state stays kInSlot, so the caller
    // has to give the item its next state. TakeItem, by contrast, puts it on the cursor.
    EXPECT_EQ(keep->GetState(), Item::kInSlot);
    EXPECT_FALSE(keep->GetHolder());
}

TEST_F(ItemSlotTest, LockedInactiveAndOwnedItemsAreRefused)
{
    ItemPtr inside = Held("Crystal");
    const ItemPtr insideKeep = inside;
    slot->PutItem(inside);

    slot->mLockSlot(true);
    ItemPtr item = Held("Ruby");
    EXPECT_EQ(slot->OnUseItem(item), eUseRefused);
    EXPECT_TRUE(item);
    EXPECT_FALSE(slot->TakeItem());
    EXPECT_FALSE(slot->TakeItem(insideKeep->GetIndex()));
    slot->mLockSlot(false);

    slot->mSetActive(false);
    // Swapping is allowed here so that being occupied is no reason to refuse; what remains is that
    // the slot is inactive. The flag stays on for the Opal below, where the other holder is the
    // reason.
    slot->mSwap = true;
    EXPECT_EQ(slot->OnUseItem(item), eUseRefused);
    EXPECT_TRUE(item);
    EXPECT_FALSE(slot->TakeItem());
    slot->mSetActive(true);

    // An item that still belongs to a container stays there.
    auto bar = Tesmi::Inventory::Create();
    ItemPtr filed = MakeItem("Opal");
    const ItemPtr filedKeep = filed;
    bar->AddItem(filed);
    ItemPtr offered = filedKeep;
    EXPECT_FALSE(slot->PutItem(offered));
    EXPECT_EQ(filedKeep->GetHolder(), bar);
    // The first Crystal gave one notify and one changed entry. The refused puts and takes since
    // then must not have added to them.
    EXPECT_TRUE(gHandlerLog.size() == 2u) << "only the first put was told";
}

TEST_F(ItemSlotTest, TheSlotsOwnUseHandlerIsAskedFirst)
{
    for (auto answer : {eUseDone, eUseRefused, eUseNone}) {
        SCOPED_TRACE(answer);
        auto s = MakeSlot("socket");
        // eUseNone means that the handler did not deal with the item, so the slot goes on with its
        // own put and returns eUseDone. Another answer is passed on unchanged and the item stays
        // with the caller.
        s->mUseHandler = [answer](Tesmi::ActiveObject&, ItemPtr&) { return answer; };
        ItemPtr item = Held("Crystal");
        const Tesmi::eUseResult result = s->OnUseItem(item);
        EXPECT_EQ(result, answer == eUseNone ? eUseDone : answer);
        EXPECT_EQ(!item, answer == eUseNone) << "the slot takes the item only when its handler did not";
    }
}

TEST_F(ItemSlotTest, SnappedItemsSitOnTheSlot)
{
    ItemPtr loose = Held("Crystal");
    loose->SetItemPosition(10, 20);
    const ItemPtr looseKeep = loose;
    slot->PutItem(loose);
    // Without snapping the item stays where it was let go, even far from the slot at (500, 300).
    EXPECT_TRUE(looseKeep->GetTranslationAbsolute().ApproxEquals({10, 20}, 0.01f));
    slot->TakeItem();

    slot->mSnapItem = true;
    slot->mItemShift = TesmiVector2(5, -3);
    ItemPtr item = looseKeep;
    slot->PutItem(item);
    // The slot's point plus the shift: 500 + 5 = 505 and 300 - 3 = 297.
    EXPECT_TRUE(looseKeep->GetTranslationAbsolute().ApproxEquals({505, 297}, 0.01f));
    slot->SetPosition(600, 400);
    EXPECT_TRUE(looseKeep->GetTranslationAbsolute().ApproxEquals({600, 400}, 0.01f)) << "moving drops the shift";
}

TEST_F(ItemSlotTest, AHandlerMayDropTheSlotDuringAPutOrATake)
{
    // After the reset below, this shared holder has the only owning pointer to the slot. The
    // handler can then give up the slot's last owner from inside the call.
    auto holder = std::make_shared<boost::shared_ptr<ItemSlot>>(slot);
    slot.reset();
    (*holder)->SetChangedCallback([holder](ItemSlot& s, ItemPtr&, bool) {
        s.mLocked = false;  // the slot is still alive here
        holder->reset();
    });
    // Calling through a raw pointer keeps nothing alive, so PutItem itself must hold the slot
    // until its handlers have returned.
    ItemSlot* raw = holder->get();
    ItemPtr item = Held("Crystal");
    const ItemPtr keep = item;
    EXPECT_TRUE(raw->PutItem(item));
    EXPECT_FALSE(*holder);
    EXPECT_FALSE(keep->GetHolder()) << "the slot is gone once the put returned";

    auto second = std::make_shared<boost::shared_ptr<ItemSlot>>(MakeSlot("socket"));
    ItemPtr other = Held("Ruby");
    (*second)->PutItem(other);
    (*second)->SetNotifyCallback({});
    (*second)->SetChangedCallback([second](ItemSlot&, ItemPtr&, bool) { second->reset(); });
    // The item is still returned although the slot has lost its last owner during the take.
    EXPECT_TRUE((*second)->TakeItem());
    EXPECT_FALSE(*second);

    // A handler that replaces itself finishes with its own captures intact.
    auto third = MakeSlot("socket");
    const std::string name = "first handler";
    third->SetChangedCallback([name](ItemSlot& s, ItemPtr&, bool) {
        // Assigning a new handler destroys the stored one and its captured string. The slot must
        // run a copy, or the next line would read a destroyed name.
        s.SetChangedCallback({});
        gHandlerLog.push_back(name);
    });
    gHandlerLog.clear();
    ItemPtr opal = Held("Opal");
    third->PutItem(opal);
    EXPECT_EQ(gHandlerLog, (Log{"notify Opal in", "first handler"}));
}

TEST_F(ItemSlotTest, ASlotReadsBackWithItsConditionsHandlersAndItem)
{
    std::string bytes;
    int itemIndex = -1;
    {
        auto s = MakeSlot("socket");
        s->mAcceptCondition.reset(new Tesmi::ItemTypeCondition("gem"));
        s->mCorrectCondition.reset(new Tesmi::ItemNameCondition("Crystal"));
        s->mAcceptTest = nsFunctionInfo::Bind(&AcceptAll, nsFunctionInfo::_1);
        s->mSwap = true;
        s->mSnapItem = true;
        s->mShowEffect = false;
        s->mItemShift = TesmiVector2(5, -3);
        s->mEffectName = "PARTICLE_OTHER";
        ItemPtr item = Held("Crystal");
        itemIndex = item->GetIndex();
        s->PutItem(item);
        // Locked after the put, because a locked slot would refuse the item.
        s->mLockSlot(true);
        s->mNoSuccess = true;
        std::stringstream out;
        Tesmi::SaveOArchive archive(out);
        archive << s;
        bytes = out.str();
    }
    // The item inside the slot looks for the current game when it is read, so this has to come
    // first.
    Tesmi::GamesBase::SetCurrentGame(screen.get());
    boost::shared_ptr<ItemSlot> read;
    {
        std::stringstream in(bytes);
        Tesmi::SaveIArchive archive(in);
        archive >> read;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "socket");
    // The conditions are held by base pointers, so the casts prove that the concrete classes came
    // back and not just the texts.
    auto* accept = dynamic_cast<Tesmi::ItemTypeCondition*>(read->mAcceptCondition.get());
    auto* correct = dynamic_cast<Tesmi::ItemNameCondition*>(read->mCorrectCondition.get());
    ASSERT_TRUE(accept && correct);
    EXPECT_EQ(accept->mText, "gem");
    EXPECT_EQ(correct->mText, "Crystal");
    EXPECT_TRUE(read->mLocked);
    EXPECT_TRUE(read->mNoSuccess);
    EXPECT_TRUE(read->mCorrect);
    EXPECT_TRUE(read->mSwap);
    EXPECT_TRUE(read->mSnapItem);
    EXPECT_FALSE(read->mShowEffect);
    EXPECT_TRUE(read->mItemShift.ApproxEquals({5, -3}, 0.001f));
    EXPECT_EQ(read->mEffectName, "PARTICLE_OTHER");
    ASSERT_TRUE(read->GetItem());
    EXPECT_EQ(read->GetItem()->GetIndex(), itemIndex);
    EXPECT_EQ(read->GetItem()->GetState(), Item::kInSlot);
    EXPECT_EQ(read->GetItem()->GetHolder(), read);
    ASSERT_FALSE(read->mAcceptTest.empty());
    EXPECT_TRUE(read->mAcceptTest(ItemPtr()));

    // The slot was read back locked and would refuse the take.
    read->mLockSlot(false);
    gHandlerLog.clear();
    EXPECT_TRUE(read->TakeItem());
    EXPECT_EQ(gHandlerLog, (Log{"notify Crystal out", "changed Crystal out"})) << "the handlers came back by name";
}

TEST_F(ItemSlotTest, AWrongSentinelStopsTheRead)
{
    std::string bytes;
    {
        std::stringstream out;
        Tesmi::SaveOArchive archive(out);
        archive << MakeSlot("socket");
        bytes = out.str();
    }
    const std::string sentinel("\x78\x56\x34\x12", 4);
    const size_t last = bytes.rfind(sentinel);
    // Searching back from just before the last match finds the one before it. If the bytes held no
    // match at all, this search would fail as well, so checking first covers both.
    const size_t first = bytes.rfind(sentinel, last - 1);
    ASSERT_NE(first, std::string::npos);
    for (size_t at : {first, last}) {
        SCOPED_TRACE(at);
        std::string damaged = bytes;
        // Changes one byte of a single marker and leaves the length and the rest alone, so the
        // exception must come from comparing the marker.
        damaged[at] = '\x79';
        std::stringstream in(damaged);
        Tesmi::SaveIArchive archive(in);
        boost::shared_ptr<ItemSlot> read;
        EXPECT_THROW(archive >> read, int);
    }
}

}  // namespace
