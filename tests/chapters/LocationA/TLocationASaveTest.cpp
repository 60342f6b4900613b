// The camp's saved game read back after a close and a Continue.
#include "CampFixture.h"

#include "game/Inventory.h"
#include "graphics/widgets/ButtonEx.h"
#include "support/ChapterDriver.h"
#include "support/ClickAim.h"
#include "support/chapters/WalkChapterA.h"

#include <algorithm>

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

}  // namespace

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
