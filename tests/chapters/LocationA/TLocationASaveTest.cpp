// The camp's saved game: its block in the order of its 36 rows, and read
// back after a close and a Continue.
#include "CampFixture.h"

#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/Clip.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TCommand.h"
#include "support/ChapterDriver.h"
#include "support/ClickAim.h"
#include "support/chapters/WalkChapterA.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <sstream>

using namespace CampTest;

namespace {

// The shed opened by its key as the player's drop would.
void OpenShed(GameHarness& g, Tesmi::TLocationA& camp) {
    const boost::shared_ptr<Tesmi::ActiveObject> shed = Object(camp, "shed");
    ASSERT_TRUE(shed && shed->mUseHandler);
    boost::shared_ptr<Tesmi::Item> key = camp.CreateItemByName(Tesmi::sItemDef{"ShedKey", "ShedKey", "ShedKeyDef"});
    ASSERT_EQ(shed->mUseHandler(*shed, key), Tesmi::eUseDone);
    g.Frames(2);
}

bool AnySetAside(const GameHarness& g) {
    const std::vector<std::string> files = g.UserFiles();
    return std::any_of(files.begin(), files.end(),
                       [](const std::string& f) { return f.size() > 4 && f.compare(f.size() - 4, 4, ".bad") == 0; });
}

// The chapter's block as its save operation writes it.
std::string ABlock(Tesmi::TLocationA& camp) {
    return TestSupport::SavedBlock(camp);
}

// The same fields written one by one in the order of the block's 36 rows.
std::string ABlockInItsRows(Tesmi::TLocationA& camp) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        ar << camp.GetCasketHint() << camp.GetExcavationsHint();                                      // 1, 2
        ar << camp.IsShedOpened() << camp.IsChestOpened() << camp.IsCasketOpened() << camp.IsCasketGameAvailable()
           << camp.IsTorchLit() << camp.AreTracesNoted() << camp.AreClothsNoted() << camp.IsPathCleared()
           << camp.IsTutorialDone() << camp.IsHelpHintShown() << camp.IsTutorialStarted();       // 3-13
        ar << camp.GetWallRuins() << camp.GetPath() << camp.GetTents() << camp.GetSpade() << camp.GetChest()
           << camp.GetCloths() << camp.GetCasket();                                                // 14-20
        for (int n = 0; n < 3; ++n) ar << camp.GetDigObject(n);                                    // 21-23
        ar << camp.GetTraces() << camp.GetExcavations();                                           // 24, 25
        ar << camp.GetChestKey() << camp.GetShedKey() << camp.GetMachete();                        // 26-28
        const boost::shared_ptr<Tesmi::TCommand> command;
        ar << command;                                                                             // 29, empty
        ar << camp.GetBirds('L') << camp.GetBirds('R') << camp.GetBirds('U');                      // 30-32
        ar << camp.GetCasketPointer() << camp.GetExitPointer();                                    // 33, 34
        ar << camp.IsHoCompleted();                                                                // 35
        camp.GetHoSubgame().Save(ar);                                                              // 36
    });
}

}  // namespace

