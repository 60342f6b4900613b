// The entrance's set-up: the green eye filled and locked, the counters and
// first-time flags, the items laid out and the machete given, the pointers
// off; the help hint once per profile; the chapter's registered names.
#include "EntranceFixture.h"

#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/MinigamePointer.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scenegraph/FunctionInfo.h"
#include "support/chapters/CountedHudPress.h"

using namespace EntranceTest;

TEST(TLocationB, SetUpFillsTheGreenEyeAndLaysOutTheItems) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        const boost::shared_ptr<Tesmi::ItemSlot>& green = entrance->GetEyeSlot(TLocationB::kGreenEye);
        ASSERT_TRUE(green);
        ASSERT_TRUE(green->GetItem());
        EXPECT_EQ(green->GetItem()->GetName(), "GreenCrys");
        EXPECT_TRUE(green->mLocked);
        EXPECT_TRUE(green->mSwap);
        for (int eye : {TLocationB::kBlueEye, TLocationB::kOrangeEye, TLocationB::kWhiteEye})
            EXPECT_FALSE(entrance->GetEyeSlot(eye)) << "made when its snake is whole";
        EXPECT_EQ(entrance->GetCrystalsLocked(), 1);
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 1);
        EXPECT_EQ(entrance->GetEyeFirstTimeFlags(), (std::array<bool, 4>{true, false, true, true}));
        // The item list stops at its empty entry: the later items wait for their places.
        for (const char* item : {"BlCrys", "StoneL", "Rock", "Stick"}) EXPECT_TRUE(LiesInScene(*entrance, item)) << item;
        for (const char* item : {"StoneK", "OrCrys", "WhCrys"}) EXPECT_FALSE(LiesInScene(*entrance, item)) << item;
        EXPECT_TRUE(InInventory(*entrance, "Machete"));
        ASSERT_TRUE(entrance->GetMacroPointer());
        ASSERT_TRUE(entrance->GetGatePointer());
        EXPECT_FALSE(MacroEnabled(*entrance));
        EXPECT_FALSE(entrance->GetGatePointer()->IsActive());
        // The entrance's twenty hints, after those of the hidden-object scene.
        std::vector<int> ids;
        for (int i = 0; i < entrance->GetHintCount(); ++i) ids.push_back(entrance->GetHint(i)->mId);
        const std::vector<int> table = {2, 3, 4, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170};
        ASSERT_GE(ids.size(), table.size());
        EXPECT_EQ(std::vector<int>(ids.end() - static_cast<long>(table.size()), ids.end()), table);
        for (int eye : {TLocationB::kBlueEye, TLocationB::kOrangeEye, TLocationB::kWhiteEye}) {
            ASSERT_TRUE(entrance->GetCrystalHint(eye));
            EXPECT_EQ(entrance->GetCrystalHint(eye)->mCount, 0);
        }
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationB");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, HelpHintComesOncePerProfileByTheCountdown) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        EXPECT_FALSE(entrance->IsHelpHintShown());
        // A message on screen holds the countdown at 30 s.
        entrance->ShowMessageBox("B_ENTER", Tesmi::GamesBase::Callback(), false, false);
        g.Wait(35);
        EXPECT_FALSE(entrance->IsHelpHintShown());
        entrance->CloseMessage();
        g.Wait(20);
        EXPECT_FALSE(entrance->IsHelpHintShown());
        g.Wait(12);
        EXPECT_TRUE(entrance->IsHelpHintShown());
        EXPECT_TRUE(g.Profile()->GetBool("bHelpHintShowed", false));
        // A restart reads the profile again: the hint stays done.
        entrance->RestartFromButton();
        g.Seconds(2);
        entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->IsHelpHintShown());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A player moving the mouse over the entrance is not idle: the countdown
