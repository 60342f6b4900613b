// Chapter D's delayed steps, each with a save taken while it is pending, a
// close and a Continue: the steps bound to registered members run after the
// load, and what the others would have done can still be done, so the
// chapter goes on to its end.
#include "D23Fixture.h"

#include "game/MinigamePointer.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"

#include <functional>
#include <iterator>

using namespace LocationD23Test;

namespace {

Tesmi::eUseResult Use(TLocationD& d, Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name,
                      const Tesmi::sItemDef& def) {
    auto item = MakeItem(d, def);
    const auto object = Object(sub, name);
    EXPECT_TRUE(object && object->mUseHandler) << name;
    return object && object->mUseHandler ? object->mUseHandler(*object, item) : Tesmi::eUseNone;
}

void ClickOn(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    const auto object = Object(sub, name);
    ASSERT_TRUE(object && object->mClickHandler) << name;
    object->mClickHandler(*object);
}

// A ruby turned black in the fire's first slot (3 s).
void BlackRubyInFire(GameHarness& g, TLocationD& d) {
    EXPECT_EQ(Use(d, d.GetD1(), "Fire1", TLocationD::kRuby), Tesmi::eUseDone);
    g.Seconds(3.5f);
}

// The three black rubies in the masks: the doors open and the cubbies become usable (4.5 s).
void FillMasks(TLocationD& d) {
    d.SwitchSubLocation(&d.GetD2());
    EXPECT_EQ(Use(d, d.GetD2(), "Face4", TLocationD::kBlackRuby), Tesmi::eUseDone);
    EXPECT_EQ(Use(d, d.GetD2(), "Face2", TLocationD::kBlackRuby), Tesmi::eUseDone);
    EXPECT_EQ(Use(d, d.GetD2(), "Face2", TLocationD::kBlackRuby), Tesmi::eUseDone);
}

// The wheels game won: the gate rises 155 px in 3 s and the exit leads on.
void WinWheelsGame(TLocationD& d) { d.mD1WheelsGameWon(); }

bool WaitForTop(GameHarness& g, const std::string& screen, float seconds) {
    for (float waited = 0; waited < seconds; waited += 0.1f) {
        if (g.TopScreen() && g.TopScreen()->GetClassName() == screen) return true;
        g.Wait(0.1f);
    }
    return false;
}

struct PendingStep {
    const char* name;
    // Plays up to the step and leaves it pending; the close follows at once.
    std::function<void(GameHarness&, TLocationD&)> start;
    // After the Continue: the step ran, or what it would have done can be done.
    std::function<void(GameHarness&, TLocationD&)> after;
};

const PendingStep kSteps[] = {
    {"a ruby turning black in the fire",
     [](GameHarness& g, TLocationD& d) {
         EXPECT_EQ(Use(d, d.GetD1(), "Fire1", TLocationD::kRuby), Tesmi::eUseDone);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationD& d) {
         g.Seconds(3);
         EXPECT_EQ(Use(d, d.GetD1(), "Fire1", TLocationD::kMachete), Tesmi::eUseDone) << "the ruby is black";
         g.Seconds(1.5f);
         EXPECT_EQ(d.GetBlackRubiesTaken(), 1);
     }},
    {"the machete taking a black ruby out (registered one-shot call)",
     [](GameHarness& g, TLocationD& d) {
         BlackRubyInFire(g, d);
         EXPECT_EQ(Use(d, d.GetD1(), "Fire1", TLocationD::kMachete), Tesmi::eUseDone);
         g.Seconds(0.2f);
     },
     [](GameHarness& g, TLocationD& d) {
         g.Seconds(1.5f);
         EXPECT_EQ(d.GetBlackRubiesTaken(), 1);
         EXPECT_EQ(Carried(d, "BlackRuby"), 1);
         EXPECT_TRUE(Object(d.GetD1(), "Fire1")->mActive);
     }},
    {"a refused red ruby coming back from the mask (registered timed commands)",
     [](GameHarness& g, TLocationD& d) {
         d.SwitchSubLocation(&d.GetD2());
         EXPECT_EQ(Use(d, d.GetD2(), "Face4", TLocationD::kRuby), Tesmi::eUseRefused);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationD& d) {
         const int rubies = Carried(d, "Ruby");
         g.Seconds(2.5f);
         EXPECT_EQ(Carried(d, "Ruby"), rubies + 1);
         EXPECT_TRUE(Object(d.GetD2(), "Face4")->mActive);
         EXPECT_TRUE(Object(d.GetD2(), "D2GotoD1")->mActive);
         EXPECT_FALSE(Shows(d.GetD2(), "_root.Face4.red1"));
     }},
    {"the doors opening over the cubbies (movement and registered timed command)",
     [](GameHarness& g, TLocationD& d) {
         FillMasks(d);
         g.Seconds(2);
     },
     [](GameHarness& g, TLocationD& d) {
         g.Seconds(3);
         EXPECT_TRUE(Object(d.GetD2(), "Cuby1")->mActive);
         EXPECT_TRUE(Object(d.GetD2(), "Cuby2")->mActive);
         EXPECT_TRUE(d.GetCubbyPointer(1)->IsActive());
     }},
    {"a cubby's minigame push during the transition",
     [](GameHarness& g, TLocationD& d) {
         FillMasks(d);
         g.Seconds(5);
         ClickOn(d.GetD2(), "Cuby1");
         g.Frames(1);
     },
     [](GameHarness& g, TLocationD& d) {
         ClickOn(d.GetD2(), "Cuby1");
         EXPECT_TRUE(WaitForTop(g, Tesmi::TRiddleGame::kClassName, 5)) << "the cubby pushes its game again";
     }},
    {"a won cubby's wheel (registered timed command)",
     [](GameHarness& g, TLocationD& d) {
         FillMasks(d);
         g.Seconds(5);
         d.mD2Game1Win(true);
     },
     [](GameHarness& g, TLocationD& d) {
         g.Seconds(2);
         EXPECT_EQ(Carried(d, "Wheel"), 1);
         EXPECT_FALSE(Object(d.GetD2(), "Cuby1")->mActive);
     }},
    {"the gate rising after the wheels game (movement)",
     [](GameHarness& g, TLocationD& d) {
         WinWheelsGame(d);
         g.Seconds(1);
     },
     [](GameHarness& g, TLocationD& d) {
         g.Seconds(3);
         EXPECT_TRUE(d.IsGateOpen());
         ASSERT_TRUE(d.GetExit());
         EXPECT_TRUE(d.GetExit()->mActive);
         ClickOn(d.GetD1(), "Exit");
         EXPECT_TRUE(WaitForTop(g, TLocationD::kNextLocation, 300)) << "the exit leads to chapter E";
     }},
    {"the exit waiting for the trace's text (registered update counter)",
     [](GameHarness& g, TLocationD& d) {
         WinWheelsGame(d);
         g.Seconds(4);
         ClickOn(d.GetD1(), "Exit");
         g.Seconds(0.2f);
     },
     [](GameHarness& g, TLocationD&) {
         EXPECT_TRUE(WaitForTop(g, TLocationD::kNextLocation, 300)) << "the chapter leads on by itself";
     }},
    {"the wheels game's push during the transition",
     [](GameHarness& g, TLocationD& d) {
         for (const char* axis : {"Axis2", "Axis3", "Axis4"})
             EXPECT_EQ(Use(d, d.GetD1(), axis, TLocationD::kWheel), Tesmi::eUseDone);
         ClickOn(d.GetD1(), "Table");
         g.Frames(1);
     },
     [](GameHarness& g, TLocationD& d) {
         EXPECT_TRUE(d.IsWheelsGameReady());
         ClickOn(d.GetD1(), "Table");
         EXPECT_TRUE(WaitForTop(g, "TMinigameWheels2D", 5)) << "the table pushes the game again";
     }},
};

}  // namespace

// One case per step, so that the cases spread over the suite's shards.
class TLocationDPendingSteps : public ::testing::TestWithParam<size_t> {};

TEST_P(TLocationDPendingSteps, SavedWhilePendingContinuesSoundly) {
    const PendingStep& step = kSteps[GetParam()];
    SCOPED_TRACE(step.name);
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        d->HideDescription();
        step.start(g, *d);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        TLocationD* d = WaitForChapter(g, false);  // the steps call the handlers
        ASSERT_NE(d, nullptr);
        step.after(g, *d);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

INSTANTIATE_TEST_SUITE_P(EachDelayedStep, TLocationDPendingSteps,
                         ::testing::Range(size_t{0}, std::size(kSteps)));
