// Chapter F's part of the saved game: the fields written right after the
// set-up come back as the very objects, hot spots, items, list and hints the
// read sub-location and hint list hold, with the flags, masks and hooks as
// they were and one water loop; a saved game of another chapter is not read.
#include "HallFixture.h"

#include "chapters/LocationF/PatternHint.h"
#include "game/HiddenObjectsList.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"

#include "scenegraph/SaveArchive.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <sstream>
#include <utility>

using namespace HallTest;

namespace {

bool InSubLocation(TLocationF& f, const boost::shared_ptr<Tesmi::ActiveObject>& object) {
    for (const auto& own : f.GetF1().mObjects)
        if (own == object) return true;
    return false;
}

// The hint of that id in the hall's list, or null.
Tesmi::TakeUseGamesBase::cHintBase* HintOfId(TLocationF& f, int id) {
    for (int i = 0; i < f.GetHintCount(); ++i)
        if (f.GetHint(i) && f.GetHint(i)->mId == id) return f.GetHint(i).get();
    return nullptr;
}

// The figure's click has no registered name: the location's save leaves it
// out while it writes, and so do the blocks written here.
class FigureClickLeftOut {
public:
    explicit FigureClickLeftOut(TLocationF& f) {
        for (const auto& object : f.GetF1().mObjects)
            if (object && object->GetName() == "F1Figure") mFigure = object;
        if (mFigure) std::swap(mClick, mFigure->mClickHandler);
    }
    ~FigureClickLeftOut() {
        if (mFigure) std::swap(mClick, mFigure->mClickHandler);
    }
    FigureClickLeftOut(const FigureClickLeftOut&) = delete;
    FigureClickLeftOut& operator=(const FigureClickLeftOut&) = delete;

private:
    boost::shared_ptr<Tesmi::ActiveObject> mFigure;
    Tesmi::ActiveObject::ClickHandler mClick;
};

// The chapter's block as its save operation writes it.
std::string FBlock(TLocationF& f) {
    const FigureClickLeftOut leftOut(f);
    return TestSupport::SavedBlock(f);
}

// The same fields written one by one in the order of the block's 51 rows.
std::string FBlockInItsRows(TLocationF& f) {
    const FigureClickLeftOut leftOut(f);
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        for (int n = 0; n < 3; ++n) ar << f.GetStairsB(n);                        // 1-3
        for (int n = 0; n < 2; ++n) ar << f.GetLocker(n);                         // 4, 5
        ar << f.GetChest() << f.GetGate() << f.GetGatePointer();                  // 6-8
        for (int n = 0; n < 2; ++n) ar << f.GetLockerPointer(n);                  // 9, 10
        for (int n = 0; n < 6; ++n) ar << f.GetGold(n);                           // 11-16
        ar << f.GetGoldKeyA() << f.GetBowl() << f.GetSilverKey();                 // 17-19
        Tesmi::HiddenObjectsList::SaveShared(ar, f.GetGoldList());                // 20
        ar << f.GetLockerHint(0) << f.GetLockerHint(1);                           // 21, 22
        for (int n = 0; n < 7; ++n) ar << f.GetPatternHint(n);                    // 23-29
        for (int n = 0; n < 3; ++n) ar << static_cast<std::int32_t>(f.GetMaskState(n));  // 30-32
        ar << static_cast<std::int32_t>(f.GetPattern());                          // 33
        for (int n = 0; n < 3; ++n) ar << f.IsStairsOut(n);                       // 34-36
        for (int n = 0; n < 3; ++n) ar << f.IsMaskRotating(n);                    // 37-39
        for (int n = 0; n < 2; ++n) ar << f.IsLockerWon(n);                       // 40, 41
        ar << f.IsChestRevealed() << f.IsBowlTaken() << f.IsChestOpened() << f.IsMaskOiled() << f.IsKeyInGate()
           << f.IsKeyTurned() << f.IsGoldSearch();                               // 42-48
        for (int n = 0; n < 3; ++n) ar << f.GetHookPos(n);                        // 49-51
    });
}

}  // namespace

