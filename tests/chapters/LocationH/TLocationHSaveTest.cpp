// Chapter H's saved game: the sixteen gem handles before the gem search are
// the gems lying in the gate hall, and after its start they are saved empty;
// the arrow to H3 exists only after the trap's win and comes back over the
// corridor; a saved game of chapter G is not read by chapter H.
#include "HFixture.h"

#include "game/ChangeLocationPtr.h"
#include "game/Item.h"
#include "profile/PlayerProfile.h"
#include "game/HiddenObjectsList.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scenegraph/SaveArchive.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>

using namespace LocationHTest;

namespace {

// The item lies in one of the halls' containers.
bool LiesInAHall(TLocationH& c, const boost::shared_ptr<Tesmi::Item>& item) {
    for (auto* sub : {&c.GetH1(), &c.GetH2(), &c.GetH3()}) {
        const auto& objects = sub->mContainer->GetObjects();
        if (std::find(objects.begin(), objects.end(), item) != objects.end()) return true;
    }
    return false;
}

// Gem i set, lying in the halls under its own name; or every gem empty.
void ExpectGems(TLocationH& c, bool set) {
    for (int i = 0; i < TLocationH::kGemCount; ++i) {
        const auto& gem = c.GetGem(i);
        if (!set) {
            EXPECT_FALSE(gem) << "gem " << i;
            continue;
        }
        ASSERT_TRUE(gem) << "gem " << i;
        EXPECT_EQ(gem->GetName(), TLocationH::kGemItems[static_cast<std::size_t>(i)].name);
        EXPECT_TRUE(LiesInAHall(c, gem)) << gem->GetName() << " is not the lying gem";
    }
}

// The chapter's block as its save operation writes it.
std::string HBlock(TLocationH& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the order of the block's 17 rows.
std::string HBlockInItsRows(TLocationH& c) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        const auto i32 = [](int value) { return static_cast<std::int32_t>(value); };
        ar << c.IsTrapWon();                                                                  // 1
        ar << i32(c.GetStalactitesLeft());                                                    // 2
        ar << c.AreStalactitesCleared() << c.IsH1ChestOpened() << c.IsGemSearchStarted() << c.IsGemSearchDone()
           << c.IsObservation2Found() << c.IsTraceFound() << c.IsCorridorOpen();             // 3
        ar << i32(c.GetFiguresPlaced());                                                      // 4
        for (int k = 0; k < 3; ++k) ar << i32(c.GetChestGameProgress(k));                     // 5
        for (int k = 0; k < 3; ++k) ar << c.IsH2ChestOpened(k);                               // 6
        for (int k = 0; k < 3; ++k) ar << c.IsDiscoverPending(k);
        ar << i32(c.GetGatePhase());                                                          // 7
        ar << i32(c.GetKeysLeft()) << i32(c.GetStairsBuilt());                                // 8
        Tesmi::HiddenObjectsList::SaveShared(ar, c.GetGemList());                            // 9
        for (int i = 0; i < TLocationH::kGemCount; ++i) ar << c.GetGem(i);                    // 10
        for (int k = 0; k < 4; ++k) ar << c.GetSpareValue(k);                                 // 11
        ar << c.GetThinStalHint();                                                            // 12
        for (int k = 0; k < 3; ++k) ar << c.GetChestHint(k);
        ar << c.GetSmallKey();                                                                // 13
        ar << c.GetArrowH2() << c.GetArrowH3() << c.GetSpareLocationPtr(0) << c.GetSpareLocationPtr(1)
           << c.GetArrowI();                                                                  // 14
        for (int k = 0; k < 3; ++k) ar << c.GetChestPointer(k);                               // 15
        ar << c.GetCorridorPointer();
        ar << c.GetGate();                                                                    // 16
        for (int k = 0; k < 3; ++k) ar << c.GetGateKeyHole(k);
        ar << c.GetThickStal() << c.GetCorridor();
        for (int k = 0; k < 3; ++k) ar << c.GetChest(k);
        ar << c.GetTraceObject() << c.GetThinStal();
        for (int k = 0; k < 3; ++k) ar << c.IsKeySlotFilled(k);                               // 17
    });
}

// A close and a Continue, the chapter set up again from its saved game.
TLocationH* Continued(ChapterDriver& driver, GameHarness& g) {
    if (!driver.Continue(TLocationH::kClassName)) return nullptr;
    return WaitForChapter(g);
}

}  // namespace

// Before the search the sixteen handles are the lying gems, read back as the
// very items the halls hold; the gate's first click empties them, and they
// read back empty. The arrow to H3 is empty until the trap's win, then reads
// back as the corridor's arrow. The block holds its 17 rows in their order
// after the set-up, in play and as read back.
TEST(TLocationH, GemHandlesAndTheArrowToH3ReadBackAsTheyWereSaved) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        ExpectGems(*c, true);
        EXPECT_FALSE(c->GetArrowH3()) << "no arrow to H3 before the trap's win";
        EXPECT_EQ(HBlock(*c), HBlockInItsRows(*c)) << "right after the set-up";
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        TLocationH* c = Continued(driver, g);
        ASSERT_NE(c, nullptr);
        ExpectGems(*c, true);
        EXPECT_FALSE(c->GetArrowH3());
        c->mCheesWin();
        c->GoToSubScene(&c->GetH3());
        c->mGateClick(*c->GetGate());
        EXPECT_TRUE(c->IsGemSearchStarted());
        ExpectGems(*c, false);
        ASSERT_TRUE(c->GetArrowH3());
        g.Seconds(1);
        EXPECT_EQ(HBlock(*c), HBlockInItsRows(*c)) << "in play";
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        TLocationH* c = Continued(driver, g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsGemSearchStarted());
        EXPECT_TRUE(c->IsTrapWon());
        ExpectGems(*c, false);
        ASSERT_TRUE(c->GetArrowH3()) << "the arrow to H3 after the trap's win";
        EXPECT_EQ(c->GetArrowH3()->mObject, c->GetCorridor());
        EXPECT_EQ(HBlock(*c), HBlockInItsRows(*c)) << "read back in the same order";
        g.CloseWindow();
    });
}

// Chapter G's saved game on disk where the profile names chapter H: chapter
// H sets itself up afresh and sets nothing aside.
TEST(TLocationH, ASavedGameOfChapterGIsNotRead) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("TLocationG"));
        g.Seconds(1);
        driver.Close();
    });
    ASSERT_FALSE(HasFailure());
    driver.Run([&](GameHarness& g) {
        g.Profile()->msCurLocation = TLocationH::kClassName;
        TLocationH* c = Continued(driver, g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());
        EXPECT_EQ(c->GetStalactitesLeft(), 4);
        EXPECT_EQ(c->GetFiguresPlaced(), 1);
        EXPECT_FALSE(c->IsTrapWon());
        ExpectGems(*c, true);
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
}
