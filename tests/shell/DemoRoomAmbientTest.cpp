// The demo room sends its bat and fish again and again; a game saved while
// both are in the air is written, and continued without them hanging still.
#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"

namespace {

using TestSupport::GameHarness;
using Tesmi::DemoRoomScreen;

TEST(DemoRoomAmbient, BatAndFishComeAgainAndASaveInFlightContinuesWithoutThem) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        DemoRoomScreen* room = g.Room();
        ASSERT_NE(room, nullptr);
        g.Seconds(DemoRoomScreen::kFirstFishDelay + 0.2f);
        EXPECT_EQ(g.SoundCount("SND_COMMON_FISH_JUMP"), 1) << "the first jump";
        EXPECT_EQ(g.SoundCount("SND_DEMO_BAT"), 0);
        g.Seconds(DemoRoomScreen::kFirstBatDelay - DemoRoomScreen::kFirstFishDelay);
        EXPECT_EQ(g.SoundCount("SND_DEMO_BAT"), 1) << "the first bat";
        const boost::shared_ptr<Tesmi::Clip> root = room->GetScene()->GetRoot();
        ASSERT_GE(root->FindChildIndex("BatTree"), 0) << "the bat flies";
        // A fish in the air too, with its splash-down sound still to come.
        room->mJumpFish();
        g.Frames(1);
        ASSERT_TRUE(room->SaveLocationState()) << "the steps in flight are no part of the save";

        g.ExitToMainMenu();
        g.Seconds(1);
        ASSERT_EQ(g.Room(), nullptr);
        const long bats = g.SoundCount("SND_DEMO_BAT");
        const long jumps = g.SoundCount("SND_COMMON_FISH_JUMP");
        ASSERT_TRUE(g.OpenRoom());
        g.Frames(1);
        room = g.Room();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->GetScene()->GetRoot()->FindChildIndex("BatTree"), -1) << "no bat hangs still";
        const boost::shared_ptr<Tesmi::Clip> fish = room->GetScene()->FindClip("_root.Fish");
        ASSERT_TRUE(fish);
        EXPECT_EQ(fish->GetTranslationAbsolute(), Tesmi::TesmiVector2(-100, -100)) << "the fish is out of sight";

        // The schedule goes on: another bat and further jumps.
        g.Seconds(DemoRoomScreen::kFirstBatDelay + DemoRoomScreen::kBatPause + 4);
        EXPECT_GT(g.SoundCount("SND_DEMO_BAT"), bats);
        EXPECT_GT(g.SoundCount("SND_COMMON_FISH_JUMP"), jumps);
        EXPECT_GE(g.SoundCount("SND_COMMON_FISH_JUMP_BACK"), jumps) << "each jump lands";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
