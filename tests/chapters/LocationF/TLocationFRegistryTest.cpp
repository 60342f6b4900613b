// Chapter F's 26 registered callbacks and their records: the names in order
// with the export keys of the chapter and its hint kind, the bytes each form
// the chapter binds is written as, a bool and an int bound together, and the
// records a Continue refuses.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "chapters/LocationF/PatternHint.h"
#include "chapters/LocationF/TLocationF.h"
#include "game/Item.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::Bind;
using nsFunctionInfo::TBinder;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::eUseResult;
using Tesmi::Item;
using Tesmi::TLocationF;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Float(float value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TLocationF, RegistersItsTwentySixNamesInOrderAndTheExportKeysOfItselfAndItsHint)
{
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationF::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationF::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 26u);
    EXPECT_EQ(registered, expected);
    // The figure's handler has no name: no saved game keeps it.
    EXPECT_FALSE(nsFunctionInfo::FindFunctionInfoByName("TLocationF::FigureClick"));

    const auto chapter = boost::make_shared<TLocationF>();
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    EXPECT_NE(bytes.find("TLocationF"), std::string::npos);
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationF*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationF");

    // A pattern hint held as a hint is written under its key and read back
    // as a pattern hint with its target.
    using Hint = Tesmi::TakeUseGamesBase::cHintBase;
    const auto hint = boost::make_shared<Tesmi::PatternHint>(chapter.get(), 155, nullptr, 4);
    const std::string hintBytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Hint>(hint); });
    EXPECT_NE(hintBytes.find("PatternHint"), std::string::npos);
    boost::shared_ptr<Hint> read;
    SaveTest::Load(hintBytes, [&](Tesmi::SaveIArchive& ar) { ar >> read; });
    const auto* pattern = dynamic_cast<Tesmi::PatternHint*>(read.get());
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->mTargetPattern, 4);
    EXPECT_EQ(pattern->mId, 155);
}

// Each form the chapter binds, as written after the chapter: the absent
// byte and the name for the click handler, then kind, size and the values.
TEST(TLocationF, TheChaptersCallbacksAreWrittenWithTheirKindsSizesAndValues)
{
    const auto chapter = boost::make_shared<TLocationF>();
    const ActiveObject::ClickHandler locker = Bind(&TLocationF::mF1Locker1Click, chapter.get(), _1);
    const std::string lockerRecord = RecordAfterOwner(chapter, locker);
    ASSERT_GE(lockerRecord.size(), 40u);
    EXPECT_EQ(lockerRecord.substr(0, 40),
              std::string(1, '\0') + Int32(27) + "TLocationF::mF1Locker1Click" + Int32(2) + Int32(4));

    struct Case {
        const char* what;
        boost::function<void()> cb;
        Header header;
        std::string values;
    };
    const Case cases[] = {
        {"locker 1's prize", Bind(&TLocationF::mF1MatchingWinFin, chapter.get(), 0),
         {"TLocationF::mF1MatchingWinFin", 4, 8}, Int32(0)},
        {"locker 2's prize", Bind(&TLocationF::mF1MatchingWinFin, chapter.get(), 1),
         {"TLocationF::mF1MatchingWinFin", 4, 8}, Int32(1)},
        {"mask 3 stops turning", Bind(&TLocationF::mF1SetMaskRotating, chapter.get(), false, 2),
         {"TLocationF::mF1SetMaskRotating", 4, 9}, std::string(1, '\0') + Int32(2)},
        {"mask turning, shared", Bind(&TLocationF::mF1SetMaskRotating, chapter, true, 2),
         {"TLocationF::mF1SetMaskRotating", 5, 13}, std::string(1, '\1') + Int32(2)},
        {"gold list done", Bind(&TLocationF::mF1HOWin, chapter.get()), {"TLocationF::mF1HOWin", 4, 4}, ""},
        {"gate lifts", Bind(&TLocationF::mF1OpenGate, chapter.get()), {"TLocationF::mF1OpenGate", 4, 4}, ""},
        {"search starts", Bind(&TLocationF::mF1StartHo, chapter.get()), {"TLocationF::mF1StartHo", 4, 4}, ""},
        {"flash", Bind(&TLocationF::mF1FlashAnim, chapter.get(), 0.0f), {"TLocationF::mF1FlashAnim", 4, 8},
         Float(0.0f)},
        {"fish", Bind(&TLocationF::mF1FishAnim, chapter.get(), 0.0f), {"TLocationF::mF1FishAnim", 4, 8}, Float(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = RecordAfterOwner(chapter, c.cb);
        EXPECT_EQ(ReadHeader(record), c.header);
        EXPECT_EQ(record.substr(record.size() - c.values.size()), c.values);
    }
    // With its arguments left to the caller the mask's member is kind 2, size 4.
    const boost::function<void(bool, int)> open = Bind(&TLocationF::mF1SetMaskRotating, chapter.get(), _1, _2);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, open)), (Header{"TLocationF::mF1SetMaskRotating", 2, 4}));
}

