// Chapter D's part of the saved game: its fixed order of flags and counters
// right after the set-up, games closed in D1, D2 and D3 continued where they
// stood, without the entry actions of the saved sub-location, with the two
// steps a save cannot keep put back, and another chapter's save not read.
#include "D23Fixture.h"

#include "game/HiddenObjectsList.h"
#include "scene/ObjectsContainer.h"
#include "scenegraph/SaveArchive.h"
#include "resources/ResourceManager.h"
#include "scenegraph/TCommand.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterDSteps.h"
#include "shell/TMenuIntereface.h"
#include "game/ChangeLocationPtr.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "support/ArchiveBytes.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <boost/archive/basic_archive.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace LocationD23Test;

namespace {

TLocationD* ContinueChapter(GameHarness& g) {
    g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    return WaitForChapter(g);
}

boost::shared_ptr<Tesmi::Item> LyingWheel(TLocationD& d) {
    for (const auto& object : d.GetD3().mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == "Wheel") return item;
    return nullptr;
}

// The shadow command is one of the screen's pending commands.
bool PendingShadow(TLocationD& d) {
    const auto& shadow = d.GetShadowCommand();
    if (!shadow) return false;
    for (const auto& command : d.GetCommandManager().GetCommands())
        if (command == shadow) return !shadow->IsFinished();
    return false;
}

// The fire's looping sound is playing.
bool FireHeard(GameHarness& g, TLocationD& d) {
    const int id = g.App().GetResourceManager()->FindSoundId(TLocationD::kFireSound);
    for (const auto& sound : d.GetPlayingSounds())
        if (sound.mSoundId == id) return true;
    return false;
}

void Click(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    const auto object = Object(sub, name);
    ASSERT_TRUE(object && object->mClickHandler) << name;
    object->mClickHandler(*object);
}

// The fire slots' click handler has no registered name: the location's save
// writes the slots without it, and so do the two writers below.
class FireSlotHandlersAside {
public:
    explicit FireSlotHandlersAside(TLocationD& d) : mSlots(d.GetFireSlots()) {
        for (const auto& slot : mSlots) {
            mHandlers.push_back(slot->mClickHandler);
            slot->mClickHandler.clear();
        }
    }
    ~FireSlotHandlersAside() {
        for (std::size_t i = 0; i < mSlots.size(); ++i) mSlots[i]->mClickHandler = mHandlers[i];
    }
    FireSlotHandlersAside(const FireSlotHandlersAside&) = delete;
    FireSlotHandlersAside& operator=(const FireSlotHandlersAside&) = delete;

private:
    std::vector<boost::shared_ptr<Tesmi::ActiveObject>> mSlots;
    std::vector<Tesmi::ActiveObject::ClickHandler> mHandlers;
};

// The chapter's block as its save operation writes it.
std::string DBlock(TLocationD& d) {
    const FireSlotHandlersAside aside(d);
    return TestSupport::SavedBlock(d);
}

// The same fields written one by one in the order of the block's 46 rows.
std::string DBlockInItsRows(TLocationD& d) {
    const FireSlotHandlersAside aside(d);
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        ar << d.IsWheelsGameReady() << d.IsScratchTraceFound() << d.IsSkeletonObserved() << d.AreReliefsObserved()
           << d.IsGateOpen() << d.IsLeaving();                                                   // 1-6
        for (int sub = 1; sub <= 3; ++sub) ar << d.IsUnvisited(sub);                              // 7-9
        for (int axis = 1; axis <= 4; ++axis) ar << d.IsWheelOnAxis(axis);                        // 10-13
        const std::int32_t counters[4] = {d.GetBlackRubiesTaken(), d.GetWheelsOnAxes(), d.GetButtonsPressed(),
                                          d.GetWheelPickups()};
        for (const std::int32_t& counter : counters) ar << counter;                               // 14-17
        ar << d.GetExit() << d.GetTable() << d.GetFireSlots() << d.GetCircles() << d.GetCentralCircle()
           << d.GetWheelsPointer() << d.GetShadowCommand();                                      // 18-24
        ar << d.GetD2Exit() << d.GetStonyPlate(1) << d.GetStonyPlate(2) << d.GetCubbyPointer(1)
           << d.GetCubbyPointer(2) << d.GetCubby(1) << d.GetCubby(2) << d.GetSkeleton();          // 25-32
        ar << d.GetPaintings();                                                                   // 33
        Tesmi::HiddenObjectsList::SaveShared(ar, d.GetButtonList());                              // 34
        ar << d.GetButton() << d.GetGlowWormPath();                                               // 35, 36
        for (int n = 1; n <= 4; ++n) ar << d.GetArrow(n);                                         // 37-40
        ar << d.GetExitPointer();                                                                 // 41
        ar << d.GetCubbyHint(1) << d.GetCubbyHint(2) << d.GetWheelsHint();                        // 42-44
        ar << d.IsSwitchDone() << d.IsTutorialOffered();                                          // 45, 46
    });
}

}  // namespace

