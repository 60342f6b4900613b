// Chapter E's delayed steps across a close and a Continue: a timed step
// bound to a registered member runs after the load with its fixed value, and
// the animal heads, whose chain a save does not keep, move again after it.
#include "ChapterEFixture.h"

#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

using namespace LocationETest;

namespace {

// Whether a head of E1 slides out within `seconds`.
bool AHeadMoves(GameHarness& g, TLocationE& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
        for (int n = 1; n <= 3; ++n) {
            const auto clip = e.GetSub(1).mScene->FindClip("_root.AnimalHead" + std::to_string(n));
            if (clip && clip->GetTranslation().y < 139.5f) return true;
        }
        g.Seconds(0.1f);
    }
    return false;
}

}  // namespace

TEST(TLocationEPendingSteps, ARegisteredStepRunsAfterTheLoadAndTheHeadsMoveAgain) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        EXPECT_TRUE(AHeadMoves(g, *e, 15));
        e->AddTimedCommand(nsFunctionInfo::Bind(&TLocationE::mSetButtonPressed, e, true), 0, 5);
        g.Seconds(1);
        EXPECT_FALSE(e->IsButtonPressed());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsButtonPressed());
        g.Seconds(5);
        EXPECT_TRUE(e->IsButtonPressed()) << "the step kept its value";
        EXPECT_TRUE(AHeadMoves(g, *e, 15)) << "the heads' chain started again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
