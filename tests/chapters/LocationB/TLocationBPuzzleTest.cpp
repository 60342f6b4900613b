// The entrance puzzle's handlers as a table of uses and their answers, the
// snakes' glows, and the eyes: a wrong crystal, the swap, the fourth lock.
#include "EntranceFixture.h"

#include "animation/TFaderInf.h"
#include "scene/Scene.h"

using namespace EntranceTest;

namespace {

// One use and the answer expected of it. In the table, a refused use is a wrong item on its
// target, while eUseNone also covers an item that comes too early or a second time.
struct UseCase {
    const char* object;
    const char* item;
    Tesmi::eUseResult result;
};

// In order: each row sees the steps of the rows before it.
const UseCase kUses[] = {
    {"Tooth_Place", "StoneL", Tesmi::eUseRefused}, {"Tooth_Place", "Rock", Tesmi::eUseRefused},
    {"Scale", "StoneK", Tesmi::eUseRefused},       {"Scale", "Stick", Tesmi::eUseRefused},
    {"StoneLocker", "Stick", Tesmi::eUseNone},     {"StoneLocker", "StoneK", Tesmi::eUseNone},
    {"StoneLocker", "Rock", Tesmi::eUseDone},      {"StoneLocker", "Rock", Tesmi::eUseNone},
    {"StoneLocker", "Stick", Tesmi::eUseDone},     {"Tooth_Place", "StoneK", Tesmi::eUseDone},
    {"Scale", "StoneL", Tesmi::eUseDone},
};

}  // namespace