// The block holds its 46 rows in their order right after the set-up; with
// the scratches found, a black ruby out of the fire and three of the cubby's
// buttons pressed in D3 while D2 is still unvisited (flags and counters that
// differ from their neighbours); and as read back.
TEST(TLocationD, TheSavedBlockHoldsItsRowsInOrder) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        const std::string setUp = DBlock(*d);
        EXPECT_EQ(setUp, DBlockInItsRows(*d)) << "right after the set-up";
        ASSERT_TRUE(TestSupport::ChapterD::CloseMessage(g));
        Click(d->GetD1(), "Scratch");
        const auto fire1 = Object(d->GetD1(), "Fire1");
        ASSERT_TRUE(fire1 && fire1->mUseHandler);
        auto ruby = MakeItem(*d, TLocationD::kRuby);
        ASSERT_EQ(fire1->mUseHandler(*fire1, ruby), Tesmi::eUseDone);
        g.Seconds(3.3f);
        auto machete = MakeItem(*d, TLocationD::kMachete);
        ASSERT_EQ(fire1->mUseHandler(*fire1, machete), Tesmi::eUseDone);
        g.Seconds(1);
        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(0.5f);
        Click(d->GetD3(), "Cubby");
        g.Seconds(3);
        for (int n : {1, 2, 3}) Click(d->GetD3(), "Button" + std::to_string(n));
        ASSERT_TRUE(!d->IsWheelsGameReady() && d->IsScratchTraceFound() && d->IsUnvisited(2) && !d->IsUnvisited(3));
        ASSERT_EQ(d->GetBlackRubiesTaken(), 1);
        ASSERT_EQ(d->GetButtonsPressed(), 3);
        const std::string inPlay = DBlock(*d);
        EXPECT_EQ(inPlay, DBlockInItsRows(*d)) << "in play";
        EXPECT_NE(inPlay, setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationD* d = ContinueChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(!d->IsWheelsGameReady() && d->IsScratchTraceFound() && d->IsUnvisited(2) && !d->IsUnvisited(3));
        EXPECT_EQ(d->GetBlackRubiesTaken(), 1);
        EXPECT_EQ(d->GetWheelsOnAxes(), 0);
        EXPECT_EQ(d->GetButtonsPressed(), 3);
        EXPECT_EQ(d->GetStonyPlate(1), Object(d->GetD2(), "StonyPlate1"));
        EXPECT_EQ(d->GetStonyPlate(2), Object(d->GetD2(), "StonyPlate2"));
        EXPECT_EQ(DBlock(*d), DBlockInItsRows(*d)) << "read back in the same order";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The first seventeen entries and the last two, byte by byte, and what lies
// between as the set-up leaves it (the close and continue below reads it all).
TEST(TLocationD, SaveRightAfterSetUpHoldsTheStartValuesInTheirOrder) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        std::stringstream bytes;
        {
            Tesmi::SaveOArchive out(bytes, boost::archive::no_header);
            d->SaveState(out);
        }
        const std::string data = bytes.str();
        ASSERT_GT(data.size(), 31u);
        // Entries 1 to 13: only entries 8, 9 (D2 and D3 unvisited) and 10 (axis 1) are set.
        const std::string flags = data.substr(0, 13);
        EXPECT_EQ(flags, std::string("\0\0\0\0\0\0\0\1\1\1\0\0\0", 13));
        // Entries 14 to 17: four counters of 0.
        EXPECT_EQ(data.substr(13, 16), std::string(16, '\0'));
        // Entries 45 and 46: the switch done, the tutorial not offered.
        EXPECT_EQ(data.substr(data.size() - 2), std::string("\1\0", 2));
        ASSERT_TRUE(d->GetButtonList());
        EXPECT_FALSE(d->GetButtonList()->IsRunning()) << "created, not yet activated";
        EXPECT_EQ(d->GetGlowWormPath().size(), 20u);
        EXPECT_TRUE(PendingShadow(*d)) << "the shadow's first call is pending";

        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Closed in D2 during the search: continued in D2 without entering it again;
// entering D3 suspends the inventory for the list. Closed within 2 s of the
// cubby opening: the wheel can still be taken.
TEST(TLocationD, GamesClosedInD2AndD3ContinueThereAndKeepTheWheel) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        d->SwitchSubLocation(&d->GetD2());
        g.Seconds(0.5f);
        auto black = MakeItem(*d, TLocationD::kBlackRuby);
        const auto face4 = Object(d->GetD2(), "Face4");
        ASSERT_TRUE(face4);
        EXPECT_EQ(face4->mUseHandler(*face4, black), Tesmi::eUseDone);
        Click(d->GetD2(), "Skeleton");
        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(0.5f);
        Click(d->GetD3(), "Cubby");
        g.Seconds(3);
        for (int n : {1, 2, 3}) Click(d->GetD3(), "Button" + std::to_string(n));
        d->SwitchSubLocation(&d->GetD2());
        g.Seconds(3);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());

    game.Run([](GameHarness& g) {
        TLocationD* d = ContinueChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD2());
        EXPECT_TRUE(Shows(d->GetD2(), "_root.Face4.black1"));
        d->HideDescription();
        g.Seconds(0.5f);
        Click(d->GetD2(), "Skeleton");
        EXPECT_EQ(Description(*d), "") << "observed before the save";
        EXPECT_EQ(d->GetButtonsPressed(), 3);
        ASSERT_TRUE(d->GetButtonList());
        EXPECT_TRUE(d->GetButtonList()->IsRunning());
        EXPECT_TRUE(d->GetInventory()->mActive);
        for (const auto& slot : d->GetFireSlots()) EXPECT_TRUE(slot->mClickHandler) << "attached again";

        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(3);
        EXPECT_FALSE(d->GetInventory()->mActive);
        EXPECT_TRUE(d->GetButtonList()->IsActive());
        for (int n = 4; n <= 10; ++n) Click(d->GetD3(), "Button" + std::to_string(n));
        // The search's trophy would hold the chapter still under its pop-up.
        Tesmi::GamesBase::ClearTrophyQueue();
        ASSERT_TRUE(LyingWheel(*d));
        EXPECT_TRUE(LyingWheel(*d)->mPickable) << "the wheel in the opening cubby can be taken at once";
        g.Seconds(0.5f);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());

    game.Run([](GameHarness& g) {
        TLocationD* d = ContinueChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD3());
        EXPECT_FALSE(d->GetButtonList());
        const auto wheel = LyingWheel(*d);
        ASSERT_TRUE(wheel);
        EXPECT_TRUE(wheel->mPickable) << "the wheel in the open cubby can be taken";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Continued in D1, the shadow command is the restored pending command;
// continued in D2, D2 is current without the entry actions of a switch: the
// fire is heard again only once D1 is entered.
TEST(TLocationD, ContinuedSubLocationComesWithoutEntryActionsAndTheShadowCommandIsTheRestoredOne) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(FireHeard(g, *d));
        g.Seconds(1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());

    game.Run([](GameHarness& g) {
        TLocationD* d = ContinueChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD1());
        EXPECT_TRUE(PendingShadow(*d)) << "mShadowCommand is the command read with the screen's commands";
        d->SwitchSubLocation(&d->GetD2());
        EXPECT_FALSE(d->GetShadowCommand()) << "leaving D1 ends the shadow";
        g.Seconds(1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());

    game.Run([](GameHarness& g) {
        TLocationD* d = ContinueChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD2());
        EXPECT_FALSE(d->IsUnvisited(2));
        EXPECT_FALSE(FireHeard(g, *d)) << "no fire in D2";
        EXPECT_FALSE(d->GetShadowCommand());
        g.Seconds(2);
        EXPECT_FALSE(FireHeard(g, *d));
        d->SwitchSubLocation(&d->GetD1());
        EXPECT_TRUE(FireHeard(g, *d)) << "entering D1 lights the fire's sound";
        EXPECT_TRUE(PendingShadow(*d));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A profile whose saved location is chapter B's: chapter D starts fresh.
TEST(TLocationD, SaveOfChapterBIsNotRead) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("TLocationB"));
        g.Wait(3);
        driver.Close();
    });
    ASSERT_FALSE(HasFailure());
    driver.Run([&](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD1());
        EXPECT_TRUE(d->IsUnvisited(2));
        EXPECT_TRUE(d->IsUnvisited(3));
        EXPECT_EQ(d->GetBlackRubiesTaken(), 0);
        ASSERT_TRUE(d->GetButtonList());
        EXPECT_FALSE(d->GetButtonList()->IsRunning());
        EXPECT_EQ(d->GetFireSlots().size(), 8u);
        EXPECT_EQ(g.Profile()->msCurLocation, TLocationD::kClassName);
        g.CloseWindow();
    });
}
