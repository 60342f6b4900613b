// Chapter J's 14 registered callbacks and their records: the names in order
// and the export key, the gate's click record byte by byte, the search's
// completion with nothing after its chapter, the hand-over's codes, and the
// reference-argument members read only with their own arguments.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "chapters/LocationJ/TLocationJ.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using nsFunctionInfo::_1;
using nsFunctionInfo::Bind;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::TLocationJ;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationJ, RegistersItsFourteenNamesInOrderAndItsExportKey)
{
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationJ::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationJ::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 14u);
    EXPECT_EQ(registered, expected);

    const auto chapter = boost::make_shared<TLocationJ>();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationJ"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationJ*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationJ");
}

// The gate's click: byte 0, u32 24 and the name, i32 2, i32 4, the chapter;
// the search's completion: i32 4, i32 4, the chapter and nothing after it.
TEST(TLocationJ, TheGatesClickAndTheSearchsCompletionAreWrittenWithTheChapterAndNothingMore)
{
    const auto chapter = boost::make_shared<TLocationJ>();
    const ActiveObject::ClickHandler click = Bind(&TLocationJ::mJ1GateClick, chapter.get(), _1);
    const std::string record = RecordAfterOwner(chapter, click);
    const std::string head = std::string(1, '\0') + Int32(24) + "TLocationJ::mJ1GateClick" + Int32(2) + Int32(4);
    ASSERT_GT(record.size(), head.size());
    EXPECT_EQ(record.substr(0, head.size()), head);

    const boost::function<void()> done = Bind(&TLocationJ::mJ1OnHoCompletedDel, chapter.get());
    const std::string doneRecord = RecordAfterOwner(chapter, done);
    EXPECT_EQ(ReadHeader(doneRecord), (Header{"TLocationJ::mJ1OnHoCompletedDel", 4, 4}));
    const std::string doneHead =
        std::string(1, '\0') + Int32(31) + "TLocationJ::mJ1OnHoCompletedDel" + Int32(4) + Int32(4);
    ASSERT_GT(doneRecord.size(), doneHead.size());
    EXPECT_EQ(doneRecord.substr(0, doneHead.size()), doneHead);
    EXPECT_EQ(doneRecord.substr(doneHead.size()), record.substr(head.size())) << "the chapter alone follows";
}

// The hand-over: a click record's codes into a no-argument callback are
// refused, the bound forms' codes are read.
TEST(TLocationJ, TheHandOverIsReadOnlyWithTheBoundFormsCodes)
{
    boost::function<void()> next;
    EXPECT_FALSE(ReadsRecord("TLocationJ::mJ1NextLevel", 2, 4, next));
    EXPECT_TRUE(next.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationJ::mJ1NextLevel", 4, 4, next));
    boost::function<void()> shared;
    EXPECT_TRUE(ReadsRecord("TLocationJ::mJ1NextLevel", 5, 8, shared));
}

// The members taking references load only into a callback of their own
// arguments, with a plain or a shared chapter.
TEST(TLocationJ, ReferenceArgumentMembersLoadOnlyWithTheirOwnArguments)
{
    for (const std::int32_t kind : {2, 3}) {
        const std::int32_t size = kind == 2 ? 4 : 8;
        boost::function<bool(boost::shared_ptr<Tesmi::Item>&, int, int)> piece;
        EXPECT_TRUE(ReadsRecord("TLocationJ::mJ1PieceFun", kind, size, piece)) << kind;
        boost::function<void(ActiveObject&, bool)> trace;
        EXPECT_TRUE(ReadsRecord("TLocationJ::mJ1ShowTrace", kind, size, trace)) << kind;
        ActiveObject::UseHandler use;
        EXPECT_TRUE(ReadsRecord("TLocationJ::mJ1HandheldItemUse", kind, size, use)) << kind;
    }
    boost::function<bool(boost::shared_ptr<Tesmi::Item>&, int, int)> piece;
    EXPECT_FALSE(ReadsRecord("TLocationJ::mJ1PieceFun", 2, 8, piece));
    for (const char* name : {"TLocationJ::mJ1PieceFun", "TLocationJ::mJ1ShowTrace", "TLocationJ::mJ1GateClick"}) {
        boost::function<void()> none;
        EXPECT_FALSE(ReadsRecord(name, 4, 4, none)) << name;
    }
}

}  // namespace
