// Chapter G's 29 registered callbacks and their records: the names in
// order, the bytes of a slot's callbacks, the slot test that a use handler
// holds read back into the use handler, bound values of a bool and a float,
// the five no-argument members told apart, the records a Continue refuses,
// and the virtual bat member calling the override after a rebuild.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "chapters/LocationG/TLocationG.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace LocationGRegistryTest {

// A chapter whose bat member counts its calls.
class BatCountingG : public Tesmi::TLocationG {
public:
    void mMakeAnimBat() override { ++bats; }
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TLocationG>(*this);
    }
    int bats = 0;
};

}  // namespace LocationGRegistryTest

BOOST_CLASS_EXPORT(LocationGRegistryTest::BatCountingG)

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;
using LocationGRegistryTest::BatCountingG;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::_3;
using nsFunctionInfo::Bind;
using nsFunctionInfo::TBinder;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::eUseResult;
using Tesmi::Item;
using Tesmi::ItemSlot;
using Tesmi::TLocationG;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Float(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationG, RegistersItsTwentyNineNamesInOrderAndItsExportKey)
{
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationG::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationG::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 29u);
    EXPECT_EQ(registered, expected);

    const auto chapter = boost::make_shared<TLocationG>();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationG"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationG*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationG");
}

// A slot's callbacks as the chapter binds them: the absent byte, the name's
// length and characters, kind 2, size 4, then the chapter; the slot test
// comes back into the use handler and is called with the item.
TEST(TLocationG, SlotCallbacksAreWrittenWithKindTwoAndTheSlotTestReadsBackIntoTheUseHandler)
{
    const auto chapter = boost::make_shared<TLocationG>();
    const auto live = boost::make_shared<TLocationG>();
    const ItemSlot::SlotChangedHandler figureOk = Bind(&TLocationG::mFigureOk, chapter.get(), _1, _2, _3);
    const std::string record = RecordAfterOwner(chapter, figureOk);
    ASSERT_GE(record.size(), 34u);
    EXPECT_EQ(record.substr(0, 34), std::string(1, '\0') + Int32(21) + "TLocationG::mFigureOk" + Int32(2) + Int32(4));

    const ActiveObject::UseHandler slotTest = Bind(&TLocationG::mLockedSlotTest, chapter.get(), _1, _2);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, slotTest)), (Header{"TLocationG::mLockedSlotTest", 2, 4}));
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, ActiveObject::UseHandler(Bind(&TLocationG::mOpenedSlotTest, chapter,
                                                                                   _1, _2)))),
              (Header{"TLocationG::mOpenedSlotTest", 3, 8}));

    Tesmi::StoredPointerScope fixups;
    ActiveObject::UseHandler loaded = RoundTrip(chapter, slotTest, live);
    using F = decltype(&TLocationG::mLockedSlotTest);
    const auto* binder = loaded.target<TBinder<F, TLocationG*, nsFunctionInfo::Placeholder<1>,
                                               nsFunctionInfo::Placeholder<2>>>();
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->mOwner, live.get());
    // Called with no item: the member answers that nothing was taken.
    ActiveObject object;
    boost::shared_ptr<Item> none;
    EXPECT_EQ(loaded(object, none), Tesmi::eUseNone);
}

// Bound values after the chapter: none, a bool, a float; the chapter's own
// forms with the argument left to the caller.
TEST(TLocationG, BoundMembersWriteTheirKindsSizesAndValues)
{
    const auto chapter = boost::make_shared<TLocationG>();
    struct Case {
        const char* what;
        boost::function<void()> cb;
        Header header;
        std::string values;
    };
    const Case cases[] = {
        {"crank", Bind(&TLocationG::mSpawnWheel, chapter.get()), {"TLocationG::mSpawnWheel", 4, 4}, ""},
        {"fish", Bind(&TLocationG::mFishAnim, chapter.get(), 0.0f), {"TLocationG::mFishAnim", 4, 8}, Float(0.0f)},
        {"fish, shared", Bind(&TLocationG::mFishAnim, chapter, 2.5f), {"TLocationG::mFishAnim", 5, 12}, Float(2.5f)},
        {"riddle won", Bind(&TLocationG::mRiddleResult, chapter.get(), true), {"TLocationG::mRiddleResult", 4, 5},
         std::string(1, '\1')},
        {"list done", Bind(&TLocationG::mHOCompleted, chapter.get()), {"TLocationG::mHOCompleted", 4, 4}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = RecordAfterOwner(chapter, c.cb);
        EXPECT_EQ(ReadHeader(record), c.header);
        EXPECT_EQ(record.substr(record.size() - c.values.size()), c.values);
        EXPECT_EQ(nsFunctionInfo::FindFunctionInfo(c.cb)->GetName(), c.header.name);
    }
    const boost::function<void(bool)> result = Bind(&TLocationG::mRiddleResult, chapter.get(), _1);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, result)), (Header{"TLocationG::mRiddleResult", 2, 4}));
}

// Records a Continue refuses, each as a damaged save: a click handler's
// plain owner with a shared owner's size, a no-argument record naming a slot
// test, and a bound record whose size does not fit; a click handler's shared
// owner is read.
TEST(TLocationG, RecordsThatDoNotFitTheirMemberAreRefused)
{
    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationG::mRiddle", 2, 8, click));
    EXPECT_TRUE(click.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationG::mRiddle", 3, 8, click));
    using Shared = TBinder<decltype(&TLocationG::mRiddle), boost::shared_ptr<TLocationG>,
                           nsFunctionInfo::Placeholder<1>>;
    EXPECT_NE(click.target<Shared>(), nullptr);

    boost::function<void()> none;
    EXPECT_FALSE(ReadsRecord("TLocationG::mLockedSlotTest", 4, 4, none));
    EXPECT_FALSE(ReadsRecord("TLocationG::mSpawnWheel", 4, 7, none));
    EXPECT_FALSE(ReadsRecord("TLocationG::mSpawnWheel", 2, 4, none));
    EXPECT_TRUE(ReadsRecord("TLocationG::mSpawnWheel", 4, 4, none));
}

// The bat member is virtual: a callback rebuilt from its record calls the
// override of the chapter it is bound to.
TEST(TLocationG, ARebuiltBatCallbackCallsTheOverride)
{
    const auto chapter = boost::make_shared<BatCountingG>();
    const auto live = boost::make_shared<BatCountingG>();
    const boost::function<void()> cb = Bind(&TLocationG::mMakeAnimBat, static_cast<TLocationG*>(chapter.get()));
    Tesmi::StoredPointerScope fixups;
    const auto base = boost::static_pointer_cast<TLocationG>(chapter);
    boost::function<void()> loaded = RoundTrip(base, cb, boost::static_pointer_cast<TLocationG>(live));
    ASSERT_FALSE(loaded.empty());
    loaded();
    EXPECT_EQ(live->bats, 1);
    EXPECT_EQ(chapter->bats, 0);
}

}  // namespace
