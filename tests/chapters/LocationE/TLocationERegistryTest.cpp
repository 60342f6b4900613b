// Chapter E's 44 registered callbacks and their records: the names in
// order and the export key; one record per shape with a plain and a shared
// owner; the records a Continue refuses; a read-back callback calling the
// member on the live chapter; a damaged record in a real saved game.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "ChapterEFixture.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;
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
using Tesmi::TLocationE;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Float(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationE, RegistersItsFortyFourNamesInOrderOnceEachAndItsExportKey) {
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationE::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationE::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 44u);
    EXPECT_EQ(registered, expected);

    // A chapter held through a base pointer is written under its key and read
    // back as a new object made by the default constructor.
    const auto chapter = boost::make_shared<TLocationE>();
    const std::string bytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationE"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationE*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationE");
}

// One row per shape: the header, the bound values after the owner, and the
// registration that recognises the callback.
TEST(TLocationE, EachShapeWritesItsKindSizeAndValues) {
    const auto chapter = boost::make_shared<TLocationE>();
    struct Case {
        const char* what;
        boost::function<void()> cb;
        Header header;
        std::string values;
    };
    const Case bound[] = {
        {"list done", Bind(&TLocationE::mE5Win, chapter.get()), {"TLocationE::mE5Win", 4, 4}, ""},
        {"list done, shared", Bind(&TLocationE::mE5Win, chapter), {"TLocationE::mE5Win", 5, 8}, ""},
        {"button up", Bind(&TLocationE::mSetButtonPressed, chapter.get(), false),
         {"TLocationE::mSetButtonPressed", 4, 5}, std::string(1, '\0')},
        {"button up, shared", Bind(&TLocationE::mSetButtonPressed, chapter, true),
         {"TLocationE::mSetButtonPressed", 5, 9}, std::string(1, '\1')},
        {"blow", Bind(&TLocationE::mE2RockHit, chapter.get(), 3), {"TLocationE::mE2RockHit", 4, 8}, Int32(3)},
        {"blow, shared", Bind(&TLocationE::mE2RockHit, chapter, 3), {"TLocationE::mE2RockHit", 5, 12}, Int32(3)},
        {"button rises", Bind(&TLocationE::mE1DepressButton, chapter.get(), 3.0f),
         {"TLocationE::mE1DepressButton", 4, 8}, Float(3.0f)},
        {"button rises, shared", Bind(&TLocationE::mE1DepressButton, chapter, 1.5f),
         {"TLocationE::mE1DepressButton", 5, 12}, Float(1.5f)},
    };
    for (const Case& c : bound) {
        SCOPED_TRACE(c.what);
        const std::string record = RecordAfterOwner(chapter, c.cb);
        EXPECT_EQ(ReadHeader(record), c.header);
        EXPECT_EQ(record.substr(record.size() - c.values.size()), c.values);
        EXPECT_EQ(nsFunctionInfo::FindFunctionInfo(c.cb)->GetName(), c.header.name);
    }
    // The members given their arguments by the caller: a click, a use and the slot's callback.
    using Use = eUseResult(ActiveObject&, boost::shared_ptr<Item>&);
    using Slot = void(ItemSlot&, boost::shared_ptr<Item>&, bool);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, boost::function<void(ActiveObject&)>(
                                                        Bind(&TLocationE::mGotoE1, chapter.get(), _1)))),
              (Header{"TLocationE::mGotoE1", 2, 4}));
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, boost::function<void(ActiveObject&)>(
                                                        Bind(&TLocationE::mGotoE1, chapter, _1)))),
              (Header{"TLocationE::mGotoE1", 3, 8}));
    EXPECT_EQ(ReadHeader(RecordAfterOwner(
                  chapter, boost::function<Use>(Bind(&TLocationE::mE3Statute1Use, chapter.get(), _1, _2)))),
              (Header{"TLocationE::mE3Statute1Use", 2, 4}));
    EXPECT_EQ(ReadHeader(RecordAfterOwner(
                  chapter, boost::function<Slot>(Bind(&TLocationE::mE1ButSlotFun, chapter.get(), _1, _2, _3)))),
              (Header{"TLocationE::mE1ButSlotFun", 2, 4}));
}

