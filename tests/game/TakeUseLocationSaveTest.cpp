// The location save of take-and-use screens: a room with two sub-locations,
// items in the scene, the bar, a slot, in flight and on the cursor, hints of
// every kind with conditions, a hidden-object list and the HUD's mode, written
// and read back into a freshly set-up room of the same class; the record's
// layout, its edge cases, and damaged records.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "core/Crc32.h"
#include "core/FileUtils.h"
#include "game/HiddenObjectsList.h"
#include "game/HintConditions.h"
#include "game/ItemConditions.h"
#include "game/ItemFixture.h"
#include "game/ItemSlot.h"
#include "graphics/widgets/ButtonEx.h"
#include "game/TakeUseGamesBaseHints.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "scene/ObjectsContainer.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/StoredPointers.h"
#include "shell/TMenuWidget.h"
#include "support/TakeUseSaveRoom.h"
#include "game/SavedBytes.h"

namespace LocationSaveTest {

using Tesmi::TakeUseGamesBase;

using TestSupport::SaveRoom;

// Keeps the base slot 105: its record holds the adventure state twice.
class PlainRoom : public SaveRoom {
public:
    using SaveRoom::SaveRoom;
    const char* GetClassName() const override { return "PlainRoom"; }
    void SaveState(Tesmi::SaveOArchive& ar) override { TakeUseGamesBase::SaveState(ar); }
    void LoadState(Tesmi::SaveIArchive& ar) override { TakeUseGamesBase::LoadState(ar); }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<SaveRoom>(*this);
    }
};

}  // namespace LocationSaveTest

BOOST_CLASS_EXPORT(TestSupport::SaveRoom)
BOOST_CLASS_EXPORT(LocationSaveTest::PlainRoom)

namespace {

using LocationSaveTest::PlainRoom;
using TestSupport::SaveRoom;
using Tesmi::TakeUseGamesBase;
using Tesmi::ActiveObject;
using Tesmi::Item;
using ItemPtr = boost::shared_ptr<Item>;
using HintPtr = TakeUseGamesBase::HintPtr;
using Arrow = nsFunctionInfo::TBinder<void (TakeUseGamesBase::*)(std::string, bool, Tesmi::Scene*),
                                      TakeUseGamesBase*, std::string, bool, Tesmi::Scene*>;

using SavedBytes::Int32;
using SavedBytes::Text;

// The items stacked in the bar or flying into it.
std::size_t BarItems(const Tesmi::Inventory& bar)
{
    std::size_t n = bar.GetFloating().size();
    for (const auto& group : bar.mGroups)
        n += group.mItems.size();
    return n;
}

std::size_t Count(const std::string& bytes, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1))
        ++n;
    return n;
}

constexpr std::size_t kHallObjects = TestSupport::kSaveRoomHallObjects;
constexpr std::size_t kStudyObjects = TestSupport::kSaveRoomStudyObjects;

// The room of TestSupport::SetUpSaveRoom on scenes of its own files, with
// pictures and the particles of picks and flights.
class LocationSave : public ItemSupport::ItemTestBase {
protected:
    LocationSave()
    {
        manager().RemoveWidget(screen.get());
        screen.reset();
        Tesmi::GamesBase::SetMenuSpawner(std::make_shared<TestSupport::WidgetHudSpawner>());
        for (const char* name : {"lay", "icon", "tex"})
            TestSupport::WriteFile(dir.File(std::string(name) + ".tga"), TestSupport::SolidTga(8, 8));
        lay = Tesmi::FindResourceImage(dir.File("lay.tga"));
        icon = Tesmi::FindResourceImage(dir.File("icon.tga"));
        tex = Tesmi::FindResourceImage(dir.File("tex.tga"));
        ListParticles({TakeUseGamesBase::kPickParticle, Item::PARTICLE_ITEM_FLOATING});
        SaveRoom::sSetUp = [this](SaveRoom& r) { SetUp(r); };
        room = Make<SaveRoom>();
    }
    ~LocationSave() override
    {
        Drop();
        SaveRoom::sSetUp = nullptr;
        Tesmi::ClearStoredPointers();
        Tesmi::GamesBase::SetCurrentProfile(nullptr);
        Tesmi::SetDataFolder("");
    }

