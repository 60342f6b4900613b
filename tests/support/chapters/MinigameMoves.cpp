/*
 * Plays five minigames to their win through clicks on the running game, reading the screen's state
 * only to decide where and when to click. The rotation, sliders, riddle and wheels games share one
 * course: find the screen, play its tutorial if still due, repeat moves, then wait for the screen
 * to leave the top. The pairs board instead looks up the top screen anew each round and is done
 * when that is no longer a board. Each loop has a fixed number of rounds, so a stuck game cannot
 * hang the test.
 */
#include "support/chapters/MinigameMoves.h"

#include "minigames/LetterRiddle/RiddleHarness.h"
#include "minigames/Rotate/RotatePlayer.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "minigames/rules/WheelsRules.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "support/chapters/PairsBoard.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

// Where a click closes a tutorial's box or text: the catcher over the whole screen takes it.
constexpr float kTextX = 512, kTextY = 300;

// Clicks away the screen's message box while it shows.
void CloseMessages(GameHarness& g, Tesmi::GamesBase& screen) {
    // The top screen is compared before the message is asked for, so a screen that has left the
    // top is not read any more.
    for (int i = 0; i < 10 && g.TopScreen() == &screen && screen.IsMessageShown(); ++i) {
        g.ClickAt(kTextX, kTextY);
        g.Seconds(0.5f);
    }
}

// Waits (long frames) until the screen has left the top.
void WaitForLeave(GameHarness& g, const Tesmi::GamesBase* screen, const char* name) {
    // Only the pointer is compared, never followed, so this works even if the screen is gone by
    // now.
    for (int i = 0; i < 100 && g.TopScreen() == screen; ++i) g.LongFrame();
    if (g.TopScreen() == screen) ADD_FAILURE() << "the " << name << " stays on top after its win";
}

}  // namespace

void WinRotateByMoves(GameHarness& g) {
    Tesmi::TRotateGame* rotate = RotateTest::WaitForBoard(g);
    if (!rotate) return;
    if (rotate->IsTutorialOn()) {
        // The box, the pointer at the first pipe, whose click turns it, then the texts.
        for (int i = 0; i < 20 && !rotate->IsMessageShown(); ++i) g.Seconds(0.1f);
        CloseMessages(g, *rotate);
        g.Seconds(0.8f);
        const Tesmi::TesmiVector2 pipe = rotate->GetGrid().Cell(0, 0).mPipe->GetTranslationAbsolute();
        g.ClickAt(pipe.x, pipe.y);
        g.Seconds(0.8f);
        // The state is asked before each click, so the clicks stop as soon as the tutorial is done
        // and none goes to the board by surplus.
        for (int i = 0; i < 8 && !rotate->IsTutorialDone(); ++i) {
            g.ClickAt(kTextX, kTextY);
            g.Seconds(0.3f);
        }
        if (!rotate->IsTutorialDone()) {
            ADD_FAILURE() << "the rotation game's tutorial does not end";
            return;
        }
    }
    RotateTest::PlayByClicks(g);
    WaitForLeave(g, rotate, "rotation game");
}

void WinSlidersByMoves(GameHarness& g) {
    Tesmi::SlidersMinigame* sliders = SlidersTest::Sliders(g);
    if (!sliders) return;
    // A tutorial already recorded in the profile is skipped; waiting for its message would only
    // use up the 100 rounds.
    if (!g.Profile()->HasCompletedGame(Tesmi::SlidersMinigame::kTutorialName)) {
        for (int i = 0; i < 100 && !sliders->IsMessageShown(); ++i) g.Seconds(0.1f);
        SlidersTest::PlayTutorial(g);
        // A fatal assertion in a helper returns from that helper alone, so it has to be looked for
        // here to stop the play.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The loop ends early once this screen is no longer the one found; the wait after each stage
    // gives the game time to move on.
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g) == sliders; ++stage) {
        SlidersTest::SolveStage(g);
        if (::testing::Test::HasFatalFailure()) return;
        g.Wait(4);
    }
    WaitForLeave(g, sliders, "sliding-block game");
}

void WinRiddleByMoves(GameHarness& g) {
    using Tesmi::TRiddleGame;
    if (!RiddleTest::WaitForSetUp(g)) return;
    TRiddleGame* riddle = RiddleTest::Riddle(g);
    if (!g.Profile()->HasCompletedGame(TRiddleGame::kTutorialName)) {
        // The box, then the pointer at the first tooth that turns, which the click passes.
        for (int i = 0; i < 20 && !riddle->IsMessageShown(); ++i) g.Seconds(0.1f);
        CloseMessages(g, *riddle);
        g.ClickButton(RiddleTest::ToothId(*riddle, 1));
        g.Seconds(0.5f);
    }
    // Rounds spent waiting count towards the 200 as well as those that solve a question.
    for (int i = 0; i < 200 && RiddleTest::Riddle(g) == riddle; ++i) {
        // In each of these states the riddle is between questions or already answered, so solving
        // waits until none of them holds.
        if (riddle->IsWon() || riddle->IsInputLocked() || riddle->IsNextRiddlePending() || riddle->IsAnswerComplete()) {
            g.Wait(0.3f);
            continue;
        }
        RiddleTest::SolveQuestion(g, *riddle);
        if (::testing::Test::HasFatalFailure()) return;
        g.Seconds(0.5f);
    }
    WaitForLeave(g, riddle, "riddle");
}

