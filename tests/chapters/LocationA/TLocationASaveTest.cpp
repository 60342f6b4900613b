// The camp's saved game read back after a close and a Continue.
#include "CampFixture.h"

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