// Records read back: the click handler's shared owner, and the refusals: a
// plain owner with a shared owner's size, a bound record whose size does
// not fit, a no-argument record naming a member with a reference argument,
// and one with the caller's kind for a member without arguments.
TEST(TLocationE, RecordsThatDoNotFitTheirMemberAreRefused) {
    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationE::mGotoE1", 2, 8, click));
    EXPECT_TRUE(click.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationE::mGotoE1", 2, 4, click));
    EXPECT_TRUE(ReadsRecord("TLocationE::mGotoE1", 3, 8, click));
    using Shared =
        TBinder<decltype(&TLocationE::mGotoE1), boost::shared_ptr<TLocationE>, nsFunctionInfo::Placeholder<1>>;
    EXPECT_NE(click.target<Shared>(), nullptr);

    boost::function<void()> none;
    EXPECT_TRUE(ReadsRecord("TLocationE::mE5Win", 4, 4, none));
    none.clear();
    EXPECT_FALSE(ReadsRecord("TLocationE::mE5Win", 4, 7, none));
    EXPECT_FALSE(ReadsRecord("TLocationE::mE5Win", 2, 4, none));
    EXPECT_FALSE(ReadsRecord("TLocationE::mE3Statute1Use", 4, 4, none));
    EXPECT_FALSE(ReadsRecord("TLocationE::mGotoE1", 4, 4, none));
    EXPECT_FALSE(ReadsRecord("TLocationE::mE2RockHit", 4, 4, none));
}

// A callback read back after its chapter is bound, by the fix-ups, to the
// live chapter: calling it changes the live chapter only.
TEST(TLocationE, AReadBackCallbackCallsTheMemberOnTheLiveChapter) {
    const auto saved = boost::make_shared<TLocationE>();
    const auto live = boost::make_shared<TLocationE>();
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared owner" : "plain owner");
        live->mSetButtonPressed(false);
        const boost::function<void()> cb = shared ? boost::function<void()>(Bind(&TLocationE::mSetButtonPressed, saved, true))
                                                  : Bind(&TLocationE::mSetButtonPressed, saved.get(), true);
        Tesmi::StoredPointerScope fixups;
        boost::function<void()> loaded = RoundTrip(saved, cb, live);
        ASSERT_FALSE(loaded.empty());
        loaded();
        EXPECT_TRUE(live->IsButtonPressed());
        EXPECT_FALSE(saved->IsButtonPressed());
    }
}

// A record of an unknown name, or of a kind and size its member refuses, in
// the chapter's saved game: Continue sets the chapter up afresh and keeps
// the file aside as "<name>.bad".
TEST(TLocationE, ADamagedCallbackRecordSetsTheChapterUpAfresh) {
    using namespace LocationETest;
    const std::string name = "TLocationE::mE3Statute1Use";
    const std::string record = std::string(1, '\0') + Int32(static_cast<std::int32_t>(name.size())) + name;
    for (const bool unknown : {true, false}) {
        SCOPED_TRACE(unknown ? "unknown name" : "kind 2 with size 8");
        GameHarness game;
        std::string path, damaged;
        game.Run([&](GameHarness& g) {
            TLocationE* e = OpenChapter(g);
            ASSERT_NE(e, nullptr);
            Goto(g, *e, 2);
            g.CloseWindow();
        });
        for (const std::string& file : game.UserFiles())
            if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0) path = game.UserFolder() + file;
        ASSERT_FALSE(path.empty());
        std::string bytes = TestSupport::ReadFile(path);
        const std::size_t at = bytes.find(record);
        ASSERT_NE(at, std::string::npos) << "no record of the statue's use handler";
        if (unknown)
            bytes[at + record.size() - 1] = '!';
        else
            bytes.replace(at + record.size(), 8, Int32(2) + Int32(8));
        damaged = bytes;
        TestSupport::WriteFile(path, bytes);

        game.Run([&](GameHarness& g) {
            TLocationE* e = ContinueChapter(g);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->CurrentSubNumber(), 1) << "set up afresh";
            g.CloseWindow();
        });
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), damaged);
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

}  // namespace
