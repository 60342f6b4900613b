// Chapter F's delayed steps, each with a save taken while it is pending, a
// close and a Continue: the steps bound to registered members run after the
// load, and what the others would have done can still be done: the gold
// search, the key's turn and the hand-over among them. The figure,
// whose handler no save can name, keeps its observation until it is found.
#include "HallFixture.h"

#include "game/Inventory.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "shell/TMenuWidget.h"
#include "shell/NotebookInfo.h"

#include <functional>
#include <iterator>

using namespace HallTest;

namespace {

// The mask number is 1-based, as in the object's name, while the hall's getters count from 0:
// Turn(f, 1) clicks F1MaskHook1 and shows up in IsMaskRotating(0).
void Turn(TLocationF& f, int mask) { ClickOn(f, "F1MaskHook" + std::to_string(mask)); }

// True while the item is still flying in as well, since WhereIs reports both cases as "bar".
bool InBar(TLocationF& f, const std::string& name) { return WhereIs(f, name) == "bar"; }

// The two halves run on two different hall objects, with a close and a Continue between them.
// Whatever the second half relies on has to come through the saved game, so no pointer taken in
// the first may be kept for it.
struct PendingStep {
    const char* name;
    // Plays up to the step and leaves it pending; the close follows at once.
    std::function<void(GameHarness&, TLocationF&)> start;
    // After the Continue: the step ran, or what it would have done can be done.
    std::function<void(GameHarness&, TLocationF&)> after;
};

// The position in this table is the test's parameter. A new entry becomes a case by itself, but
// one put in the middle renumbers those after it.
const PendingStep kSteps[] = {
    {"mask 1 half way through its turn",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 1);
         // Other steps give a turn 2.2 s to end, so the close at 0.5 s falls inside it.
         g.Seconds(0.5f);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_TRUE(f.IsMaskRotating(0));
         // The pattern already has its new value while the mask still turns; only the rotating
         // flag and the stairs' way wait for the end.
         EXPECT_EQ(f.GetPattern(), 4);
         g.Seconds(2);
         EXPECT_FALSE(f.IsMaskRotating(0)) << "the saved command ends the turn";
         EXPECT_NEAR(ClipAt(f, "_root.Stairs3").x, 60 + 40, 1.5f) << "stairs 3 went its whole way";
         // Pattern 4 has stairs 2 and 3 out, here indexes 1 and 2.
         EXPECT_TRUE(f.IsStairsOut(1) && f.IsStairsOut(2));
     }},
    {"the chest sliding out, not yet clickable",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 2);
         g.Seconds(0.5f);
     },
     [](GameHarness& g, TLocationF& f) {
         // Revealed and clickable are two states: the first is set while the chest still slides,
         // the second only follows at the end of the slide.
         EXPECT_TRUE(f.IsChestRevealed());
         g.Seconds(1);
         EXPECT_TRUE(f.GetChest()->mActive);
     }},
    {"locker 2's oil on its way",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 1);
         g.Seconds(2.2f);
         // Reports locker 2 (index 1) as won without playing its riddle; the prize comes later,
         // which leaves it pending at the close.
         f.mF1MatchingWin(1);
         g.Seconds(0.5f);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_TRUE(f.IsLockerWon(1));
         g.Seconds(2.5f);
         EXPECT_TRUE(InBar(f, "Oil"));
         EXPECT_EQ(f.GetLockerHint(1)->mCount, 0);
     }},
    {"locker 2's riddle about to be pushed",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 1);
         g.Seconds(2.2f);
         ClickOn(f, "F1Locker2");
         // A single frame, because the riddle is pushed some frames after the click and must not
         // be on top yet when the window closes.
         g.Frames(1);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_FALSE(f.GetLockerGame(1)) << "no minigame is saved";
         ClickOn(f, "F1Locker2");
         for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()); ++i) g.Frames(1);
         EXPECT_TRUE(dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen())) << "the locker pushes its riddle again";
     }},
    {"the bar's busy flag and the gold search pending",
     [](GameHarness& g, TLocationF& f) {
         OpenChestWithBowl(g, f);
         // Two frames are far short of the 2.1 s after which the search starts, so both delayed
         // steps are still waiting.
         g.Frames(2);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_FALSE(f.IsGoldSearch());
         // Longer than the whole delay of 2.1 s, so the start is due whatever part of it had
         // passed before the close.
         g.Seconds(2.2f);
         ASSERT_TRUE(f.IsGoldSearch()) << "the saved start runs";
         EXPECT_FALSE(f.GetInventory()->mDisabled);
         ASSERT_TRUE(GatherGolds(g, f));
         EXPECT_EQ(WhereIs(f, "GoldKeyB"), "bar");
     }},
    {"the gold search under way, two golds gathered",
     [](GameHarness& g, TLocationF& f) {
         OpenChestWithBowl(g, f);
         // The search starts after 2.1 s; the other 2.4 s let the HUD change to the list before
         // golds are clicked.
         g.Seconds(4.5f);
         ASSERT_TRUE(f.IsGoldSearch());
         for (int n : {1, 2}) {
             g.ClickObject("Gold" + std::to_string(n));
             g.Seconds(0.3f);
         }
         g.Seconds(3);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_TRUE(f.IsGoldSearch());
         // The golds went over to the list when the search began, so the hall's own pointers must
         // stay empty after the load too.
         for (int n = 0; n < 6; ++n) EXPECT_FALSE(f.GetGold(n)) << "six empty golds";
         g.Seconds(1);
         EXPECT_EQ(g.Hud()->GetMode(), 1) << "the list in the HUD";
         EXPECT_EQ(g.App().GetCursorType(), TLocationF::kBowlCursor);
         // Six golds less the two gathered before the close.
         EXPECT_EQ(f.GetGoldList()->GetRemaining(), 4);
         // GatherGolds tries all six names and skips those no longer lying in the scene, so it
         // serves a half-finished search too.
         ASSERT_TRUE(GatherGolds(g, f));
         EXPECT_EQ(WhereIs(f, "GoldKeyB"), "bar");
         EXPECT_EQ(WhereIs(f, "Bowl"), "");
         g.Seconds(3);
         EXPECT_EQ(g.Hud()->GetMode(), 0);
     }},
    {"the key turning in the gate",
     [](GameHarness& g, TLocationF& f) {
         KeyInGate(g, f);
         ClickOn(f, "F1Gate");
         // The turn takes about 2 s, so this is half way; with the 1.2 s after the Continue at
         // least 2.2 s have passed.
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_TRUE(f.IsKeyTurned());
         g.Seconds(1.2f);
         EXPECT_TRUE(f.GetGatePointer()) << "the saved command lifts the gate";
         ClickOn(f, "F1Gate");
         for (int i = 0; i < 600 && !dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()); ++i) g.Frames(1);
         EXPECT_TRUE(dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()));
     }},
    {"the labyrinth about to be pushed",
     [](GameHarness& g, TLocationF& f) {
         KeyInGate(g, f);
         ClickOn(f, "F1Gate");
         g.Seconds(2.5f);
         ClickOn(f, "F1Gate");
         g.Frames(1);
     },
     [](GameHarness& g, TLocationF& f) {
         EXPECT_TRUE(f.IsKeyTurned());
         // The turned key is kept but the begun hand-over is not: the gate hands over once, and
         // the labyrinth was not pushed before the close.
         EXPECT_FALSE(f.IsHandOverStarted());
         ClickOn(f, "F1Gate");
         for (int i = 0; i < 600 && !dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen()); ++i) g.Frames(1);
         EXPECT_TRUE(dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen())) << "the continued gate leaves again";
     }},
    {"locker 2's riddle open",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 1);
         g.Seconds(2.2f);
         ClickOn(f, "F1Locker2");
         for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()); ++i) g.Frames(1);
         ASSERT_TRUE(dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()));
     },
     [](GameHarness& g, TLocationF& f) {
         // The game closed with the riddle on top, yet it continues in the hall itself.
         EXPECT_EQ(g.TopScreen(), &f);
         EXPECT_FALSE(f.GetLockerGame(1)) << "no minigame is saved";
         ClickOn(f, "F1Locker2");
         for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()); ++i) g.Frames(1);
         EXPECT_TRUE(dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen())) << "a new riddle";
     }},
    // The HUD's change of bar ends by showing the bar or the list, a step no
    // saved game can name: a close within it must not leave either hidden.
    {"locker 2's riddle just left, the HUD changing back to the bar",
     [](GameHarness& g, TLocationF& f) {
         Turn(f, 1);
         g.Seconds(2.2f);
         ClickOn(f, "F1Locker2");
         for (int i = 0; i < 300 && !dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()); ++i) g.Frames(1);
         ASSERT_TRUE(dynamic_cast<Tesmi::TRiddleGame*>(g.TopScreen()));
         g.Seconds(2);
         g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
         // Stops at the first frame with the hall on top, so that the close comes before the HUD
         // has finished changing.
         for (int i = 0; i < 600 && g.TopScreen() != &f; ++i) g.Frames(1);
         ASSERT_EQ(g.TopScreen(), &f);
         ASSERT_FALSE(f.GetInventory()->mActive) << "the bar waits for the HUD";
     },
     [](GameHarness& g, TLocationF& f) {
         g.Seconds(3);
         EXPECT_EQ(g.Hud()->GetMode(), 0);
         EXPECT_TRUE(f.GetInventory()->mActive) << "the bar is shown";
     }},
    {"the gold search just begun, the HUD changing to the list",
     [](GameHarness& g, TLocationF& f) {
         OpenChestWithBowl(g, f);
         // Polled in steps of 0.1 s to catch the search just as it begins; a fixed wait such as
         // 4.5 s would pass the HUD's change and test nothing.
         for (int i = 0; i < 40 && !f.IsGoldSearch(); ++i) g.Seconds(0.1f);
         ASSERT_TRUE(f.IsGoldSearch());
         ASSERT_FALSE(f.GetGoldList()->IsActive()) << "the list waits for the HUD";
     },
     [](GameHarness& g, TLocationF& f) {
         g.Seconds(3);
         EXPECT_EQ(g.Hud()->GetMode(), 1);
         EXPECT_TRUE(f.GetGoldList()->IsActive()) << "the list is shown";
         EXPECT_FALSE(f.GetInventory()->mActive);
         ASSERT_TRUE(GatherGolds(g, f));
         EXPECT_EQ(WhereIs(f, "GoldKeyB"), "bar");
     }},
    {"the gold search just won, the HUD changing back to the bar",
     [](GameHarness& g, TLocationF& f) {
         OpenChestWithBowl(g, f);
         g.Seconds(4.5f);
         // Returns within about 0.1 s of the search's end, while the HUD still shows the list's
         // side.
         ASSERT_TRUE(GatherGolds(g, f));
         ASSERT_FALSE(f.GetInventory()->mActive) << "the bar waits for the HUD";
     },
     [](GameHarness& g, TLocationF& f) {
         g.Seconds(3);
         EXPECT_EQ(g.Hud()->GetMode(), 0);
         EXPECT_TRUE(f.GetInventory()->mActive) << "the bar is shown";
         EXPECT_EQ(WhereIs(f, "GoldKeyB"), "bar");
         // Use makes a key of its own, so this proves the gate and the stairs work, not that the
         // key in the bar was taken.
         KeyInGate(g, f);
         EXPECT_TRUE(f.IsKeyInGate()) << "the chapter goes on";
     }},
    {"the figure not yet observed",
     [](GameHarness&, TLocationF&) {},
     [](GameHarness& g, TLocationF& f) {
         // Needs a handler bound anew by the load, since the saved game holds none for the figure.
         ClickOn(f, "F1Figure");
         EXPECT_TRUE(Noted(g)) << "the observation is found after a load";
         EXPECT_FALSE(Object(f, "F1Figure")->mClickHandler) << "once";
     }},
    {"the figure observed",
     [](GameHarness& g, TLocationF& f) {
         // The click also clears the figure's handler, and the load must not bind it again once
         // the observation was made.
         ClickOn(f, "F1Figure");
         EXPECT_TRUE(Noted(g));
     },
     [](GameHarness&, TLocationF& f) { EXPECT_FALSE(Object(f, "F1Figure")->mClickHandler); }},
};

}  // namespace

// One case per step, so that the cases spread over the suite's shards.
class TLocationFPendingSteps : public ::testing::TestWithParam<size_t> {};

TEST_P(TLocationFPendingSteps, SavedWhilePendingContinuesSoundly) {
    const PendingStep& step = kSteps[GetParam()];
    SCOPED_TRACE(step.name);
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationF* f = OpenHall(g);
        ASSERT_NE(f, nullptr);
        // An ASSERT that fails inside a step leaves only that step's function, so the window is
        // still closed below.
        step.start(g, *f);
        g.CloseWindow();
    });
    // Fatal, because a first run that did not end by its close leaves nothing sound to continue.
    ASSERT_FALSE(game.HitFrameLimit());
    // The same harness runs again, so the second run finds the profile and the save of the first.
    game.Run([&](GameHarness& g) {
        TLocationF* f = ContinueHall(g);
        ASSERT_NE(f, nullptr);
        // OpenHall hides the bubble itself, ContinueHall does not.
        f->HideDescription();
        step.after(g, *f);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Range leaves out its end, so the parameters are exactly the valid indexes of the table.
INSTANTIATE_TEST_SUITE_P(EachDelayedStep, TLocationFPendingSteps,
                         ::testing::Range(size_t{0}, std::size(kSteps)));