// The rows run on a single entrance, so the same pair can answer differently later: Stick on
// StoneLocker gives eUseNone before Rock has been used there and eUseDone after.
TEST(TLocationB, PuzzleHandlersAnswerTheirTable) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        // A failed ASSERT returns from this lambda only; the checks after Run still execute.
        ASSERT_NE(entrance, nullptr);
        for (const UseCase& c : kUses) {
            SCOPED_TRACE(std::string(c.item) + " on " + c.object);
            // EXPECT lets the remaining rows run after a mismatch, but they then work on whatever
            // state that row left, so read the first failure first.
            EXPECT_EQ(Use(*entrance, c.object, c.item), c.result);
        }
        EXPECT_TRUE(entrance->IsWallBroken());
        EXPECT_TRUE(LiesInScene(*entrance, "WhCrys")) << "the stick finds the white crystal";
        // Right after set-up only the green eye has a slot; the other three are there once both
        // snakes are whole, which the table's last two rows bring about.
        for (int eye = 0; eye < TLocationB::kEyeCount; ++eye) EXPECT_TRUE(entrance->GetEyeSlot(eye)) << eye;
        EXPECT_TRUE(entrance->GetLeftSnake()->mClickHandler.empty()) << "a whole snake no longer reacts";
        EXPECT_TRUE(entrance->GetRightSnake()->mClickHandler.empty());
        EXPECT_TRUE(Shown(entrance->GetDescriptionHint()) != "B_HOLE_HINT_2");

        // Statue and trunk each give their item once.
        Object(*entrance, "UseStatue_ShowTooth")->mClickHandler(*Object(*entrance, "UseStatue_ShowTooth"));
        EXPECT_TRUE(LiesInScene(*entrance, "StoneK"));
        EXPECT_FALSE(Object(*entrance, "UseStatue_ShowTooth")->mActive);
        Object(*entrance, "UseTrunk_ShowOrCrystal")->mClickHandler(*Object(*entrance, "UseTrunk_ShowOrCrystal"));
        EXPECT_TRUE(LiesInScene(*entrance, "OrCrys"));
        EXPECT_FALSE(Object(*entrance, "UseTrunk_ShowOrCrystal")->mActive);
        // The stone's sound stops itself after 2 s; the close's save comes after.
        g.Seconds(3);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, SnakeClickStartsItsGlowOnceWhileItRuns) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        const auto glow = Tesmi::FindSceneObject<Tesmi::TFaderInf>(entrance->GetEntrance().mScene, "_root.ToothGlow");
        ASSERT_TRUE(glow);
        // Stopped first, so that IsRunning below can only be true because of the click.
        glow->SetRunning(false);
        entrance->leftsnakeclick(*entrance->GetLeftSnake());
        EXPECT_TRUE(glow->IsRunning());
        // Lets the glow move on from its start; otherwise a restart could leave the same time and
        // go unnoticed.
        g.Seconds(0.5f);
        const float time = glow->GetTime();
        // No frame passes between the two readings of the time, so exact float equality holds
        // unless the click itself changes it.
        entrance->leftsnakeclick(*entrance->GetLeftSnake());
        EXPECT_EQ(glow->GetTime(), time) << "a running glow is not restarted";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, WrongCrystalStaysWithItsHintOnAndOnlyFourRightOnesLock) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        // Must come before the slots are fetched: the white and orange eyes have none until the
        // snakes are whole.
        CompleteSnakes(*entrance);
        const auto& white = entrance->GetEyeSlot(TLocationB::kWhiteEye);
        const auto& orangeHint = entrance->GetCrystalHint(TLocationB::kOrangeEye);
        ASSERT_TRUE(white && orangeHint);

        // Orange in the white eye: it stays, unlocked, scores nothing, and its pick hint asks for it back.
        const int points = g.Profile() ? entrance->GetCombo() : 0;
        boost::shared_ptr<Tesmi::Item> orange = MakeItem(*entrance, "OrCrys");
        // False means the crystal scored nothing, not that it was turned away: the slot holds it
        // afterwards.
        EXPECT_FALSE(white->PutItem(orange));
        ASSERT_TRUE(white->GetItem());
        EXPECT_EQ(white->GetItem()->GetName(), "OrCrys");
        EXPECT_FALSE(white->mLocked);
        EXPECT_EQ(entrance->GetCombo(), points);
        EXPECT_EQ(orangeHint->mCount, 9999);
        // The green eye counts as filled and locked from the start, so the orange crystal makes
        // two filled while locked stays at one.
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 2);
        EXPECT_EQ(entrance->GetCrystalsLocked(), 1);
        orange = white->TakeItem();
        ASSERT_TRUE(orange);
        EXPECT_EQ(orangeHint->mCount, 0);
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 1);

        // Four filled with one wrong: the eyes tell so.
        white->PutItem(orange);
        PutCrystal(*entrance, TLocationB::kBlueEye, "BlCrys");
        // Clears the text, so that the message checked below must come from the fourth crystal.
        entrance->HideDescription();
        PutCrystal(*entrance, TLocationB::kOrangeEye, "WhCrys");
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 4);
        // Green and blue are right, white and orange hold each other's crystal: four filled, two
        // locked.
        EXPECT_EQ(entrance->GetCrystalsLocked(), 2);
        EXPECT_EQ(Shown(entrance->GetDescriptionHint()), "B_CRISTALS_INCORECT");

        // Swaps put each right crystal home; the fourth lock locks every eye.
        entrance->HideDescription();
        // PutItem writes the ousted crystal back into its argument, so this one pointer serves
        // both swaps: WhCrys goes in and OrCrys comes out, then the reverse at the orange eye.
        // Filled stays at four while locked goes from two to four.
        boost::shared_ptr<Tesmi::Item> right = MakeItem(*entrance, "WhCrys");
        EXPECT_TRUE(white->PutItem(right)) << "the first right crystal scores";
        ASSERT_TRUE(right);
        EXPECT_EQ(right->GetName(), "OrCrys") << "the swap hands the wrong crystal back";
        const auto& orangeEye = entrance->GetEyeSlot(TLocationB::kOrangeEye);
        EXPECT_TRUE(orangeEye->PutItem(right));
        ASSERT_TRUE(right);
        EXPECT_EQ(right->GetName(), "WhCrys");
        EXPECT_EQ(entrance->GetCrystalsLocked(), 4);
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 4);
        for (int eye = 0; eye < TLocationB::kEyeCount; ++eye) EXPECT_TRUE(entrance->GetEyeSlot(eye)->mLocked) << eye;
        EXPECT_NE(Shown(entrance->GetDescriptionHint()), "B_CRISTALS_INCORECT");
        // The order is blue, green, orange, white. Green's flag is already false after set-up;
        // each other one clears when its own eye gets the right crystal, not a wrong one.
        EXPECT_EQ(entrance->GetEyeFirstTimeFlags(), (std::array<bool, 4>{false, false, false, false}));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