    template <class Room>
    std::shared_ptr<Room> Make()
    {
        auto made = std::make_shared<Room>(app.get());
        made->Resize(0, 0, 1024, 768);
        manager().AddWidget(made.get());
        Tesmi::GamesBase::SetCurrentGame(made.get());
        made->StartScreen();
        return made;
    }
    // The room goes as a screen goes when the player leaves it.
    void Drop()
    {
        if (!room)
            return;
        if (room->GetManager())
            manager().RemoveWidget(room.get());
        room->mReset();
        room->hall.Reset();
        room->study.Reset();
        room.reset();
    }

    void SetUp(SaveRoom& r)
    {
        EXPECT_TRUE(TestSupport::SetUpSaveRoom(r, files.Load(TestSupport::kSaveRoomHall),
                                               files.Load(TestSupport::kSaveRoomStudy, nullptr, "study.xml"), lay,
                                               icon, tex));
    }

    // Everything in play (TestSupport::PlaySaveRoom).
    void Play() { ASSERT_EQ(TestSupport::PlaySaveRoom(*room, keptList), ""); }

    std::string Write(SaveRoom& r)
    {
        std::ostringstream out(std::ios::binary);
        {
            Tesmi::SaveOArchive ar(out);
            r.WriteLocationSave(ar);
        }
        return out.str();
    }
    // Reads into the live room as its first update would; false when the
    // archive refused.
    bool Read(SaveRoom& r, const std::string& bytes)
    {
        Tesmi::GamesBase::SetCurrentGame(&r);
        try {
            std::istringstream in(bytes, std::ios::binary);
            Tesmi::SaveIArchive ar(in);
            r.ReadLocationSave(ar);
            return true;
        } catch (...) {
            return false;
        }
    }
    // The names in the object table, by place.
    static std::vector<std::string> Table()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i) {
            const Tesmi::BaseObject* object = Tesmi::GetBaseObject(i);
            names.push_back(object ? object->GetName() : "");
        }
        return names;
    }
    // The saved game of the room in play, and the room made again.
    std::string SaveAndRemake()
    {
        Play();
        const std::string bytes = Write(*room);
        keptList.reset();
        Drop();
        room = Make<SaveRoom>();
        return bytes;
    }

    TestSupport::TempDir dir;
    SceneTest::SceneFiles files;
    Tesmi::Image* lay = nullptr;
    Tesmi::Image* icon = nullptr;
    Tesmi::Image* tex = nullptr;
    std::shared_ptr<SaveRoom> room;
    std::shared_ptr<Tesmi::HiddenObjectsList> keptList;
};

