// The tutorial of a profile's first play, its restart after a continue, and
// the idle help text.
#include "CampFixture.h"

#include "core/IZoomManager.h"
#include "core/System.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/MinigameFrames.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/ClickAim.h"
#include "support/TestProcess.h"
#include "support/chapters/CountedHudPress.h"
#include "support/chapters/WalkChapterA.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

using namespace CampTest;

namespace {

// From the menu to the camp of a fresh profile with its cutscene gone.
Tesmi::TLocationA* OpenFirstCamp(GameHarness& g) {
    Tesmi::TLocationA* camp = Play(g);
    WaitOutCutscene(g);
    g.Frames(2);
    return camp;
}

// The first camp played past its tutorial by clicks, as the idle-help tests
// start: the opening message clicked away, the chest and "Excavations" under
// the pointer, the search it leads to and the first trophy's pop-up. The
// help text is then the only one to come.
Tesmi::TLocationA* OpenCampPastItsTutorial(GameHarness& g, TestSupport::ChapterDriver& driver) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterAWalk();
    if (!driver.NewGame("") || !driver.PlayStages(stages, 0, 2))
        return nullptr;
    Tesmi::TLocationA* camp = Camp(g);
    EXPECT_TRUE(camp && camp->IsTutorialDone());
    EXPECT_FALSE(camp && camp->IsHelpHintShown()) << "the help text came during the tutorial";
    return camp;
}

}  // namespace

TEST(TLocationA, TheTutorialLeadsFromTheChestToTheExcavations) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenFirstCamp(g);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(Message(*camp), "A_START_HINT");
        camp->HideMessage();
        g.Seconds(0.4f);
        EXPECT_EQ(Message(*camp), "") << "0.5 s after the first closed message";
        g.Seconds(0.2f);
        EXPECT_EQ(Message(*camp), "A_TUTORIAL_HINT_1");
        EXPECT_TRUE(camp->IsTutorialStarted());

        g.ClickObject("Chest");
        g.Seconds(1.8f);
        EXPECT_EQ(Message(*camp), "");
        EXPECT_FALSE(Object(*camp, "Excavations")->mActive);
        g.Seconds(0.4f);
        EXPECT_EQ(Message(*camp), "A_TUTORIAL_HINT_2");
        EXPECT_TRUE(Object(*camp, "Excavations")->mActive);

        g.ClickObject("Excavations");
        EXPECT_TRUE(camp->IsTutorialDone());
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("TLocationA"));
        EXPECT_TRUE(Object(*camp, "wallRuins")->mActive);
        EXPECT_FALSE(Object(*camp, "casket")->mActive) << "until the hidden-object scene is done";
        g.Seconds(2);
        EXPECT_EQ(camp->GetCurrentSubGame(), &camp->GetHoSubgame().GetSubGame());
        EXPECT_TRUE(camp->GetHoSubgame().IsInside());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationA, AGameSavedInTheTutorialRestartsItTwoSecondsAfterLoading) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenFirstCamp(g);
        ASSERT_NE(camp, nullptr);
        camp->HideMessage();
        g.Seconds(1);
        ASSERT_EQ(Message(*camp), "A_TUTORIAL_HINT_1");
        camp->ExitToMenu();
        g.Wait(2);

        camp = Play(g);
        ASSERT_NE(camp, nullptr);
        EXPECT_FALSE(camp->IsTutorialDone());
        EXPECT_FALSE(Object(*camp, "casket")->mActive);
        EXPECT_FALSE(Object(*camp, "Excavations")->mActive);
        g.Seconds(1.8f);
        EXPECT_NE(Message(*camp), "A_TUTORIAL_HINT_1");
        g.Seconds(0.4f);
        EXPECT_EQ(Message(*camp), "A_TUTORIAL_HINT_1");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
}

namespace {

constexpr const char* kChestClickedHome = "TESMI_CHEST_CLICKED_HOME";

// The first camp's tutorial up to the chest clicked under the pointer; the
// text of "Excavations" is still to come.
void PlayTheTutorialsChest(GameHarness& g) {
    Tesmi::TLocationA* camp = OpenFirstCamp(g);
    ASSERT_NE(camp, nullptr);
    camp->HideMessage();
    g.Seconds(1);
    ASSERT_EQ(Message(*camp), "A_TUTORIAL_HINT_1");
    g.ClickObject("Chest");
    g.Seconds(0.5f);
    ASSERT_EQ(Message(*camp), "");
}

}  // namespace

// Run in a process of its own: the tutorial's chest is clicked and the
// process is killed, with no close at all.
TEST(TLocationA, DISABLED_TheTutorialsChestClickedThenKilled) {
    const char* home = std::getenv(kChestClickedHome);
    ASSERT_NE(home, nullptr);
    GameHarness game(home);
    game.Run([](GameHarness& g) {
        PlayTheTutorialsChest(g);
        std::raise(SIGKILL);
    });
}