// The bool and the int come back in their order onto the live chapter.
TEST(TLocationF, ARebuiltMaskCallbackSetsTheLiveChaptersFlag)
{
    const auto chapter = boost::make_shared<TLocationF>();
    const auto live = boost::make_shared<TLocationF>();
    const boost::function<void()> cb = Bind(&TLocationF::mF1SetMaskRotating, chapter.get(), true, 1);
    Tesmi::StoredPointerScope fixups;
    boost::function<void()> loaded = RoundTrip(chapter, cb, live);
    ASSERT_FALSE(loaded.empty());
    loaded();
    EXPECT_TRUE(live->IsMaskRotating(1));
    EXPECT_FALSE(live->IsMaskRotating(0) || live->IsMaskRotating(2));
    EXPECT_FALSE(chapter->IsMaskRotating(1));
}

// A record of the member with a null owner of the kind's form read into the
// callback; false when it is refused.
template <class Sig>
bool ReadsRecord(const char* name, std::int32_t kind, std::int32_t size, boost::function<Sig>& cb,
                 const std::string& values = {})
{
    const auto* info = nsFunctionInfo::FindFunctionInfoByName(name);
    if (!info) {
        ADD_FAILURE() << "no " << name;
        return false;
    }
    const std::string head = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) {
            ar << kind << size;
            if (kind == 3 || kind == 5)
                ar << boost::shared_ptr<Tesmi::GamesBase>();
            else
                ar << static_cast<Tesmi::GamesBase*>(nullptr);
        },
        true);
    Tesmi::StoredPointerScope fixups;
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(cb);
    try {
        SaveTest::Load(head + values, [&](Tesmi::SaveIArchive& ar) { info->Load(ar, wrapper); }, true);
    } catch (const nsFunctionInfo::xCallbackError&) {
        return false;
    }
    return !cb.empty();
}

// A use handler's record with a shared owner is read; with kind 4 it is a
// damaged record, as is a bound record whose size does not fit its member.
TEST(TLocationF, RecordsThatDoNotFitTheirMemberAreRefused)
{
    using Use = eUseResult(ActiveObject&, boost::shared_ptr<Item>&);
    boost::function<Use> use;
    EXPECT_TRUE(ReadsRecord("TLocationF::mF1MaskUse1", 3, 8, use));
    using Shared = TBinder<decltype(&TLocationF::mF1MaskUse1), boost::shared_ptr<TLocationF>,
                           nsFunctionInfo::Placeholder<1>, nsFunctionInfo::Placeholder<2>>;
    EXPECT_NE(use.target<Shared>(), nullptr);
    boost::function<void()> none;
    EXPECT_FALSE(ReadsRecord("TLocationF::mF1MaskUse1", 4, 4, none));
    EXPECT_TRUE(none.empty()) << "the callback keeps what it held";

    EXPECT_TRUE(ReadsRecord("TLocationF::mF1SetMaskRotating", 4, 9, none, std::string(1, '\0') + Int32(2)));
    boost::function<void()> wrongSize;
    EXPECT_FALSE(ReadsRecord("TLocationF::mF1SetMaskRotating", 4, 8, wrongSize, Int32(2)));
    EXPECT_FALSE(ReadsRecord("TLocationF::mF1HOWin", 2, 4, wrongSize));
    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationF::mF1GateClick", 2, 8, click));
}

}  // namespace
