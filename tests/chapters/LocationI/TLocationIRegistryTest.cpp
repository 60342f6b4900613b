// Chapter I's 43 registered callbacks and their records: the names in order
// and the export key, the stalactites' click byte by byte, a plain and a
// shared owner of each of the five member shapes with their bound values,
// the records the registry refuses, the members bound to nothing, a read
// back callback acting on the live chapter, and a use handler's name in a
// no-argument record making the saved game a damaged one.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "core/Crc32.h"
#include "IFixture.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::Bind;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::TLocationI;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Float(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationI, RegistersItsFortyThreeNamesInOrderAndItsExportKey) {
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationI::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationI::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 43u);
    EXPECT_EQ(registered, expected);

    const auto chapter = boost::make_shared<TLocationI>();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationI"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationI*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationI");
}

TEST(TLocationI, TheStalactitesClickIsWrittenWithKindTwoAndTheChapter) {
    const auto chapter = boost::make_shared<TLocationI>();
    const ActiveObject::ClickHandler click = Bind(&TLocationI::mStalsClick, chapter.get(), _1);
    const std::string record = RecordAfterOwner(chapter, click);
    const std::string head = std::string(1, '\0') + Int32(23) + "TLocationI::mStalsClick" + Int32(2) + Int32(4);
    ASSERT_GT(record.size(), head.size());
    EXPECT_EQ(record.substr(0, head.size()), head);
}

// A plain and a shared owner of each shape: kind, size and the values after the chapter.
TEST(TLocationI, EachShapeWritesItsKindsSizesAndValues) {
    const auto chapter = boost::make_shared<TLocationI>();
    struct Case {
        const char* what;
        std::string record;
        Header header;
        std::string values;
    };
    const ActiveObject::ClickHandler click = Bind(&TLocationI::mIslands2Click, chapter.get(), _1);
    const ActiveObject::ClickHandler sharedClick = Bind(&TLocationI::mIslands2Click, chapter, _1);
    const ActiveObject::UseHandler use = Bind(&TLocationI::mBridgeTest, chapter.get(), _1, _2);
    const ActiveObject::UseHandler sharedUse = Bind(&TLocationI::mBridgeTest, chapter, _1, _2);
    const boost::function<void(int)> passedInt = Bind(&TLocationI::mWinSliders, chapter.get(), _1);
    const boost::function<void(float)> passedFloat = Bind(&TLocationI::mFishAnim, chapter, _1);
    const Case cases[] = {
        {"click", RecordAfterOwner(chapter, click), {"TLocationI::mIslands2Click", 2, 4}, ""},
        {"click, shared", RecordAfterOwner(chapter, sharedClick), {"TLocationI::mIslands2Click", 3, 8}, ""},
        {"use", RecordAfterOwner(chapter, use), {"TLocationI::mBridgeTest", 2, 4}, ""},
        {"use, shared", RecordAfterOwner(chapter, sharedUse), {"TLocationI::mBridgeTest", 3, 8}, ""},
        {"trap won", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mWinTrap, chapter.get()))),
         {"TLocationI::mWinTrap", 4, 4}, ""},
        {"trap won, shared", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mWinTrap, chapter))),
         {"TLocationI::mWinTrap", 5, 8}, ""},
        {"gate 2 won", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mWinSliders, chapter.get(), 1))),
         {"TLocationI::mWinSliders", 4, 8}, Int32(1)},
        {"gate 1 won", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mWinSliders, chapter.get(), 0))),
         {"TLocationI::mWinSliders", 4, 8}, Int32(0)},
        {"gate 2 won, shared", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mWinSliders, chapter, 1))),
         {"TLocationI::mWinSliders", 5, 12}, Int32(1)},
        {"gate index passed", RecordAfterOwner(chapter, passedInt), {"TLocationI::mWinSliders", 2, 4}, ""},
        {"fish", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mFishAnim, chapter.get(), 0.0f))),
         {"TLocationI::mFishAnim", 4, 8}, Float(0.0f)},
        {"fish, shared", RecordAfterOwner(chapter, boost::function<void()>(Bind(&TLocationI::mFishAnim, chapter, 2.5f))),
         {"TLocationI::mFishAnim", 5, 12}, Float(2.5f)},
        {"fish delay passed", RecordAfterOwner(chapter, passedFloat), {"TLocationI::mFishAnim", 3, 8}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadHeader(c.record), c.header);
        EXPECT_EQ(c.record.substr(c.record.size() - c.values.size()), c.values);
    }
}

