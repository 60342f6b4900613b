// Chapter L's records in a saved game: the chest's click, the handle's
// spawn with its place and the end of the game, byte by byte; records whose
// kind or size does not fit their member are refused; the chest's stage
// callback, bound with the chest itself, has no registered form.
#include <cstdint>
#include <string>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "../ChapterCallbackRecords.h"
#include "chapters/LocationL/TLocationL.h"
#include "minigames/Rotate/TRotateGame.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace {

using ChapterCallbackRecords::ReadsRecord;
using ChapterCallbackRecords::RecordAfterOwner;
using nsFunctionInfo::_1;
using nsFunctionInfo::Bind;
using SaveTest::Header;
using SaveTest::ReadHeader;
using Tesmi::ActiveObject;
using Tesmi::TLocationL;

std::string Int32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// The chest's click: the absent byte, the name's length and characters,
// kind 2, size 4, then the chapter. The handle's spawn and the end: kind 4
// with the chapter's pointer, the spawn's x and y after it.
TEST(TLocationL, TheChestsClickTheHandlesSpawnAndTheEndAreWrittenWithTheirKindsSizesAndValues) {
    const auto chapter = boost::make_shared<TLocationL>();
    const ActiveObject::ClickHandler click = Bind(&TLocationL::mL1ChestClick, chapter.get(), _1);
    const std::string clickRecord = RecordAfterOwner(chapter, click);
    const std::string clickHead = std::string(1, '\0') + Int32(25) + "TLocationL::mL1ChestClick" + Int32(2) + Int32(4);
    ASSERT_GT(clickRecord.size(), clickHead.size());
    EXPECT_EQ(clickRecord.substr(0, clickHead.size()), clickHead);

    const boost::function<void()> spawn = Bind(&TLocationL::mL1SpawnDoorhandle, chapter.get(), 880, -3);
    const std::string spawnRecord = RecordAfterOwner(chapter, spawn);
    EXPECT_EQ(ReadHeader(spawnRecord), (Header{"TLocationL::mL1SpawnDoorhandle", 4, 12}));
    ASSERT_GE(spawnRecord.size(), 8u);
    EXPECT_EQ(spawnRecord.substr(spawnRecord.size() - 8), Int32(880) + Int32(-3)) << "x, then y";

    const boost::function<void()> end = Bind(&TLocationL::mFinalAction, chapter.get());
    const std::string endRecord = RecordAfterOwner(chapter, end);
    EXPECT_EQ(ReadHeader(endRecord), (Header{"TLocationL::mFinalAction", 4, 4}));
    const std::string endHead = std::string(1, '\0') + Int32(24) + "TLocationL::mFinalAction" + Int32(4) + Int32(4);
    ASSERT_GT(endRecord.size(), endHead.size());
    EXPECT_EQ(endRecord.substr(0, endHead.size()), endHead);
    EXPECT_EQ(endRecord.substr(endHead.size()), clickRecord.substr(clickHead.size())) << "the chapter alone follows";
}

// A Continue refuses each as a damaged save: a click record with a shared
// owner's size, a no-argument record of any size but a plain owner's, the
// spawn without its two values.
TEST(TLocationL, RecordsThatDoNotFitTheirMemberAreRefused) {
    ActiveObject::ClickHandler click;
    EXPECT_FALSE(ReadsRecord("TLocationL::mL1ChestClick", 2, 8, click));
    EXPECT_TRUE(click.empty()) << "the callback keeps what it held";
    EXPECT_TRUE(ReadsRecord("TLocationL::mL1ChestClick", 2, 4, click));

    boost::function<void()> none;
    EXPECT_FALSE(ReadsRecord("TLocationL::mFinalAction", 4, 7, none));
    EXPECT_FALSE(ReadsRecord("TLocationL::mDoors2Open", 4, 7, none));
    EXPECT_FALSE(ReadsRecord("TLocationL::mL1SpawnDoorhandle", 4, 4, none));
    EXPECT_TRUE(ReadsRecord("TLocationL::mFinalAction", 4, 4, none));
}

// The rotation game's stage report, bound with the chest by reference as
// the chapter binds it: no registered form holds it, so a saved game could
// only write it as absent (the minigame is never saved: a Continue makes it
// anew with a fresh callback).
TEST(TLocationL, TheChestsStageCallbackHasNoRegisteredForm) {
    const auto chapter = boost::make_shared<TLocationL>();
    ActiveObject chest;
    const Tesmi::TRotateGame::StageSolvedCallback stage =
        boost::bind(&TLocationL::mL1ChestGameWin, chapter.get(), boost::ref(chest), boost::placeholders::_1,
                    boost::placeholders::_2);
    EXPECT_EQ(nsFunctionInfo::FindFunctionInfo(stage), nullptr);
    // Its registered name is found, with the chapter's click shape for the chest.
    EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName("TLocationL::mL1ChestGameWin"), nullptr);
}

}  // namespace
