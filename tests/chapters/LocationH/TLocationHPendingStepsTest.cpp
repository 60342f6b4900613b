// Chapter H's delayed steps, each with a save taken while it is pending, a
// close and a Continue: the steps bound to registered members run after the
// load, and from the order game's launch, a figure's flight, the pouch's
// coming, the masks' fade, the trace's text and cutscene 6 the chapter plays
// on to its hand-over. The 3 s launch of the order game and a click on the stalactites
// within its transition push the game once, as two clicks on the corridor
// push the trap game once, and two clicks on a chest push its game once. A
// melody struck or a chest won just before a close is kept once a close
// saves every location on the stack.
#include "HFixture.h"

#include "game/MinigamePointer.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "animation/TFaderInf.h"
#include "shell/TMenuIntereface.h"
#include "support/chapters/WalkChapterH.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace LocationHTest;

namespace {

using Tesmi::eUseDone;

void Cut(TLocationH& c) {
    boost::shared_ptr<Tesmi::Item> machete = MakeItem(c, TLocationH::kMachete);
    ASSERT_EQ(c.GetThinStal()->OnUseItem(machete), eUseDone);
}

void AllFigures(TLocationH& c) {
    for (const char* pedestal : {"Pedestal1", "Pedestal2", "Pedestal4"})
        EXPECT_EQ(UseOn(c, *Object(c.GetH1(), pedestal), TLocationH::kStatute), eUseDone) << pedestal;
}

// After a Continue: chest k open, and its figure arrives within 3 s.
void ChestOpenAndFigureDue(GameHarness& g, TLocationH& c, int k) {
    EXPECT_TRUE(c.IsH2ChestOpened(k));
    EXPECT_FALSE(c.GetChestPointer(k)->IsActive());
    EXPECT_FALSE(Carried(c, "Statute"));
    g.Seconds(3);
    EXPECT_TRUE(Carried(c, "Statute")) << "the figure comes after the load";
}

// Into the gate hall with the gem search begun by the gate's click.
void StartGemSearch(GameHarness& g, TLocationH& c) {
    c.GoToSubScene(&c.GetH3());
    c.mGateClick(*c.GetGate());
    g.Seconds(2);
    ASSERT_TRUE(c.IsGemSearchStarted());
}

// The pouch on the gate: the key holes open, the masks fade in 0.5 s later.
void InsertPouch(TLocationH& c) {
    c.GoToSubScene(&c.GetH3());
    ASSERT_EQ(UseOn(c, *c.GetGate(), TLocationH::kGemPouch), eUseDone);
    ASSERT_EQ(c.GetGatePhase(), 1);
}

bool MasksShown(TLocationH& c) {
    const auto masks = Tesmi::FindSceneObject<Tesmi::TFaderInf>(c.GetH3().mScene, "_root.Masks");
    // Faded in once, the masks hold: drawn, no longer running.
    return masks && masks->IsDrawn();
}

// A bubble on the chapter closed by clicks in a corner, where no object lies.
void CloseBubble(GameHarness& g, TLocationH& c) {
    for (int i = 0; i < 40 && Chapter(g) == &c && (c.IsDescriptionShown() || c.IsMessageShown()); ++i) {
        g.ClickAt(8, 8);
        g.Seconds(0.5f);
    }
}

long Logged(GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return std::count(log.begin(), log.end(), line);
}

// From wherever the continued chapter stands in the gate's chain: the pouch
// and the keys still missing onto the gate, its rise waited out, the gate
// clicked where it is drawn (the trace revealed if it was not, its text
// closed), cutscene 6 waited out: chapter I takes over, once.
void PlaysOnToTheEnd(ChapterDriver& driver, GameHarness& g, TLocationH& c) {
    CloseBubble(g, c);
    // The keys are made from H1's definitions, where H1 is current.
    c.GoToSubScene(&c.GetH1());
    std::vector<boost::shared_ptr<Tesmi::Item>> keys;
    for (int k = 0; k < c.GetKeysLeft(); ++k) keys.push_back(MakeItem(c, TLocationH::kKey));
    c.GoToSubScene(&c.GetH3());
    g.Seconds(1);
    if (c.GetGatePhase() == 0) {
        ASSERT_EQ(UseOn(c, *c.GetGate(), TLocationH::kGemPouch), eUseDone);
    }
    for (auto& key : keys) ASSERT_TRUE(key && c.GetGate()->OnUseItem(key) == eUseDone);
    g.Seconds(6);
    ASSERT_EQ(c.GetGatePhase(), 2) << "unlocked";
    CloseBubble(g, c);
    const long nextSounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
    ClickOn(g, *c.GetGate());
    g.Seconds(0.5f);
    EXPECT_TRUE(c.IsTraceFound());
    CloseBubble(g, c);
    ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationI")}));
    g.Seconds(1);
    EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextSounds + 1);
    EXPECT_EQ(Logged(g, "push Cutscene"), 1);
    EXPECT_EQ(Logged(g, "push TLocationI"), 1);
    EXPECT_EQ(Logged(g, "remove TLocationH"), 1);
    EXPECT_EQ(g.Profile()->msCurLocation, "TLocationI");
    EXPECT_EQ(Chapter(g), nullptr);
}