// The block holds its 51 rows in their order right after the set-up and as
// read back.
TEST(TLocationF, ASaveRightAfterSetUpComesBackAsTheReadObjectsWithItsFlagsAndOneWaterLoop) {
    GameHarness game;
    std::array<Tesmi::TesmiVector2, 3> hooks;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < 3; ++k) hooks[k] = f->GetHookPos(k);
        EXPECT_EQ(FBlock(*f), FBlockInItsRows(*f)) << "right after the set-up";
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationF* f = ContinueHall(g);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FBlock(*f), FBlockInItsRows(*f)) << "read back in the same order";
        for (bool flag : f->GetFlags()) EXPECT_FALSE(flag);
        EXPECT_EQ(f->GetPattern(), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f->GetMaskState(k), 0);
            EXPECT_EQ(f->GetHookPos(k).x, hooks[k].x);
            EXPECT_EQ(f->GetHookPos(k).y, hooks[k].y);
            ASSERT_TRUE(f->GetStairsB(k));
            EXPECT_EQ(f->GetStairsB(k)->GetName(), "F1Stairs" + std::to_string(k + 1) + "B");
            EXPECT_TRUE(InSubLocation(*f, f->GetStairsB(k))) << "a reference to the read object";
        }
        for (const auto& object : {f->GetLocker(0), f->GetLocker(1), f->GetChest(), f->GetGate()})
            EXPECT_TRUE(object && InSubLocation(*f, object));
        EXPECT_FALSE(f->GetGatePointer());
        EXPECT_FALSE(f->GetGoldKeyA() || f->GetBowl() || f->GetSilverKey());
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(f->GetGold(i));
            EXPECT_EQ(f->GetGold(i).get(), Tesmi::FindBaseObject(("Gold" + std::to_string(i + 1)).c_str()).Get());
        }
        ASSERT_TRUE(f->GetLockerPointer(0) && f->GetLockerPointer(1));
        ASSERT_TRUE(f->GetGoldList());
        EXPECT_EQ(f->GetGoldList()->GetName(), TLocationF::kGoldListName);
        EXPECT_EQ(f->GetLockerHint(0).get(), HintOfId(*f, 60));
        EXPECT_EQ(f->GetLockerHint(1).get(), HintOfId(*f, 10));
        const int patternIds[7] = {5, 50, 80, 155, 156, 157, 158};
        for (int n = 0; n < 7; ++n) {
            ASSERT_TRUE(f->GetPatternHint(n)) << n;
            EXPECT_EQ(f->GetPatternHint(n).get(), HintOfId(*f, patternIds[n])) << "the hint list's own hint";
        }
        EXPECT_EQ(WaterLoops(g, *f), 1) << "one water loop after the load";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The saved game chapter E left on disk is not chapter F's: F sets up afresh
// and keeps no file aside; with a mask turned (masks and pattern that differ
// from their neighbours) its block still holds its rows in their order.
TEST(TLocationF, ASavedGameOfChapterEIsNotRead) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.Profile()->msCurLocation = "TLocationE";
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        Tesmi::TakeUseGamesBase* e = nullptr;
        for (int i = 0; i < 900; ++i) {
            e = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
            if (e && std::string(e->GetClassName()) == "TLocationE" && e->IsReady() && !e->IsLoadPending() &&
                !e->IsSavePending())
                break;
            e = nullptr;
            g.Frames(1);
        }
        ASSERT_NE(e, nullptr) << "chapter E sets up and writes its saved game";
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        for (bool flag : f->GetFlags()) EXPECT_FALSE(flag);
        ASSERT_EQ(f->GetHintCount(), TLocationF::kHintCount);
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        ClickOn(*f, "F1MaskHook1");
        g.Seconds(2.2f);
        EXPECT_EQ(f->GetPattern(), 4) << "the hall plays";
        EXPECT_EQ(FBlock(*f), FBlockInItsRows(*f)) << "a mask turned";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