// The records the registry refuses (a size that is not the shape's, a
// reference member in a no-argument callback) and those it reads, the
// three members bound to nothing included.
TEST(TLocationI, RecordsThatDoNotFitAreRefusedAndUnboundMembersStillLoad) {
    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationI::mStalsClick", 2, 8, click));
    EXPECT_TRUE(click.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationI::mStalsClick", 3, 8, click));
    using Shared = nsFunctionInfo::TBinder<decltype(&TLocationI::mStalsClick), boost::shared_ptr<TLocationI>,
                                           nsFunctionInfo::Placeholder<1>>;
    EXPECT_NE(click.target<Shared>(), nullptr);

    boost::function<void()> none;
    EXPECT_FALSE(ReadsRecord("TLocationI::mWinTrap", 4, 7, none)) << "only the size the shape writes";
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(ReadsRecord("TLocationI::mWinTrap", 4, 4, none));
    none.clear();
    EXPECT_FALSE(ReadsRecord("TLocationI::mBarrelTest", 4, 4, none)) << "a use handler has no bound form";
    EXPECT_FALSE(ReadsRecord("TLocationI::mGotoI1Click", 4, 4, none));

    ActiveObject::UseHandler use;
    EXPECT_TRUE(ReadsRecord("TLocationI::mStalsTest", 2, 4, use));
    for (const char* name : {"TLocationI::mI1AllowI3", "TLocationI::mI3StartHO"}) {
        boost::function<void()> step;
        EXPECT_TRUE(ReadsRecord(name, 4, 4, step)) << name;
    }
}

// Read back after its chapter, a callback is bound to the live chapter by
// the fix-ups: calling it changes the live chapter only.
TEST(TLocationI, AReadBackCallbackCallsTheMemberOnTheLiveChapter) {
    const auto saved = boost::make_shared<TLocationI>();
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared owner" : "plain owner");
        const auto live = boost::make_shared<TLocationI>();
        const boost::function<void()> cb = shared ? boost::function<void()>(Bind(&TLocationI::mWinSliders, saved, 1))
                                                  : Bind(&TLocationI::mWinSliders, saved.get(), 1);
        Tesmi::StoredPointerScope fixups;
        boost::function<void()> loaded = RoundTrip(saved, cb, live);
        ASSERT_FALSE(loaded.empty());
        loaded();
        EXPECT_TRUE(live->IsGateOpen(1));
        EXPECT_FALSE(saved->IsGateOpen(1));
    }
}

// A no-argument record in the chapter's saved game that names a use
// handler: Continue sets the chapter up afresh and keeps the file aside as
// "<name>.bad".
TEST(TLocationI, AUseHandlersNameInANoArgumentRecordIsADamagedSave) {
    using namespace LocationITest;
    const std::string from = "TLocationI::mMakeTreesSound";
    const std::string to = "TLocationI::mBarrelTest";
    const auto head = [](const std::string& name) {
        return std::string(1, '\0') + Int32(static_cast<std::int32_t>(name.size())) + name;
    };
    GameHarness game;
    std::string path, damaged;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->mWinTrap();
        g.Seconds(1);
        g.CloseWindow();
    });
    for (const std::string& file : game.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0) path = game.UserFolder() + file;
    ASSERT_FALSE(path.empty());
    std::string bytes = TestSupport::ReadFile(path);
    ASSERT_GT(bytes.size(), 4u);
    // The archive without its checksum, changed, then sealed again: only the record is wrong.
    bytes.resize(bytes.size() - 4);
    const std::size_t at = bytes.find(head(from));
    ASSERT_NE(at, std::string::npos) << "no record of the tree sounds' step";
    bytes.replace(at, head(from).size(), head(to));
    const std::uint32_t crc = Tesmi::UpdateCrc32(bytes.size(), 0, bytes.data());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    damaged = bytes;
    TestSupport::WriteFile(path, bytes);

    game.Run([&](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->IsTrapWon()) << "set up afresh";
        g.CloseWindow();
    });
    EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), damaged);
}

}  // namespace
