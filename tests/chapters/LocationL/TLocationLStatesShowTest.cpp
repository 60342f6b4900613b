// The courtyard's state changes show in the frame: the place of each thing
// is read before and after its step, and its pixels differ. The doormat is
// turned over, the outer doors open, the fence is cut.
#include "LFixture.h"

#include "support/HudClearance.h"

using namespace LocationLTest;

namespace {

// A state change shows over at least this share of its place.
constexpr double kMostOfL = 0.5;

using TestSupport::ChangedShare;
using TestSupport::RegionPixels;
using TestSupport::ScreenBox;

TEST(TLocationL, TheCourtyardsStateChangesShowInTheFrame) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        TestSupport::CloseBubbles(g, *c);
        g.MoveMouse(8, 8);
        g.Wait(2);  // the courtyard fades in
        const ScreenBox doormat{"the doormat", 442, 630, 582, 670};
        const ScreenBox doors{"the outer doors", 422, 280, 602, 520};
        const ScreenBox fence{"the fence", 745, 320, 895, 520};

        std::vector<std::uint32_t> before = RegionPixels(g, doormat);
        TestSupport::Click(*Object(*c, "L1Doormat"));
        g.Seconds(1);
        TestSupport::CloseBubbles(g, *c);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, doormat)), kMostOfL) << "the doormat is turned over";

        before = RegionPixels(g, doors);
        boost::shared_ptr<Tesmi::Item> key = MakeItem(*c, TLocationL::kKey);
        ASSERT_EQ(Use(*Object(*c, "L1Doors"), key), Tesmi::eUseDone);
        g.Seconds(2);
        TestSupport::CloseBubbles(g, *c);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, doors)), kMostOfL) << "the doors open";

        before = RegionPixels(g, fence);
        boost::shared_ptr<Tesmi::Item> pincers = MakeItem(*c, TLocationL::kPincers);
        ASSERT_EQ(Use(*Object(*c, "L1Fence"), pincers), Tesmi::eUseDone);
        g.Seconds(1);
        TestSupport::CloseBubbles(g, *c);
        EXPECT_GT(ChangedShare(before, RegionPixels(g, fence)), kMostOfL) << "the fence is cut";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
