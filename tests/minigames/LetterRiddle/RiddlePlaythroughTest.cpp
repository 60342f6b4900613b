// The letter riddle played through the real program from the hall by a
// player who knows the answers: chapter D's riddle with its tutorial, one
// hint and the chest opening; chapter F's riddle left after its second
// question by the exit button and, after a restart, finished from the third.
#include "minigames/LetterRiddle/RiddleHarness.h"
#include "minigames/MinigameFrames.h"

#include "animation/TFaderInf.h"
#include "graphics/widgets/Hint.h"
#include "profile/GameStatsCollector.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace RiddleTest;
using Tesmi::TMenuWidget;
using Lines = std::vector<std::string>;

const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];

// A missing hint and a hidden one both give an empty text, so comparing with a tutorial text fails
// cleanly in either case.
std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
{
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// Signs count from 1, as in the clip names. Without a fader the result is -1, which fails the
// "above 0.9" checks instead of crashing.
float SignFade(const TRiddleGame& game, int n)
{
    const auto fader =
        Tesmi::FindSceneObject<Tesmi::TFaderInf>(game.GetScene(), "_root.Sign" + std::to_string(n));
    return fader ? fader->GetFade() : -1;
}

// Here n counts from 1 while GetTooth counts from 0: ToothY(game, 4) reads GetTooth(3).
float ToothY(const TRiddleGame& game, int n)
{
    const boost::shared_ptr<Tesmi::Clip>& tooth = game.GetTooth(n - 1);
    return tooth ? tooth->GetTranslationAbsolute().y : -1;
}

// Waits out the pause until the next question is set up.
void WaitForNextQuestion(GameHarness& g, const TRiddleGame& game)
{
    // A fixed wait, not a poll: if the pause outlasts 3.2 seconds, the input is still locked and
    // the check below reports it.
    g.Seconds(3.2f);
    EXPECT_FALSE(game.IsInputLocked());
}

TEST(RiddlePlaythrough, ChapterDsRiddleWithItsTutorialAHintAndTheChestOpening)
{
    GameHarness game;
    game.SetDrawingOnRead();
    auto stats = std::make_shared<StatsLog>();
    // A failed ASSERT leaves just this lambda, not the test, so the checks after Run still
    // execute.
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        // Kept because g.Room() is null while the riddle is on top, and the hall's results are
        // read during that time.
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_D"));
        // Added once the riddle is open, so the log holds what is reported from here on; the
        // counts checked at the end come later. The shared pointer keeps the log readable after
        // the run.
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TRiddleGame* riddle = Riddle(g);
        EXPECT_TRUE(g.SoundStarted(TRiddleGame::kStartSound));
        ASSERT_EQ(riddle->GetAnswer(), L"COMB");

        // The box, then the text and the pointer at the first tooth that turns.
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(riddle->GetMessageHint()), TRiddleGame::kTutorialText1);
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(riddle->GetDescriptionHint()), TRiddleGame::kTutorialText2);
        // Showing the second text does not complete the tutorial; the click on the pointed tooth
        // below does.
        EXPECT_FALSE(g.Profile()->HasCompletedGame(TRiddleGame::kTutorialName));
        const std::wstring before = riddle->GetShownLetters();
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), MinigameFrames::ButtonRect(g, ToothId(*riddle, 1)), true), "");
        // Position 1 is the second letter. COMB starts at tooth 2 of the eight, so this is the
        // button kFirstLetterId + 3.
        g.ClickButton(ToothId(*riddle, 1));
        g.Seconds(0.5f);
        EXPECT_TRUE(g.Profile()->HasCompletedGame(TRiddleGame::kTutorialName));
        EXPECT_NE(riddle->GetShownLetters()[1], before[1]) << "the pointed tooth turns too";

        // What the player reads: the letters on the teeth (64 x 110 each,
        // the eight from x 256, y 405), the question above them, and no gear
        // of the closed in-game menu.
        g.Seconds(0.5f);
        const MinigameFrames::Frame frame(g);
        constexpr std::uint32_t kWhite = 0xFFFFFF;
        EXPECT_GT(frame.CountColour({256, 405, 512, 110}, kWhite, 40), 150) << "the answer's letters on the teeth";
        EXPECT_GT(frame.CountColour({250, 170, 520, 70}, kWhite, 40), 100) << "the question over the teeth";
        EXPECT_EQ(frame.CountColour({0, 0, 256, 60}, kWhite, 40), 0) << "no letter at the top left";
        // This strip covers y 345 to 400, between the question's area, which ends at 240, and the
        // teeth, which begin at 405, so neither adds white to it.
        EXPECT_EQ(frame.CountColour({256, 345, 512, 55}, kWhite, 40), 0) << "no caption of the background over the teeth";
        EXPECT_FALSE(MinigameFrames::GearSquareShown(frame));

        const std::wstring answers[] = {L"COMB", L"RIVER", L"TOWEL", L"MOUNTAIN"};
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            ASSERT_EQ(riddle->GetQuestionIndex(), q);
            ASSERT_EQ(riddle->GetAnswer(), answers[q]);
            if (q == 1) {
                // One hint on the way: a wrong tooth gets its letter.
                TurnTo(g, *riddle, 2, true);
                // Other teeth may be wrong as well, so the count is at least one and the hint is
                // checked by a drop, not by an exact number.
                const std::size_t wrong = riddle->GetWrongLetters().size();
                ASSERT_GE(wrong, 1u);
                // The mouse rests at the same place for both frames, right of the compared area,
                // which ends at x 768, so its own movement cannot count as a change.
                g.MoveMouse(1000, 400);
                g.Seconds(0.2f);
                const MinigameFrames::Frame unhinted(g);
                g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
                g.MoveMouse(1000, 400);
                g.Seconds(1.0f);
                EXPECT_LT(riddle->GetWrongLetters().size(), wrong);
                EXPECT_GT(MinigameFrames::Frame(g).CountChanged(unhinted, {256, 405, 512, 110}), 50)
                    << "the hinted letter shows on the teeth within a second";
                g.Seconds(0.2f);
            }
            // The clicks are worked out from the letters as they stand, so neither the tutorial's
            // click nor the hint has to be undone. Position 0 is left out, as it shows its letter
            // from the start.
            SolveQuestion(g, *riddle);
            // The index moves on with the last right letter, before the next question is set up,
            // and reaches 4 after the last one.
            EXPECT_EQ(riddle->GetQuestionIndex(), q + 1);
            // After the fourth question no other follows; the chest opening starts instead and is
            // timed below.
            if (q < 3) {
                g.Seconds(1.0f);
                EXPECT_GT(SignFade(*riddle, q + 1), 0.9f) << "the solved question's sign lights";
                WaitForNextQuestion(g, *riddle);
            }
        }
        // Read before any waiting, while the row still stands, to give the drop its starting
        // height.
        const float toothY = ToothY(*riddle, 4);
        g.Seconds(0.6f);
        EXPECT_TRUE(g.SoundStarted(TRiddleGame::kFinishSound));
        EXPECT_TRUE(g.SoundStarted(TRiddleGame::kTeethMoveSound));
        EXPECT_EQ(g.Room(), nullptr);
        g.Seconds(4.5f);
        EXPECT_NEAR(ToothY(*riddle, 4), toothY + 188, 8) << "the middle teeth drop farthest";
        {
            // The letters are written on the teeth: they drop with them, and
            // none is left in the air where the row of teeth was (either
            // side of the item rising in the middle).
            g.MoveMouse(1000, 300);
            g.Redraw();
            const MinigameFrames::Frame opened(g);
            // The two strips span x 256 to 440 and 584 to 768, leaving out the middle 144 pixels.
            // They reach from the old top of the teeth at y 405 down to 445, where the area of the
            // next check begins.
            EXPECT_LT(opened.CountColour({256, 405, 184, 40}, kWhite, 40) +
                          opened.CountColour({584, 405, 184, 40}, kWhite, 40),
                      20)
                << "letters left where the teeth were";
            EXPECT_GT(opened.CountColour({256, 445, 512, 240}, kWhite, 40), 150) << "the letters on the dropped teeth";
        }
        // Has to be fatal, since the next lines use the scene.
        ASSERT_NE(riddle->GetScene(), nullptr);
        EXPECT_NE(riddle->GetScene()->FindClip("_root.ItemClipCopy"), nullptr) << "the item shows";
        EXPECT_EQ(riddle->GetScene()->FindClip("_root.Question"), nullptr);
        // Read through the kept pointer while the riddle is still on top: the win is recorded
        // before the return to the hall.
        EXPECT_EQ(room->GetHallResults(), Lines{"MgRiddle_D won"}) << "the win callback ran at once";
        g.Seconds(2.0f);
        EXPECT_EQ(Riddle(g), nullptr);
        EXPECT_NE(g.Room(), nullptr) << "back in the hall";
        // The stored value stays at the last question's index, 3, although the running index
        // reached 4. The default of -1 would show that nothing was stored.
        EXPECT_EQ(g.Profile()->GetInt("DTRiddleGame", -1), 3);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(stats->Count("stage won"), 4);
    EXPECT_EQ(stats->Count("game won"), 1);
    // An entry is the event's text, a space and the class name, as StatsLog builds it.
    EXPECT_NE(std::find(stats->classNames.begin(), stats->classNames.end(), "game won TRiddleGame"),
              stats->classNames.end())
        << "the statistics know the riddle by its class name";
}