// The block holds its 36 rows in their order right after the set-up, with
// the shed and the chest opened, the torch lit and the machete out (flags
// and items that differ from their neighbours), and as read back; the read
// flags are those saved.
TEST(TLocationA, TheSavedBlockHoldsItsRowsInOrder) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenDoneCamp(g);
        ASSERT_NE(camp, nullptr);
        const std::string setUp = ABlock(*camp);
        EXPECT_EQ(setUp, ABlockInItsRows(*camp)) << "right after the set-up";
        OpenShed(g, *camp);
        g.Wait(10);
        const boost::shared_ptr<Tesmi::ActiveObject> chest = Object(*camp, "Chest");
        ASSERT_TRUE(chest && chest->mUseHandler);
        boost::shared_ptr<Tesmi::Item> key =
            camp->CreateItemByName(Tesmi::sItemDef{"ChestKey", "ChestKey", "ChestKeyDef"});
        ASSERT_EQ(chest->mUseHandler(*chest, key), Tesmi::eUseDone);
        g.Frames(2);
        ASSERT_TRUE(camp->IsShedOpened() && camp->IsChestOpened() && !camp->IsCasketOpened() && camp->IsTorchLit() &&
                    !camp->IsPathCleared());
        ASSERT_TRUE(camp->GetMachete() && !camp->GetChestKey());
        const std::string inPlay = ABlock(*camp);
        EXPECT_EQ(inPlay, ABlockInItsRows(*camp)) << "in play";
        EXPECT_NE(inPlay, setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = Play(g);
        ASSERT_NE(camp, nullptr);
        EXPECT_TRUE(camp->IsShedOpened() && camp->IsChestOpened() && !camp->IsCasketOpened() && camp->IsTorchLit() &&
                    !camp->IsPathCleared());
        EXPECT_TRUE(camp->GetMachete() && !camp->GetChestKey());
        EXPECT_EQ(camp->GetChest(), Object(*camp, "Chest"));
        EXPECT_EQ(camp->GetTraces(), Object(*camp, "traces"));
        EXPECT_EQ(ABlock(*camp), ABlockInItsRows(*camp)) << "read back in the same order";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Closed with the torch lit, or while the shed's major-hint screen still
// shows: either way Continue reads the camp back with the shed open and the
// torch lit.
TEST(TLocationA, AGameSavedAfterTheShedOpensIsReadBackWithTheTorchLit) {
    for (const bool waitForTorch : {true, false}) {
        SCOPED_TRACE(waitForTorch ? "closed with the torch lit" : "closed on the major-hint screen");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            Tesmi::TLocationA* camp = OpenDoneCamp(g);
            ASSERT_NE(camp, nullptr);
            OpenShed(g, *camp);
            ASSERT_TRUE(camp->IsShedOpened());
            if (waitForTorch) {
                g.Wait(10);
                ASSERT_TRUE(camp->IsTorchLit());
            } else {
                ASSERT_FALSE(camp->IsTorchLit());
            }
            g.CloseWindow();
        });
        game.Run([&](GameHarness& g) {
            Tesmi::TLocationA* camp = Play(g);
            ASSERT_NE(camp, nullptr);
            EXPECT_FALSE(AnySetAside(g)) << "the saved game was set aside";
            EXPECT_TRUE(camp->IsShedOpened());
            EXPECT_TRUE(camp->IsTorchLit());
            const boost::shared_ptr<Tesmi::ActiveObject> shed = Object(*camp, "shed");
            EXPECT_FALSE(shed->mUseHandler) << "the open shed takes nothing more";
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// A camp continued with the chest key in the bar (played there by clicks):
// the first click on the key, as soon as the camp is up, lands on it (the
// click checks are on) and takes it onto the cursor.
TEST(TLocationA, TheFirstClickOnABarItemRightAfterAContinueTakesIt) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterAWalk();
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(stages, 0, 2));
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationA"));
        Tesmi::TLocationA* camp = Camp(g);
        ASSERT_NE(camp, nullptr);
        const boost::shared_ptr<Tesmi::Inventory>& bar = camp->GetInventory();
        ASSERT_TRUE(bar);
        boost::shared_ptr<Tesmi::Item> key;
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount && !key; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item && item->GetName() == "ChestKey") key = item;
        ASSERT_TRUE(key && key->GetButton()) << "the chest key is not in the bar";
        const Tesmi::ButtonEx& button = *key->GetButton();
        const Tesmi::TPoint<int> at = button.GetAbsolutePosition();
        const float x = static_cast<float>(at.mX) + static_cast<float>(button.mWidth) / 2;
        const float y = static_cast<float>(at.mY) + static_cast<float>(button.mHeight) / 2;
        TestSupport::ClickOn(g, button, x, y, "the chest key in the bar");
        g.Frames(1);
        const auto held = camp->GetHeldItem();
        EXPECT_TRUE(held && held->GetName() == "ChestKey") << "the first click did not take the key";
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