struct PendingStep {
    const char* name;
    std::function<void(GameHarness&, TLocationH&)> start;
    // After the Continue: the step ran; `driver` is given to the steps that
    // play on to the chapter's end.
    std::function<void(GameHarness&, TLocationH&, ChapterDriver&)> after;
};

const PendingStep kSteps[] = {
    {"the order game's launch after the cut (registered timed command)",
     [](GameHarness& g, TLocationH& c) {
         Cut(c);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver& driver) {
         EXPECT_EQ(c.GetStalactitesLeft(), 3);
         Tesmi::GamesBase::AddCompletedGame(Tesmi::TH1OrderGame::kClassName);
         g.Seconds(5);
         ASSERT_EQ(OnStack<Tesmi::TH1OrderGame>(g), 1) << "the launch comes after the load";
         // The melodies struck back as heard bring the stalactites down.
         TestSupport::PlayOrderMelodies(g, -1);
         ASSERT_TRUE(driver.WaitForTopScreen(TLocationH::kClassName, 20));
         EXPECT_TRUE(c.AreStalactitesCleared());
         PlaysOnToTheEnd(driver, g, c);
     }},
    {"the sway's end (registered timed command with a waver)",
     [](GameHarness& g, TLocationH& c) {
         Cut(c);
         g.Seconds(0.3f);
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver&) {
         g.Seconds(1.5f);
         for (const char* path : {"_root.Stalback", "_root.Stal1"}) {
             const auto clip = c.GetH1().mScene->FindClip(path);
             ASSERT_TRUE(clip) << path;
             EXPECT_FALSE(clip->GetTransModifier()) << path << " still sways";
         }
     }},
    {"the corridor's doors (movement)",
     [](GameHarness& g, TLocationH& c) {
         AllFigures(c);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver&) {
         EXPECT_TRUE(c.IsCorridorOpen());
         g.Seconds(4);
         const auto doors = c.GetH1().mScene->FindClip("_root.Doors");
         ASSERT_TRUE(doors);
         EXPECT_NEAR(doors->GetTranslationAbsolute().y, 380 - 195, 1.0f);
     }},
    {"a won chest's figure (registered timed command with its place)",
     [](GameHarness& g, TLocationH& c) {
         EnterH2(g, c);
         c.mChestCallback1(true);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver& driver) {
         ChestOpenAndFigureDue(g, c, 0);
         PlaysOnToTheEnd(driver, g, c);
     }},
    {"the HUD's change after the gem search (the pouch comes after the load)",
     [](GameHarness& g, TLocationH& c) {
         StartGemSearch(g, c);
         // The list's completion as the last gem gives it.
         c.mOnHiddenCompleted();
         g.Frames(2);
         EXPECT_FALSE(Carried(c, "Gems"));
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver& driver) {
         EXPECT_TRUE(c.IsGemSearchDone());
         g.Seconds(3);
         EXPECT_TRUE(Carried(c, "Gems")) << "the pouch comes after the load";
         EXPECT_EQ(c.GetHud()->GetMode(), 0);
         EXPECT_TRUE(c.GetInventory()->mActive);
         // The pouch that came, dragged from the bar onto the gate.
         CloseBubble(g, c);
         ASSERT_TRUE(driver.Walkthrough({TestSupport::Drop("Gems", "GateAct", 1.5f)}));
         EXPECT_EQ(c.GetGatePhase(), 1);
         PlaysOnToTheEnd(driver, g, c);
     }},
    {"the masks' fade after the pouch (registered timed command)",
     [](GameHarness& g, TLocationH& c) {
         InsertPouch(c);
         g.Frames(2);
         EXPECT_FALSE(MasksShown(c));
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver& driver) {
         EXPECT_EQ(c.GetGatePhase(), 1);
         g.Seconds(1);
         EXPECT_TRUE(MasksShown(c)) << "the masks fade in after the load";
         PlaysOnToTheEnd(driver, g, c);
     }},
    {"the trace's description after the unlocking (the gate's next click ends the chapter)",
     [](GameHarness& g, TLocationH& c) {
         // The keys are made from H1's definitions, where H1 is current.
         c.GoToSubScene(&c.GetH1());
         boost::shared_ptr<Tesmi::Item> keys[3];
         for (auto& key : keys) key = MakeItem(c, TLocationH::kKey);
         InsertPouch(c);
         for (int k = 0; k < 3; ++k)
             ASSERT_TRUE(keys[k] && c.GetGateKeyHole(k)->OnUseItem(keys[k]) == eUseDone) << "hole " << k;
         g.Seconds(6);
         ASSERT_EQ(c.GetGatePhase(), 2);
         c.mGateClick(*c.GetGate());
         g.Seconds(0.5f);
         EXPECT_TRUE(c.IsTraceFound());
         EXPECT_TRUE(c.IsDescriptionShown());
     },
     [](GameHarness& g, TLocationH& c, ChapterDriver&) {
         EXPECT_TRUE(c.IsTraceFound());
         g.Seconds(1);
         ClickOn(g, *c.GetGate());
         const auto& log = g.ScreenLog();
         for (int i = 0; i < 60 && std::count(log.begin(), log.end(), "push TLocationI") == 0; ++i) g.Seconds(0.5f);
         EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
         EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationI"), 1);
     }},
    {"the transition to cutscene 6 (saved one-shot command)",
     [](GameHarness& g, TLocationH& c) {
         c.mFinalAction();
         g.Seconds(0.2f);
     },
     [](GameHarness& g, TLocationH&, ChapterDriver&) {
         const auto& log = g.ScreenLog();
         // The cutscene plays out by itself.
         for (int i = 0; i < 60 && std::count(log.begin(), log.end(), "push TLocationI") == 0; ++i) g.Seconds(0.5f);
         g.Seconds(1);
         EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
         EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationI"), 1);
         EXPECT_EQ(std::count(log.begin(), log.end(), "remove TLocationH"), 1);
     }},
};

}  // namespace