TEST(RiddlePlaythrough, ChapterFsRiddleLeftAfterTheSecondQuestionContinuesAtTheThird)
{
    // One harness serves both runs, so the profile saved by the first is what the second continues
    // from.
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        // Done before opening, so that no tutorial box comes before the first question.
        SkipTutorial(g);
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_F"));
        TRiddleGame* riddle = Riddle(g);
        SolveQuestion(g, *riddle);
        WaitForNextQuestion(g, *riddle);
        SolveQuestion(g, *riddle);
        WaitForNextQuestion(g, *riddle);
        EXPECT_EQ(riddle->GetQuestionIndex(), 2);
        g.ClickHudButton(kExitClip);
        g.Frames(2);
        // The exit may or may not ask for confirmation; the question is answered only if it shows
        // after the two frames.
        if (g.Hud() && g.Hud()->IsYesNoVisible())
            g.AnswerHudQuestion(true);
        g.Seconds(1.5f);
        EXPECT_EQ(Riddle(g), nullptr);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), Lines{"MgRiddle_F left"});
        // Two solved questions store 2, the index of the third. The key differs from chapter D's,
        // so the two riddles keep separate progress.
        EXPECT_EQ(g.Profile()->GetInt("FTRiddleGame", -1), 2);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);

    code = game.Run([&](GameHarness& g) {
        // The second run starts without a room, so OpenRiddle opens it and waits out the welcome
        // itself.
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_F"));
        TRiddleGame* riddle = Riddle(g);
        EXPECT_EQ(riddle->GetQuestionIndex(), 2);
        EXPECT_EQ(riddle->GetAnswer(), L"BOTTLE");
        EXPECT_GT(SignFade(*riddle, 1), 0.9f) << "the solved questions' signs stand lit";
        EXPECT_GT(SignFade(*riddle, 2), 0.9f);
        SolveQuestion(g, *riddle);
        WaitForNextQuestion(g, *riddle);
        EXPECT_EQ(riddle->GetAnswer(), L"LIBRARY");
        SolveQuestion(g, *riddle);
        // Long enough for the whole chest opening and the return to the hall, which took about 7.1
        // seconds of waiting in chapter D's test.
        g.Seconds(7.5f);
        EXPECT_EQ(Riddle(g), nullptr);
        ASSERT_NE(g.Room(), nullptr);
        // The list holds just this run's win; the earlier "left" belonged to the first run's room.
        EXPECT_EQ(g.Room()->GetHallResults(), (Lines{"MgRiddle_F won"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
