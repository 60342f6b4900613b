// The hall's state changes show in the frame: the place of each thing is
// read before and after its step, and its pixels differ. The lightning
// across the gate goes, the gate's click shows the handprints, the pylons
// break, and a won door slides aside from its passage. The essences over the
// pedestals show only once the four figures stand on them.
#include "KFixture.h"

#include "scenegraph/TImageExRenderable.h"
#include "support/HudClearance.h"

using namespace LocationKTest;

namespace {

// A state change shows over at least this share of its place.
constexpr double kMostOfK = 0.5;

using TestSupport::ChangedShare;
using TestSupport::RegionPixels;
using TestSupport::ScreenBox;

TEST(TLocationK, TheHallsStateChangesShowInTheFrame) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscene(g);
        CloseBubbles(g, *c);
        g.MoveMouse(8, 8);
        g.Wait(2);  // the hall fades in
        const ScreenBox gate{"the band across the gate", 437, 235, 587, 265};
        const ScreenBox pylon{"pylon 1", 50, 210, 130, 390};
        const ScreenBox handprints{"the handprints", 435, 345, 505, 385};
        // Door 1 slides 14 px to the left: its right edge shows the passage.
        const ScreenBox door{"secret door 1's right edge", 342, 260, 354, 320};

        const ScreenBox essence{"the essence over pedestal 1", 180, 375, 220, 415};
        const auto essencePicture = [&] {
            return Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(c->GetK1().mScene,
                                                                    "_root.K1EssenceB1Picture");
        };
        ASSERT_NE(essencePicture(), nullptr);
        EXPECT_FALSE(essencePicture()->IsVisible()) << "an essence shows before the figures stand";
        std::vector<std::uint32_t> before = RegionPixels(g, essence);

        // The lightning ends 0.6 s after the fourth figure; its major-hint screen shows and goes.
        PlaceAllFigures(*c);
        g.Redraw();
        EXPECT_TRUE(essencePicture()->IsVisible());
        EXPECT_GT(ChangedShare(before, RegionPixels(g, essence)), kMostOfK) << "the essence rises";
        before = RegionPixels(g, gate);
        g.Wait(10);
        CloseBubbles(g, *c);
        g.Wait(2);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, gate)), kMostOfK) << "the lightning across the gate is gone";

        before = RegionPixels(g, pylon);
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationK::kMachete);
        ASSERT_EQ(c->mK1Pylon1Use(*c->GetPylon(0), machete), Tesmi::eUseDone);
        g.Seconds(1);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, pylon)), kMostOfK) << "the pylon breaks";

        before = RegionPixels(g, handprints);
        Click(*c->GetGate());
        g.Seconds(1);
        CloseBubbles(g, *c);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, handprints)), kMostOfK) << "the handprints show";

        before = RegionPixels(g, door);
        c->mK1DoorMinigameWin(0);
        g.Seconds(3);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, door)), kMostOfK) << "the door slides aside";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