// One case per step, so that the cases spread over the suite's shards.
class TLocationHPendingStep : public ::testing::TestWithParam<size_t> {};

TEST_P(TLocationHPendingStep, SavedWhilePendingContinuesSoundly) {
    const PendingStep& step = kSteps[GetParam()];
    SCOPED_TRACE(step.name);
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        step.start(g, *c);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
        TLocationH* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        step.after(g, *c, driver);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

INSTANTIATE_TEST_SUITE_P(EachDelayedStep, TLocationHPendingStep,
                         ::testing::Range(size_t{0}, std::size(kSteps)));

// The launch 3 s after the cut makes the stalactites clickable again while
// the game's transition runs: a click then pushes nothing more.
TEST(TLocationHPendingSteps, TheLaunchAndAClickWithinItsTransitionPushTheOrderGameOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        Cut(*c);
        g.Seconds(1);
        EXPECT_FALSE(c->GetThinStal()->mActive);
        // The launch as its timed command makes it, then the click in the same transition.
        c->mLaunchOrderMinigame();
        EXPECT_TRUE(c->GetThinStal()->mActive);
        c->mStalactitesClick(*c->GetThinStal());
        g.Seconds(4);
        EXPECT_EQ(OnStack<Tesmi::TH1OrderGame>(g), 1);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push TH1OrderGame"), 1);
        g.CloseWindow();
    });
}