TEST_F(LocationSave, ARoomInPlayComesBackWholeAndBoundToTheLiveScreenAndHud)
{
    const std::string bytes = SaveAndRemake();
    ASSERT_EQ(room->setUps, 1);
    // The pointer moved while the room was away.
    registry->input->SetMousePosition(620, 410);
    ASSERT_TRUE(Read(*room, bytes));
    EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
    EXPECT_EQ(room->loadedHooks, 1);

    EXPECT_EQ(room->GetCurrentSubGame(), &room->study);
    EXPECT_EQ(room->GetScene(), room->study.mScene.get());
    ASSERT_EQ(room->hall.mObjects.size(), kHallObjects);
    ASSERT_EQ(room->study.mObjects.size(), kStudyObjects);
    EXPECT_TRUE(room->hall.mStartHintShown);
    EXPECT_EQ(room->hall.LocationStartHint, "HALL_START");
    EXPECT_EQ(room->doors, 3);

    // Items: the key in the bar, the stone still flying there, the coin in
    // the slot with its conditions, the gem on the cursor.
    const auto& bar = room->GetInventory();
    ASSERT_TRUE(bar);
    EXPECT_EQ(room->hall.mScene->FindClip("_root.Inventory")->GetContent().get(), bar.get());
    EXPECT_EQ(bar->GetFloating().size(), 1u);
    ASSERT_EQ(BarItems(*bar), 2u);
    ItemPtr key;
    for (const auto& group : bar->mGroups)
        for (const auto& item : group.mItems)
            key = item;
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetName(), "key");
    EXPECT_EQ(key->GetState(), Item::kInInventory);
    EXPECT_EQ(bar->GetFloating()[0].mItem->GetName(), "stone");
    ASSERT_TRUE(room->GetHeldItem());
    EXPECT_EQ(room->GetHeldItem()->GetName(), "gem");
    EXPECT_EQ(room->GetHeldItem()->GetState(), Item::kOnCursor);
    // The gem hangs under the pointer, its button in front of every other
    // object's, so that a press with no move first lands on it.
    const ItemPtr gem = room->GetHeldItem();
    EXPECT_TRUE(gem->GetTranslationAbsolute().ApproxEquals(Tesmi::TesmiVector2(620, 410), 0.001f));
    ASSERT_TRUE(gem->GetButton());
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i) {
        Tesmi::BaseObject* object = Tesmi::GetBaseObject(i);
        if (object != nullptr && object != gem.get() && object->GetButton()) {
            EXPECT_TRUE(manager().IsDrawnBelow(object->GetButton().get(), gem->GetButton().get())) << object->GetName();
        }
    }
    const auto slot = room->hall.mItemSlots.at(0);
    ASSERT_TRUE(slot->GetItem());
    EXPECT_EQ(slot->GetItem()->GetName(), "coin");
    ASSERT_TRUE(slot->mCorrectCondition);
    EXPECT_TRUE(slot->mAcceptCondition);

    EXPECT_FLOAT_EQ(room->IdleTimer(), 12.5f);
    EXPECT_EQ(room->GetCombo(), 4);
    EXPECT_EQ(room->Divider(), 3);
    EXPECT_EQ(room->Points(), 7);
    EXPECT_EQ(room->Correct(), 11);
    EXPECT_FALSE(room->ItemUse());
    EXPECT_FALSE(room->Glimmer());
    EXPECT_TRUE(room->HasHOList());
    EXPECT_EQ(room->ListName(), "Shelf");
    // The HUD in the panel mode the running change was heading for; the
    // change's completion runs once, on the first update.
    EXPECT_EQ(room->Hud()->GetMode(), 1);
    EXPECT_FALSE(room->Hud()->IsModeChanging());
    const auto over = room->study.mScene->FindClip("_root.Back.OVER");
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->IsVisible());
    room->UpdateElapsed(0.01f);
    EXPECT_FALSE(over->IsVisible());
    over->SetVisible(true);
    room->UpdateElapsed(0.01f);
    EXPECT_TRUE(over->IsVisible());
    const auto list = room->FindHiddenObjectsList("Shelf");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetOwner().get(), room.get());
    ASSERT_EQ(list->GetEntries().size(), 1u);
    EXPECT_EQ(list->GetEntries()[0].mFound, 1);

    // Hints with their counts, done bytes and conditions, owned by the live room.
    ASSERT_EQ(room->GetHintCount(), 5);
    const std::vector<int> kinds{0, 1, 2, 3, 1};
    for (int i = 0; i < room->GetHintCount(); ++i) {
        EXPECT_EQ(room->GetHint(i)->mKind, kinds[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(room->GetHint(i)->GetOwner().get(), room.get()) << i;
    }
    EXPECT_TRUE(room->GetHint(0)->mDone);
    EXPECT_EQ(room->GetHint(1)->mCount, 1);
    EXPECT_EQ(room->GetHint(0)->GetScene(), room->hall.mScene.get());
    EXPECT_EQ(room->GetHintDoneFlags()[3], 1);
    EXPECT_EQ(room->GetHintDoneFlags()[4], 0);
    EXPECT_TRUE(room->GetHint(2)->IsConditionMet()) << "not 9, and 3 or 4";
    auto* location = dynamic_cast<TakeUseGamesBase::cLocationHint*>(room->GetHint(3).get());
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->mTargetScene.lock().get(), room->study.mScene.get());

    // The exit arrows are bound to the live room and its hall, and switch.
    const ItemPtr none;
    boost::shared_ptr<ActiveObject> exit;
    for (const auto& object : room->hall.mObjects)
        if (object->GetName() == "Exit")
            exit = object;
    ASSERT_TRUE(exit);
    const Arrow* arrow = exit->mEnterHandler.target<Arrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->mOwner, room.get());
    EXPECT_EQ(std::get<2>(arrow->mValues), room->hall.mScene.get());
    exit->mEnterHandler();
    EXPECT_TRUE(room->hall.mScene->FindClip("_root.Exit.OVER")->IsVisible());
    EXPECT_FALSE(room->hall.mScene->FindClip("_root.Exit.OUT")->IsVisible());
    exit->mLeaveHandler();
    EXPECT_FALSE(room->hall.mScene->FindClip("_root.Exit.OVER")->IsVisible());
}