// A close after the tutorial's chest was clicked, by the window's close or by
// a kill: the Continue takes the tutorial on at "Excavations", not at the
// chest again.
TEST(TLocationA, ACloseAfterTheTutorialsChestGoesOnAtTheExcavations) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        GameHarness game;
        if (killed) {
            EXPECT_EQ(TestSupport::RunTestProcess("TLocationA.DISABLED_TheTutorialsChestClickedThenKilled",
                                                  {{kChestClickedHome, game.DataHome()}}),
                      -1)
                << "the game was killed, it did not end";
        } else {
            game.Run([](GameHarness& g) {
                PlayTheTutorialsChest(g);
                g.CloseWindow();
            });
        }
        game.Run([](GameHarness& g) {
            Tesmi::TLocationA* camp = Play(g);
            ASSERT_NE(camp, nullptr);
            EXPECT_FALSE(camp->IsTutorialDone());
            std::vector<std::string> seen;
            for (int i = 0; i < 40; ++i) {
                const std::string shown = Message(*camp);
                if (!shown.empty() && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
                g.Seconds(0.1f);
            }
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "A_TUTORIAL_HINT_1"), 0) << "the chest's text again";
            EXPECT_EQ(Message(*camp), "A_TUTORIAL_HINT_2");
            EXPECT_TRUE(Object(*camp, "Excavations")->mActive);
            g.ClickObject("Excavations");
            EXPECT_TRUE(camp->IsTutorialDone());
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

TEST(TLocationA, TheIdleHelpTextComesOnceAfterThirtySecondsWithoutAScoringAction) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenCampPastItsTutorial(g, driver);
        ASSERT_NE(camp, nullptr);
        // An open message keeps resetting the countdown.
        camp->ShowMessageBox("A_START_HINT", Tesmi::GamesBase::Callback(), true, true);
        g.Wait(40);
        EXPECT_FALSE(camp->IsHelpHintShown());
        g.ClickAt(512, 384);  // the message goes
        g.Seconds(0.5f);
        ASSERT_FALSE(camp->IsMessageShown());
        g.Seconds(28.5f);
        EXPECT_FALSE(camp->IsHelpHintShown());
        g.Seconds(2);
        EXPECT_TRUE(camp->IsHelpHintShown());
        EXPECT_TRUE(g.Profile()->GetBool("bHelpHintShowed", false));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The help text waits for a player who does nothing: clicks and moves on
// empty ground restart its countdown. It points at the hint button it speaks
// of, read back from the frame. Once it shows, the press that closes it also
// reaches what lies under it: the chest rattles.
TEST(TLocationA, TheIdleHelpTextWaitsForIdlenessAndLetsTheClickThrough) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenCampPastItsTutorial(g, driver);
        ASSERT_NE(camp, nullptr);
        for (int i = 0; i < 4; ++i) {
            g.Seconds(20);
            // Empty ground: the click restarts the countdown as any click
            // does, and acts on nothing that would bring up a text.
            float groundX = 0, groundY = 0;
            TestSupport::ClearPoint(g, groundX, groundY);
            if (i % 2)
                g.ClickAt(groundX, groundY);
            else
                g.MoveMouse(880.0f + static_cast<float>(i), 320);
        }
        g.Seconds(20);
        EXPECT_FALSE(camp->IsHelpHintShown()) << "100 s of play, never 30 s idle";
        g.Seconds(11);
        ASSERT_TRUE(camp->IsHelpHintShown());
        EXPECT_TRUE(camp->IsDescriptionShown());
        {
            const MinigameFrames::Frame shown(g);
            const MinigameFrames::Rect hint = MinigameFrames::WidgetRect(*g.Hud()->GetHintButton());
            EXPECT_EQ(MinigameFrames::PointedOutside(hint), "");
            EXPECT_EQ(MinigameFrames::PointerOffTarget(shown, hint, false), "");
        }
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("Chest", x, y));
        g.ClickAt(x, y);
        g.Seconds(1);
        // The chest may bring up a text of its own; the help text is gone.
        const auto shown = camp->GetDescriptionHint();
        EXPECT_FALSE(shown->IsShowing() && shown->GetText() == "A_TUTORIAL_HINT_10");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_CHEST_TRY")) << "the closing click tries the chest too";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A HUD button pressed while the help text shows closes the text and takes
// the press: its click runs, and no help text is left up. The first text
// comes by idleness; each next button gets the same text again.
TEST(TLocationA, AHudButtonPressedUnderTheIdleHelpTextClosesItAndActs) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::TLocationA* camp = OpenCampPastItsTutorial(g, driver);
        ASSERT_NE(camp, nullptr);
        ASSERT_NE(g.Hud(), nullptr);
        using Hud = Tesmi::TMenuWidget;
        // The pointer rests on the menu button while the countdown runs out.
        const std::shared_ptr<Tesmi::ButtonEx> menu = g.Hud()->FindButton(Hud::kButtonClips[Hud::kMenuButton]);
        ASSERT_NE(menu, nullptr);
        Tesmi::TesmiVector2 rest(menu->mX + static_cast<float>(menu->mWidth) / 2,
                                 menu->mY + static_cast<float>(menu->mHeight) / 2);
        if (auto zoom = Tesmi::System::GetZoomManager()) rest = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(rest));
        g.MoveMouse(rest.x, rest.y);
        g.Seconds(31);
        ASSERT_TRUE(camp->IsHelpHintShown());
        for (const Hud::ButtonId id :
             {Hud::kMenuButton, Hud::kHintButton, Hud::kQuestionButton, Hud::kTrophyButton, Hud::kNotebookButton}) {
            const char* name = Hud::kButtonClips[id];
            SCOPED_TRACE(name);
            if (id != Hud::kMenuButton) {
                camp->ShowPassingTutorialTextAt("A_TUTORIAL_HINT_10", 50, 50);
                g.Seconds(1);
            }
            const auto shown = camp->GetDescriptionHint();
            ASSERT_TRUE(shown->IsShowing() && shown->GetText() == "A_TUTORIAL_HINT_10");
            EXPECT_EQ(TestSupport::CountedHudPress(g, name), 1) << "the press reached the button";
            EXPECT_FALSE(shown->IsShowing() && shown->GetText() == "A_TUTORIAL_HINT_10") << "the help text is gone";
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