TEST(TLocationHPendingSteps, TwoClicksOnTheCorridorWithinTheTransitionPushTheTrapOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        AllFigures(*c);
        // The major-hint screen goes first.
        g.Wait(6);
        // The second click lands where the corridor is, on the transition by then.
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("Corridor", x, y));
        g.ClickObject("Corridor");
        g.ClickAt(x, y);
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::TrapMiniGame>(g), 1);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push TrapMiniGame"), 1);
        g.CloseWindow();
    });
}

// A melody struck while the order game is on top changes the covered hall;
// the close keeps it, as a close saves every location on the stack.
TEST(TLocationHPendingSteps, AMelodyStruckJustBeforeACloseKeepsItsStalactiteDown) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TH1OrderGame::kClassName);
        g.Seconds(1);
        Cut(*c);
        ASSERT_TRUE(driver.WaitForTopScreen(Tesmi::TH1OrderGame::kClassName, 10));
        TestSupport::PlayOrderMelodies(g, 1);
        ASSERT_EQ(c->GetStalactitesLeft(), 2);
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
        TLocationH* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetStalactitesLeft(), 2) << "as the order game's count says";
        const auto stal = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(c->GetH1().mScene, "_root.Stal3");
        EXPECT_TRUE(stal && !stal->IsVisible());
        g.CloseWindow();
    });
}

TEST(TLocationHPendingSteps, TwoClicksOnAChestWithinTheTransitionPushItsGameOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EnterH2(g, *c);
        // The second click lands where the chest is, on the transition's fader by then.
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("Chest1", x, y));
        g.ClickObject("Chest1");
        g.ClickAt(x, y);
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::HiddenMatchingElements>(g), 1);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push HiddenMatchingElements"), 1);
        g.CloseWindow();
    });
}

// A chest won while its game covers the hall, just before a close: the close
// saves the covered chapter too, so the chest stays open and its figure due.
TEST(TLocationHPendingSteps, AChestWonJustBeforeACloseStaysOpenWithItsFigureDue) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EnterH2(g, *c);
        // A player who has seen the sliding blocks' tutorial.
        Tesmi::GamesBase::AddCompletedGame(Tesmi::SlidersMinigame::kTutorialName);
        g.ClickObject("Chest2");
        ASSERT_TRUE(driver.WaitForTopScreen("SlidersMinigame", 10));
        // Every stage played by its moves until the game reports the win.
        for (int stage = 0; stage < 8 && !c->IsH2ChestOpened(1); ++stage) {
            SlidersTest::SolveStage(g);
            ASSERT_FALSE(HasFatalFailure());
            // Frame by frame: the game reports its win as it begins to leave.
            for (int i = 0; i < 300 && !c->IsH2ChestOpened(1); ++i) g.Frames(1);
        }
        ASSERT_TRUE(c->IsH2ChestOpened(1)) << "the sliding blocks won";
        EXPECT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 1) << "its game still covers the hall";
        g.Seconds(0.5f);
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
        TLocationH* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        ChestOpenAndFigureDue(g, *c, 1);
        g.CloseWindow();
    });
}