// Each read makes the objects' buttons again: the screen's list of the
// widgets it owns holds the new ones only, not those of every earlier read.
TEST_F(LocationSave, ReadingAgainAndAgainLeavesTheScreensOwnedWidgetsAsAfterOneRead)
{
    const std::string bytes = SaveAndRemake();
    ASSERT_TRUE(Read(*room, bytes));
    const std::size_t owned = room->mAddedWidgets.size();
    for (int read = 0; read < 3; ++read)
        ASSERT_TRUE(Read(*room, bytes));
    EXPECT_EQ(room->mAddedWidgets.size(), owned);
    for (const Tesmi::Widget* widget : room->mAddedWidgets)
        EXPECT_EQ(widget->mAddedBy, room.get());
}

TEST_F(LocationSave, ArrowRecordsHaveTheirFixedKindsAndSizesAndTheIndexIsMinusOneWithoutACurrentSubLocation)
{
    auto* scene = room->hall.mScene.get();
    const auto raw = nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, static_cast<TakeUseGamesBase*>(room.get()),
                                          std::string("_root.Exit"), true, scene);
    const boost::shared_ptr<TakeUseGamesBase> shared = room->GetSharedThis();
    const auto sharedOwner =
        nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, shared, std::string("_root.Exit"), false, scene);
    const std::string head = std::string(1, '\0') + Text("TakeUseGamesBase::mEnableArrow");
    for (const auto& [callback, kind, size] :
         {std::tuple<boost::function<void()>, int, int>{raw, 4, 37}, {sharedOwner, 5, 41}}) {
        std::ostringstream out(std::ios::binary);
        {
            Tesmi::SaveOArchive ar(out, boost::archive::no_header);
            Tesmi::SaveCallback(ar, callback);
        }
        const std::string bytes = out.str();
        ASSERT_EQ(bytes.substr(0, head.size() + 8), head + Int32(kind) + Int32(size)) << kind;
        // After the owner: the name, the flag, then the scene.
        const std::size_t name = bytes.find(Text("_root.Exit"), head.size() + 8);
        ASSERT_NE(name, std::string::npos);
        EXPECT_EQ(bytes[name + 14], kind == 4 ? 1 : 0);
    }

    // The index without a current sub-location, right after the identity
    // records of a room that registers none.
    room->SubGames().clear();
    room->SetCurrentSubGame(nullptr);
    const std::string whole = Write(*room);
    std::ostringstream prefix(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(prefix);
        const std::string name = room->GetClassName();
        TakeUseGamesBase* self = room.get();
        ar << name << self << shared << room->GetHud();
    }
    EXPECT_EQ(whole.substr(prefix.str().size(), 4), Int32(-1));
    room->SubGames() = {&room->hall, &room->study};
}

