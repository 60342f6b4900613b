// Chapter K's 55 registered callbacks and their records: the names in order
// and the export key, the bytes of a click, of the bound members with their
// values and of a no-argument member, the kinds a member refuses, the two
// spellings of the way back to K1, and a damaged record in a real saved game.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "KFixture.h"
#include "core/Crc32.h"
#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;
using nsFunctionInfo::_1;
using nsFunctionInfo::Bind;
using nsFunctionInfo::TBinder;
using Tesmi::ActiveObject;
using Tesmi::TLocationK;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A record's head: byte 0, the name's length and the name, the kind, the size.
std::string Head(const std::string& name, std::int32_t kind, std::int32_t size) {
    return std::string(1, '\0') + Int32(static_cast<std::int32_t>(name.size())) + name + Int32(kind) + Int32(size);
}

TEST(TLocationK, RegistersItsFiftyFiveNamesInOrderOnceEachAndItsExportKey) {
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationK::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationK::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 55u);
    EXPECT_EQ(registered, expected);

    // The way back to K1 by the object and without it: two entries.
    const auto* byObject = nsFunctionInfo::FindFunctionInfoByName("TLocationK::mGotoK1");
    const auto* plain = nsFunctionInfo::FindFunctionInfoByName("TLocationK::mGoToK1");
    ASSERT_NE(byObject, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(byObject, plain);

    const auto chapter = boost::make_shared<TLocationK>();
    const std::string bytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationK"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationK*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationK");
}

// Each record: its head, then the chapter, then the bound values in
// argument order; read back, the callback holds the live chapter, the member
// and the values.
TEST(TLocationK, RecordsHoldTheKindSizeChapterAndBoundValues) {
    const auto chapter = boost::make_shared<TLocationK>();
    const auto live = boost::make_shared<TLocationK>();
    const std::string owner = RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationK::mK1EndLightning,
                                                                                       chapter.get())));
    const std::string endHead = Head("TLocationK::mK1EndLightning", 4, 4);
    ASSERT_GT(owner.size(), endHead.size());
    EXPECT_EQ(owner.substr(0, endHead.size()), endHead);
    // What follows the head of the no-argument member: the chapter alone.
    const std::string chapterBytes = owner.substr(endHead.size());

    const ActiveObject::ClickHandler click = Bind(&TLocationK::mK1GateClick, chapter.get(), _1);
    EXPECT_EQ(RecordAfterOwner(chapter, click), Head("TLocationK::mK1GateClick", 2, 4) + chapterBytes);

    struct Row {
        const char* name;
        boost::function<void()> cb;
        std::int32_t size;
        std::string values;
    };
    const Row rows[] = {
        {"TLocationK::mK2ClearEssence", Bind(&TLocationK::mK2ClearEssence, chapter.get(), 3), 8, Int32(3)},
        {"TLocationK::mShowBaloonK2", Bind(&TLocationK::mShowBaloonK2, chapter.get(), 2, true), 9,
         Int32(2) + std::string(1, '\1')},
        {"TLocationK::mShowBaloonK3", Bind(&TLocationK::mShowBaloonK3, chapter.get(), false), 5,
         std::string(1, '\0')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RecordAfterOwner(chapter, row.cb), Head(row.name, 4, row.size) + chapterBytes + row.values);
    }

    Tesmi::StoredPointerScope fixups;
    const boost::function<void()> loaded =
        RoundTrip(chapter, boost::function<void()>(Bind(&TLocationK::mShowBaloonK2, chapter.get(), 2, true)), live);
    using Binder = TBinder<void (TLocationK::*)(int, bool), TLocationK*, int, bool>;
    const auto* binder = loaded.target<Binder>();
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->mFunction, &TLocationK::mShowBaloonK2);
    EXPECT_EQ(binder->mOwner, live.get());
    EXPECT_EQ(binder->mValues, std::make_tuple(2, true));
}

// The kinds and sizes a member takes: the shared forms (5 for bound values,
// 3 for a click) are read; a no-argument member is refused with a click's
// kind, plain (2, 4) or shared (3, 8).
TEST(TLocationK, RecordsAreReadOnlyWithTheirMembersKinds) {
    boost::function<void()> shared;
    EXPECT_TRUE(ReadsRecord("TLocationK::mK1EndLightning", 5, 8, shared));
    ActiveObject::ClickHandler click;
    EXPECT_TRUE(ReadsRecord("TLocationK::mK1GateClick", 3, 8, click));
    for (const auto& [kind, size] : {std::pair<std::int32_t, std::int32_t>{2, 4}, {3, 8}}) {
        SCOPED_TRACE(kind);
        boost::function<void()> none;
        EXPECT_FALSE(ReadsRecord("TLocationK::mK1EndLightning", kind, size, none));
        EXPECT_TRUE(none.empty()) << "the callback keeps what it held";
    }
}

// The essence's clear, saved within its 2 s as a void(int) of kind 4, given
// the size 99: Continue sets the chapter up afresh and keeps the file aside
// as "<name>.bad".
TEST(TLocationK, ADamagedCallbackRecordSetsTheChapterUpAfresh) {
    using namespace LocationKTest;
    const std::string name = "TLocationK::mK2ClearEssence";
    const std::string head = Head(name, 4, 8);
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        EndLightning(g, *c);
        boost::shared_ptr<Tesmi::Item> water = MakeItem(*c, TLocationK::kEssences[1]);
        ASSERT_EQ(c->mK2AltarUse(*c->GetK2Altar(), water), Tesmi::eUseRefused);
        g.Seconds(0.5f);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    std::string path;
    for (const std::string& file : game.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0) path = game.UserFolder() + file;
    ASSERT_FALSE(path.empty());
    std::string bytes = TestSupport::ReadFile(path);
    const std::size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos) << "no record of the essence's clear";
    bytes.replace(at + head.size() - 4, 4, Int32(99));
    // The file's checksum made anew over the changed bytes: the record alone is damaged.
    bytes.resize(bytes.size() - 4);
    bytes += Int32(static_cast<std::int32_t>(Tesmi::UpdateCrc32(bytes.size(), 0, bytes.data())));
    TestSupport::WriteFile(path, bytes);

    game.Run([](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->IsFiguresDone()) << "set up afresh";
        EXPECT_EQ(c->GetFiguresPlaced(), 0);
        g.CloseWindow();
    });
    EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), bytes);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