void WinPairsByMoves(GameHarness& g) {
    using Board = Tesmi::TwoMatchingMinigame;
    // The screen is fetched again each round because a press may have won the game and taken the
    // board off the top.
    for (int i = 0; i < 120; ++i) {
        auto* screen = dynamic_cast<Board*>(g.TopScreen());
        if (!screen) return;
        // The tutorial's boxes close on a click.
        if (screen->IsMessageShown()) {
            g.ClickAt(kTextX, kTextY);
            g.Seconds(0.5f);
            continue;
        }
        PressOnePair(g, *screen);
    }
    ADD_FAILURE() << "the pairs board is not won";
}

namespace {

using Tesmi::TMinigameWheels2D;

// Wheels are counted from 0 but their clips from 1: wheel 0 is found under "Arm1". A missing clip
// gives (-1, -1).
Tesmi::TesmiVector2 WheelCentre(const TMinigameWheels2D& screen, int wheel) {
    const boost::shared_ptr<Tesmi::Clip> clip =
        screen.GetScene()->FindClip("_root.Table.Arm" + std::to_string(wheel + 1) + ".Wheel");
    return clip ? clip->GetTranslationAbsolute() : Tesmi::TesmiVector2(-1, -1);
}

// The stage's wheels take clicks.
bool WheelsPlayable(const TMinigameWheels2D& screen) {
    // A wheel list shorter than the wheel count, an empty entry or an inactive wheel all mean not
    // yet, and the caller waits and asks again.
    const auto& wheels = screen.GetWheelObjects();
    for (int i = 0; i < screen.GetWheelCount(); ++i)
        if (static_cast<std::size_t>(i) >= wheels.size() || !wheels[static_cast<std::size_t>(i)] ||
            !wheels[static_cast<std::size_t>(i)]->mActive)
            return false;
    return !screen.IsMessageShown() && !screen.IsDescriptionShown();
}

}  // namespace

void WinWheelsByMoves(GameHarness& g) {
    auto* screen = dynamic_cast<TMinigameWheels2D*>(g.TopScreen());
    // The set-up needs frames to run, at most 300 here; a top screen of another class skips the
    // loop and fails below.
    for (int i = 0; i < 300 && screen && !screen->IsSetUp(); ++i) g.Frames(1);
    if (!screen || !screen->IsSetUp()) {
        ADD_FAILURE() << "the wheels game does not set up";
        return;
    }
    if (!Tesmi::GamesBase::IsGameCompleted(TMinigameWheels2D::kClassName)) {
        // The box, the pointer at the first wheel, whose click turns it, then the reset's text.
        for (int i = 0; i < 50 && !screen->IsMessageShown(); ++i) g.Seconds(0.1f);
        CloseMessages(g, *screen);
        g.Seconds(1.2f);
        const Tesmi::TesmiVector2 wheel = WheelCentre(*screen, 0);
        g.ClickAt(wheel.x, wheel.y);
        g.Seconds(1);
        for (int i = 0; i < 5 && !Tesmi::GamesBase::IsGameCompleted(TMinigameWheels2D::kClassName); ++i) {
            g.ClickAt(kTextX, kTextY);
            g.Seconds(0.5f);
        }
        if (!Tesmi::GamesBase::IsGameCompleted(TMinigameWheels2D::kClassName)) {
            ADD_FAILURE() << "the wheels' tutorial does not end";
            return;
        }
    }
    // The order of the conditions matters: the screen is asked whether it is finished only while
    // it is still on top.
    for (int i = 0; i < 400 && g.TopScreen() == screen && !screen->IsGameFinished(); ++i) {
        if (!WheelsPlayable(*screen)) {
            g.Wait(0.2f);
            continue;
        }
        // The oracle is asked afresh from the current positions before every click and only its
        // first click is used. Given wheels 2, 0, 2 it clicks wheel 2, then asks again, so a stage
        // change cannot leave an outdated plan. An empty answer on an unfinished game counts as a
        // failure.
        std::vector<int> clicks;
        if (!Tesmi::Wheels::OracleClicks(screen->GetPositions(), screen->GetLinks(), screen->GetTargetIndex(),
                                         clicks) ||
            clicks.empty()) {
            ADD_FAILURE() << "the oracle finds no clicks for the wheels";
            return;
        }
        // One click; the wheels take the next once its turn is over.
        const Tesmi::TesmiVector2 at = WheelCentre(*screen, clicks.front());
        g.ClickAt(at.x, at.y);
        g.Seconds(0.1f);
    }
    WaitForLeave(g, screen, "wheels game");
}

}  // namespace TestSupport
