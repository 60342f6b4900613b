// Chapter H's 46 registered callbacks and their records: the names in
// order and the export key, the corridor's click record byte by byte, the
// bound values of the chapter's own forms (none, a float, two floats, a
// waver with its own fix-up, an int and a bool), the three members bound to
// nothing read back into click and use handlers, and the click records a
// Continue refuses.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "animation/TWaver.h"
#include "chapters/LocationH/TLocationH.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::Bind;
using nsFunctionInfo::TBinder;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::TLocationH;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Float(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationH, RegistersItsFortySixNamesInOrderAndItsExportKey)
{
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationH::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationH::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 46u);
    EXPECT_EQ(registered, expected);

    const auto chapter = boost::make_shared<TLocationH>();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationH"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationH*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationH");
}

TEST(TLocationH, TheCorridorsClickIsWrittenWithKindTwoAndTheChapter)
{
    const auto chapter = boost::make_shared<TLocationH>();
    const ActiveObject::ClickHandler click = Bind(&TLocationH::mCheesTrigger, chapter.get(), _1);
    const std::string record = RecordAfterOwner(chapter, click);
    const std::string head = std::string(1, '\0') + Int32(25) + "TLocationH::mCheesTrigger" + Int32(2) + Int32(4);
    ASSERT_GT(record.size(), head.size());
    EXPECT_EQ(record.substr(0, head.size()), head);
    // The chapter itself follows: its object reference, already written before.
    const std::string owner = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << static_cast<Tesmi::GamesBase*>(chapter.get()); }, true);
    EXPECT_LE(record.size() - head.size(), owner.size());
}

// The chapter's bound forms and the bytes of their values after the chapter.
TEST(TLocationH, BoundMembersWriteTheirKindsSizesAndValues)
{
    const auto chapter = boost::make_shared<TLocationH>();
    struct Case {
        const char* what;
        boost::function<void()> cb;
        Header header;
        std::string values;
    };
    const Case cases[] = {
        {"eyes", Bind(&TLocationH::mMakeEyes, chapter.get()), {"TLocationH::mMakeEyes", 4, 4}, ""},
        {"bat", Bind(&TLocationH::mMakeBat, chapter.get(), 0.0f), {"TLocationH::mMakeBat", 4, 8}, Float(0.0f)},
        {"figure", Bind(&TLocationH::mH2SpawnFigure, chapter.get(), 12.5f, -3.0f),
         {"TLocationH::mH2SpawnFigure", 4, 12}, Float(12.5f) + Float(-3.0f)},
        {"chest 3, bound", Bind(&TLocationH::mChestCallback3, chapter.get(), 7, true),
         {"TLocationH::mChestCallback3", 4, 9}, Int32(7) + std::string(1, '\1')},
        {"chest 3, shared", Bind(&TLocationH::mChestCallback3, chapter, 2, false),
         {"TLocationH::mChestCallback3", 5, 13}, Int32(2) + std::string(1, '\0')},
        {"trap won", Bind(&TLocationH::mCheesWin, chapter.get()), {"TLocationH::mCheesWin", 4, 4}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = RecordAfterOwner(chapter, c.cb);
        EXPECT_EQ(ReadHeader(record), c.header);
        EXPECT_EQ(record.substr(record.size() - c.values.size()), c.values);
        EXPECT_EQ(nsFunctionInfo::FindFunctionInfo(c.cb)->GetName(), c.header.name);
    }
    const boost::function<void(int, bool)> passed = Bind(&TLocationH::mChestCallback3, chapter.get(), _1, _2);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, passed)), (Header{"TLocationH::mChestCallback3", 2, 4}));
    const boost::function<void(int)> progress = Bind(&TLocationH::mStalProgressFun, chapter.get(), _1);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, progress)), (Header{"TLocationH::mStalProgressFun", 2, 4}));
}

// The sway's end: kind 4, size 12, the chapter then an empty waver; read
// back it leaves two fix-up records, the chapter's and the waver's.
TEST(TLocationH, TheSwaysEndCarriesAnEmptyWaverWithAFixUpOfItsOwn)
{
    const auto chapter = boost::make_shared<TLocationH>();
    const boost::function<void()> cb =
        Bind(&TLocationH::mSetStalWaver, chapter.get(), boost::shared_ptr<Tesmi::TWaver>());
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, cb)), (Header{"TLocationH::mSetStalWaver", 4, 12}));

    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
        ar << boost::shared_ptr<Tesmi::GamesBase>(chapter);
        Tesmi::SaveCallback(ar, cb);
    });
    Tesmi::StoredPointerScope fixups;
    boost::shared_ptr<Tesmi::GamesBase> provisional;
    boost::function<void()> loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
        ar >> provisional;
        Tesmi::LoadCallback(ar, loaded);
    });
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(Tesmi::StoredPointerFixups().size(), 2u);
    using F = decltype(&TLocationH::mSetStalWaver);
    const auto* binder = loaded.target<TBinder<F, TLocationH*, boost::shared_ptr<Tesmi::TWaver>>>();
    ASSERT_NE(binder, nullptr);
    EXPECT_FALSE(std::get<0>(binder->mValues));
}

// The three members bound to nothing still load into a click or use
// handler; a click record with a plain owner's kind and a shared owner's
// size is a damaged save, the shared owner's kind and size are read.
TEST(TLocationH, UnboundMembersLoadAndClickRecordsThatDoNotFitAreRefused)
{
    ActiveObject::ClickHandler toH3;
    EXPECT_TRUE(ReadsRecord("TLocationH::mGoToH3", 2, 4, toH3));
    for (const char* name : {"TLocationH::mPedestalTst3", "TLocationH::mReliefTest"}) {
        ActiveObject::UseHandler use;
        EXPECT_TRUE(ReadsRecord(name, 2, 4, use)) << name;
    }

    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationH::mCheesTrigger", 2, 8, click));
    EXPECT_TRUE(click.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationH::mCheesTrigger", 3, 8, click));
    using Shared = TBinder<decltype(&TLocationH::mCheesTrigger), boost::shared_ptr<TLocationH>,
                           nsFunctionInfo::Placeholder<1>>;
    EXPECT_NE(click.target<Shared>(), nullptr);

    boost::function<void()> none;
    EXPECT_FALSE(ReadsRecord("TLocationH::mCheesTrigger", 4, 4, none)) << "a click member has no bound form";
    EXPECT_TRUE(ReadsRecord("TLocationH::mHReturnFromMinigame", 4, 4, none));
}

}  // namespace