TEST_F(LocationSave, EdgeCasesOfTheRecord)
{
    using Subs = std::function<std::vector<TakeUseGamesBase::sSubGame*>(SaveRoom&)>;
    const Subs both = [](SaveRoom& r) { return std::vector<TakeUseGamesBase::sSubGame*>{&r.hall, &r.study}; };
    struct Case {
        const char* what;
        bool play;                            // items taken, scoring and the rest changed
        Subs registered;                      // on the writing and the reading side
        std::function<void()> before;         // on the room in play, before writing
        std::function<void()> after;          // on the room read back
    };
    const std::vector<Case> cases{
        {"no sub-locations: none is current after the read", false,
         [](SaveRoom&) { return std::vector<TakeUseGamesBase::sSubGame*>{}; }, [] {},
         [&] {
             EXPECT_EQ(room->GetCurrentSubGame(), nullptr) << "the read's reset left none";
             EXPECT_EQ(room->GetHintCount(), 5);
         }},
        {"a null entry in the middle: the entries after it are read, the first becomes current", true,
         [](SaveRoom& r) { return std::vector<TakeUseGamesBase::sSubGame*>{&r.hall, nullptr, &r.study}; }, [] {},
         [&] {
             EXPECT_EQ(room->GetCurrentSubGame(), &room->hall);
             EXPECT_EQ(room->study.mObjects.size(), kStudyObjects);
             EXPECT_EQ(room->hall.mObjects.size(), kHallObjects);
         }},
        {"hints 7 done then 7 not, 4095 done, one outside the range", true, both,
         [&] {
             room->Hints().clear();
             room->AddClickHint(7, &room->hall, "a", 1, {})->mDone = true;
             room->AddClickHint(7, &room->hall, "b", 1, {});
             room->AddClickHint(4095, &room->hall, "c", 1, {})->mDone = true;
             const HintPtr stray = room->AddClickHint(8, &room->hall, "d", 1, {});
             stray->mId = 5000;
             stray->mDone = true;
         },
         [&] {
             EXPECT_EQ(room->GetHintDoneFlags()[7], 0);
             EXPECT_EQ(room->GetHintDoneFlags()[4095], 1);
             int set = 0;
             for (int i = 0; i < TakeUseGamesBase::kHintIdCount; ++i)
                 set += room->GetHintDoneFlags()[i];
             EXPECT_EQ(set, 1);
             ASSERT_EQ(room->GetHintCount(), 4);
             EXPECT_EQ(room->GetHint(3)->mId, 5000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.play)
            Play();
        room->SubGames() = c.registered(*room);
        c.before();
        const std::string bytes = Write(*room);
        room->SubGames() = both(*room);
        keptList.reset();
        Drop();
        room = Make<SaveRoom>();
        room->SubGames() = c.registered(*room);
        ASSERT_TRUE(Read(*room, bytes));
        c.after();
        EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
        room->SubGames() = both(*room);
        Drop();
        room = Make<SaveRoom>();
    }
}

TEST_F(LocationSave, AnotherClassesSaveIsReadOnlyToItsNameAndTheBaseSlotWritesTheStateTwice)
{
    Play();
    const std::string bytes = Write(*room);
    keptList.reset();
    Drop();
    auto plain = Make<PlainRoom>();
    EXPECT_TRUE(Read(*plain, bytes));
    EXPECT_EQ(plain->loadedHooks, 0);
    EXPECT_EQ(plain->GetCurrentSubGame(), &plain->hall) << "the set-up state stays";
    EXPECT_EQ(plain->GetHintCount(), 5);
    EXPECT_FALSE(plain->GetHeldItem());
    EXPECT_EQ(plain->hall.mObjects.size(), kHallObjects);

    plain->SetFlags(true, true, false, "OnlyHereTwice");
    const std::string twice = Write(*plain);
    EXPECT_EQ(Count(twice, Text("OnlyHereTwice")), 2u);
    plain->SetFlags(true, true, false, "");
    ASSERT_TRUE(Read(*plain, twice));
    EXPECT_EQ(plain->ListName(), "OnlyHereTwice");
    EXPECT_EQ(plain->loadedHooks, 1);
    EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
    plain->mReset();
    plain->hall.Reset();
    plain->study.Reset();
    manager().RemoveWidget(plain.get());
}

// The record written by hand, with the hall's object list as given, so
// that lists the writer never makes can be read.
void WriteSubGame(Tesmi::SaveOArchive& ar, const TakeUseGamesBase::sSubGame& sub, std::int32_t count,
                  const std::vector<boost::shared_ptr<Tesmi::BaseObject>>& objects)
{
    ar << count;
    for (const auto& object : objects)
        ar << object;
    ar << sub.mItemSlots << sub.mScene << sub.mContainer << sub.LocationStartHint << sub.MajorHintSnd
       << sub.HighlightPos << sub.mStartHintShown << sub.MajorHintHighlight << sub.mHintSettingsRead
       << sub.mbMajorHintAutoShow << sub.mbNoWalkSnd;
}

std::vector<boost::shared_ptr<Tesmi::BaseObject>> Objects(const TakeUseGamesBase::sSubGame& sub)
{
    return {sub.mObjects.begin(), sub.mObjects.end()};
}

std::string WriteByHand(SaveRoom& r, std::int32_t hallCount,
                        const std::vector<boost::shared_ptr<Tesmi::BaseObject>>& hallObjects)
{
    std::ostringstream out(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(out);
        const std::string name = r.GetClassName();
        TakeUseGamesBase* self = &r;
        ar << name << self << r.GetSharedThis() << r.GetHud();
        WriteSubGame(ar, r.hall, hallCount, hallObjects);
        WriteSubGame(ar, r.study, static_cast<std::int32_t>(r.study.mObjects.size()), Objects(r.study));
        const std::int32_t index = r.GetSubGameIndex();
        ar << index;
        r.TakeUseGamesBase::SaveState(ar);
        r.SaveState(ar);
        r.GetHud()->Save(ar);
    }
    return out.str();
}

// Damaged records inside the adventure content are refused, and nothing
// half-read stays in the room: no objects, table entries, items or hints.
TEST_F(LocationSave, DamagedAdventureRecordsAreRefusedAndLeaveNothingHalfRead)
{
    Play();
    ASSERT_EQ(WriteByHand(*room, kHallObjects, Objects(room->hall)), Write(*room)) << "the writer's own layout";
    // An item is a scene object but not an active one.
    boost::shared_ptr<Tesmi::BaseObject> plain = room->GetHeldItem();
    auto withPlain = Objects(room->hall);
    withPlain.insert(withPlain.begin() + 1, plain);
    const std::string dropped = WriteByHand(*room, kHallObjects + 1, withPlain);

    auto deep = Tesmi::MakeRequiredHint(1);
    for (int i = 0; i < 200; ++i)
        deep = Tesmi::MakeHintNeg(deep);
    auto shallow = Tesmi::MakeRequiredHint(1);
    for (int i = 0; i < 30; ++i)
        shallow = Tesmi::MakeHintNeg(shallow);
    const auto withCondition = [&](const TakeUseGamesBase::HintConditionPtr& condition) {
        room->GetHint(4)->SetCondition(condition);
        const std::string bytes = Write(*room);
        room->GetHint(4)->SetCondition({});
        return bytes;
    };
    const std::string tooDeep = withCondition(deep);
    const std::string deepEnough = withCondition(shallow);
    const auto loop = boost::make_shared<And>(Tesmi::MakeRequiredHint(1), nullptr);
    loop->mRight = Tesmi::MakeHintNeg(loop);
    const std::string looped = withCondition(loop);
    boost::static_pointer_cast<HintNeg>(loop->mRight)->mOperand.reset();
    const auto self = boost::make_shared<Or>();
    self->mLeft = self;
    const std::string selfish = withCondition(self);
    self->mLeft.reset();

    const std::string beyondTable = WriteByHand(*room, 257, {});
    const std::string beyondBytes = WriteByHand(*room, 200, {});
    keptList.reset();
    plain.reset();
    withPlain.clear();
    Drop();

    struct Case {
        const char* what;
        const std::string& bytes;
        bool readable;
    };
    const std::vector<Case> cases{
        {"a stored object that is not active is dropped", dropped, true},
        {"a condition 30 deep", deepEnough, true},
        {"a condition 200 deep", tooDeep, false},
        {"a condition that holds itself through its operand", looped, false},
        {"a condition that is its own operand", selfish, false},
        {"more objects than the table has places", beyondTable, false},
        {"more objects than bytes left", beyondBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room = Make<SaveRoom>();
        ASSERT_EQ(Read(*room, c.bytes), c.readable);
        EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
        if (c.readable) {
            ASSERT_EQ(room->hall.mObjects.size(), kHallObjects);
            for (const auto& object : room->hall.mObjects)
                EXPECT_TRUE(object);
            ASSERT_TRUE(room->GetHeldItem());
            EXPECT_EQ(room->GetHeldItem()->GetName(), "gem");
        } else {
            EXPECT_EQ(Table(), std::vector<std::string>(Tesmi::kBaseObjectTableSize)) << "no stray entries";
            EXPECT_TRUE(room->hall.mObjects.empty());
            EXPECT_TRUE(room->study.mObjects.empty());
            EXPECT_EQ(room->GetHintCount(), 0);
            EXPECT_FALSE(room->GetHeldItem());
            ASSERT_TRUE(room->GetInventory());
            EXPECT_EQ(BarItems(*room->GetInventory()), 0u);
            EXPECT_EQ(room->GetCurrentSubGame(), nullptr);
            EXPECT_FALSE(room->HasHOList());
        }
        Drop();
    }
}

// A HUD that counts its set-ups. Rooms with it are only read into: a write
// would meet its class, which has no saved form.
class CountingHud : public Tesmi::TMenuWidget {
public:
    CountingHud(Tesmi::GamesBase* owner, int& setUps) : TMenuWidget(owner), mSetUps(setUps) {}
    void Setup() override
    {
        ++mSetUps;
        TMenuWidget::Setup();
    }

private:
    int& mSetUps;
};

class CountingHudSpawner : public Tesmi::TMenuSpawner {
public:
    boost::shared_ptr<Tesmi::TMenuIntereface> Spawn(Tesmi::GamesBase* owner) override
    {
        return boost::make_shared<CountingHud>(owner, setUps);
    }
    int setUps = 0;
};

// The saved game as a file, damaged in every way a file can be: each read
// ends with the file kept as ".bad", the room set up afresh with its HUD set
// up once more (not once for the refused read and again for the set-up),
// and a next save that reads.
TEST_F(LocationSave, DamagedFilesGiveTheSetUpRoomAndABadFile)
{
    Tesmi::SetDataFolder(dir.Path() + "/");
    auto profile = std::make_shared<Tesmi::PlayerProfile>();
    profile->SetFileName("Profile_01");
    Tesmi::GamesBase::SetCurrentProfile(profile);
    const std::string path = dir.File("Profile_01.locsave");
    const auto fresh = Table();
    Play();
    const auto loop = boost::make_shared<And>();
    loop->mLeft = loop;
    room->GetHint(4)->SetCondition(loop);
    ASSERT_TRUE(room->SaveLocationState());
    loop->mLeft.reset();
    const std::string looped = TestSupport::ReadFile(path);
    room->GetHint(4)->SetCondition({});
    ASSERT_TRUE(room->SaveLocationState());
    const std::string good = TestSupport::ReadFile(path);
    const std::string archive = good.substr(0, good.size() - 4);
    keptList.reset();
    Drop();
    const auto withChecksum = [](const std::string& bytes) {
        return bytes + Int32(static_cast<std::int32_t>(Tesmi::UpdateCrc32(bytes.size(), 0, bytes.data())));
    };

    // Damage in the first half lies well before the HUD's record, the last
    // of the file; a read that reached that record sets the HUD up again.
    struct Case {
        std::string what;
        std::string file;
        bool beforeHud = true;
    };
    std::vector<Case> cases;
    for (std::size_t cut = 0; cut < archive.size(); ++cut)
        cases.push_back({"cut at " + std::to_string(cut), withChecksum(archive.substr(0, cut)),
                         cut < archive.size() / 2});
    for (std::size_t at = 0; at < archive.size(); at += 7) {
        std::string flipped = archive;
        flipped[at] = static_cast<char>(flipped[at] ^ (at % 2 ? 0xFF : 0x01));
        cases.push_back({"byte flipped at " + std::to_string(at), withChecksum(flipped), at < archive.size() / 2});
    }
    std::string sentinel = archive;
    const std::size_t slotAt = sentinel.rfind(Int32(Tesmi::BaseObject::kRecordSentinel), sentinel.find("ItemNameCondition"));
    ASSERT_NE(slotAt, std::string::npos);
    sentinel[slotAt] = 0x79;
    cases.push_back({"a wrong slot sentinel", withChecksum(sentinel)});
    std::string unknown = archive;
    const std::size_t key = unknown.find("TakeUseGamesBase::cUseHint");
    ASSERT_NE(key, std::string::npos);
    unknown[key + 25] = 'X';
    cases.push_back({"an unknown export key", withChecksum(unknown)});
    cases.push_back({"a self-referring condition", looped});

    const auto hud = std::make_shared<CountingHudSpawner>();
    Tesmi::GamesBase::SetMenuSpawner(hud);
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WriteFile(path, c.file);
        std::filesystem::remove(path + ".bad");
        room = Make<SaveRoom>();
        hud->setUps = 0;
        const bool read = room->LoadLocationState();
        // A few flipped bytes land where any value reads (a position, a count down).
        if (c.what.rfind("byte", 0) == 0 && read) {
            Drop();
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(room->setUps, 2) << "set up again";
        if (c.beforeHud) {
            EXPECT_EQ(hud->setUps, 1) << "the HUD set up again once";
        }
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), c.file);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
        EXPECT_EQ(Table(), fresh);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->hall);
        EXPECT_EQ(room->hall.mObjects.size(), kHallObjects);
        EXPECT_EQ(room->GetHintCount(), 5);
        EXPECT_FALSE(room->GetHeldItem());
        EXPECT_EQ(BarItems(*room->GetInventory()), 0u);
        EXPECT_TRUE(room->GetTimedCommands().empty());
        Drop();
        if (HasFailure())
            break;
    }
    testing::internal::GetCapturedStdout();
    Tesmi::GamesBase::SetMenuSpawner(std::make_shared<TestSupport::WidgetHudSpawner>());

    // The next save reads.
    room = Make<SaveRoom>();
    Play();
    ASSERT_TRUE(room->SaveLocationState());
    keptList.reset();
    Drop();
    room = Make<SaveRoom>();
    EXPECT_TRUE(room->LoadLocationState());
    EXPECT_EQ(room->GetHeldItem()->GetName(), "gem");
}

// A file larger than any saved game is refused by its size, unread (a sparse
// file: it takes no room on disk), kept aside whole and the room set up afresh.
TEST_F(LocationSave, AFileLargerThanAnySavedGameIsKeptAsideUnread)
{
    Tesmi::SetDataFolder(dir.Path() + "/");
    auto profile = std::make_shared<Tesmi::PlayerProfile>();
    profile->SetFileName("Profile_01");
    Tesmi::GamesBase::SetCurrentProfile(profile);
    const std::string path = dir.File("Profile_01.locsave");
    constexpr std::uintmax_t kTooLarge = (std::uintmax_t{64} << 20) + 1;
    TestSupport::WriteFile(path, "x");
    std::filesystem::resize_file(path, kTooLarge);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(room->LoadLocationState());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("larger than any saved game"), std::string::npos) << log;
    EXPECT_EQ(room->setUps, 2) << "set up again";
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(std::filesystem::exists(path + ".bad"));
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), kTooLarge);
}

}  // namespace