// starts again with every move. Once the help hint shows, the click that
// closes it picks up the crystal under it as well.
TEST(TLocationB, HelpHintWaitsForIdlenessAndLetsTheClickThrough) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        for (int i = 0; i < 4; ++i) {
            g.Seconds(20);
            g.MoveMouse(880.0f + static_cast<float>(i), 150);
        }
        g.Seconds(20);
        EXPECT_FALSE(entrance->IsHelpHintShown()) << "100 s of play, never 30 s idle";
        g.Seconds(11);
        ASSERT_TRUE(entrance->IsHelpHintShown());
        ASSERT_EQ(Shown(entrance->GetDescriptionHint()), "A_TUTORIAL_HINT_10");
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("BlCrys", x, y));
        g.ClickAt(x, y);
        g.Seconds(2);
        EXPECT_FALSE(entrance->IsDescriptionShown());
        EXPECT_TRUE(InInventory(*entrance, "BlCrys")) << "the closing click picks the crystal";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A HUD button pressed while the help hint shows closes the hint and takes
// the press: the menu button's click runs.
TEST(TLocationB, AHudButtonPressedUnderTheHelpHintClosesItAndActs) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        // The arrival's texts go first; then the countdown runs out.
        for (int i = 0; i < 120 && !entrance->IsHelpHintShown(); ++i) g.Seconds(1);
        ASSERT_TRUE(entrance->IsHelpHintShown());
        ASSERT_EQ(Shown(entrance->GetDescriptionHint()), "A_TUTORIAL_HINT_10");
        const char* name = Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMenuButton];
        EXPECT_EQ(TestSupport::CountedHudPress(g, name), 1) << "the press reached the button";
        EXPECT_NE(Shown(entrance->GetDescriptionHint()), "A_TUTORIAL_HINT_10") << "the help hint is gone";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, HelpHintFollowsTheScaleUnlessTheProfileSawIt) {
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen before" : "first time");
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            g.Profile()->SetBool("bHelpHintShowed", seen);
            TLocationB* entrance = OpenEntrance(g, driver);
            ASSERT_NE(entrance, nullptr);
            EXPECT_EQ(entrance->IsHelpHintShown(), seen);
            EXPECT_EQ(Use(*entrance, "Scale", "StoneL"), Tesmi::eUseDone);
            EXPECT_TRUE(entrance->IsHelpHintShown());
            EXPECT_EQ(Shown(entrance->GetDescriptionHint()) == "A_TUTORIAL_HINT_10", !seen);
            g.CloseWindow();
        });
    }
}

// The entrance's opening message shows the Guide's portrait over the dimmed
// screen: the portrait stands clear of the blue crystal, which lies at the
// bottom left where the portrait stood. Read from the frame: drawn with the
// portrait and without it, nothing changes over the crystal's button, and the
// portrait is drawn somewhere.
TEST(TLocationB, TheGuidesPortraitLeavesTheBlueCrystalUncovered) {
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        ASSERT_TRUE(entrance->IsMessageShown()) << "no opening message";
        g.Seconds(0.5f);
        Tesmi::Image* portrait = Tesmi::gResourceManager->GetImage("IMAGE_GUI_TAVIK_FULL");
        ASSERT_NE(portrait, nullptr);
        int width = 0, height = 0;
        g.Redraw();
        const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
        Tesmi::GamesBase::SetMessagePortrait(nullptr);
        g.Redraw();
        const std::vector<std::uint32_t> without = g.ReadFrame(width, height);
        Tesmi::GamesBase::SetMessagePortrait(portrait);
        const auto changed = [&](int left, int top, int right, int bottom) {
            int count = 0;
            for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
                for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x);
                    count += (with[i] & 0xFFFFFFu) != (without[i] & 0xFFFFFFu);
                }
            return count;
        };
        EXPECT_GT(changed(0, 0, width, height), 10000) << "no portrait drawn";
        const auto button = Tesmi::FindBaseObject("BlCrys").Get()->GetButton();
        ASSERT_TRUE(button);
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        EXPECT_EQ(changed(at.mX, at.mY, at.mX + button->mWidth, at.mY + button->mHeight), 0)
            << "the portrait covers the crystal";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
