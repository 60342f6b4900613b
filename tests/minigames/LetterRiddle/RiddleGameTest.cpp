// The letter riddle in the real program: the teeth of a five-letter answer,
// the hints on an answer of seven letters down to the last letter that
// solves the riddle, a hint that lands after a click-solve, a skip in the
// pause between questions, leaving in that pause and coming back, and the
// candidates of every content answer over many seeds.
#include "minigames/LetterRiddle/RiddleHarness.h"

#include <algorithm>
#include <random>

#include "profile/GameStatsCollector.h"
#include "scenegraph/TRenderableString.h"

#include <gtest/gtest.h>

namespace {

using namespace RiddleTest;
using Tesmi::Color;

// Plays the letter riddle in the running game: a test hands the harness a script that clicks
// teeth, lets game time pass, reads the riddle's state and closes the window, and the program must
// end with code 0. The last test feeds the content's answers straight to the letter generator
// instead. The waits rest on three times: a hint lands 1.0 s after it is asked for, the pause
// between questions is over after 3.2 s, and the chest opens for 6.0 s. Progress lives in the
// profile under one key per riddle and has to be set before the riddle opens.
const Color kHighlight = Color::FromRGBA(254, 254, 98, 255);
// White is the colour of a tooth the player has turned; the fixed first letter and the hinted
// letters carry the highlight.
const Color kWhite = Color::FromRGBA(255, 255, 255, 255);

// A missing glyph, as in a scene without teeth, gives fully transparent black, which equals
// neither of the two colours above.
Color GlyphColour(const TRiddleGame& game, int position)
{
    const boost::shared_ptr<Tesmi::TRenderableString> glyph = game.GetLetterGlyph(position);
    return glyph ? glyph->GetTextColor() : Color::FromRGBA(0, 0, 0, 0);
}

// Collects the candidates of position p from the letter rows and sorts them, so two columns
// compare equal when they hold the same letters, however the tooth is turned. The position has to
// lie inside the rows.
std::wstring SortedColumn(const TRiddleGame& game, int p)
{
    std::wstring column;
    for (const auto& row : game.GetLetters())
        column.push_back(row[static_cast<std::size_t>(p)]);
    std::sort(column.begin(), column.end());
    return column;
}

// The first tooth does not count as locked although it never turns: when a hint leaves 3 of 6
// wrong letters, the tests expect 3 here, not 4.
int LockedCount(const TRiddleGame& game)
{
    int n = 0;
    for (int p = 0; p < game.GetAnswerLength(); ++p)
        n += game.IsLocked(p);
    return n;
}

// Waits until the welcome is over before it skips the tutorial. False means that the room did not
// open; the scripts then stop at their first assertion.
bool OpenRoomWithTutorialSeen(GameHarness& g)
{
    if (!g.OpenRoom())
        return false;
    g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    SkipTutorial(g);
    return true;
}

TEST(RiddleGame, TeethOfAFiveLetterAnswerStartOnTheSecondToothAndTheFirstNeverTurns)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenRoomWithTutorialSeen(g));
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_F"));
        TRiddleGame* riddle = Riddle(g);
        ASSERT_EQ(riddle->GetAnswer(), L"PIANO");
        EXPECT_EQ(Tesmi::RiddleFirstTooth(5), 1);
        EXPECT_FALSE(riddle->IsAnswerComplete()) << "a fresh question never starts solved";
        EXPECT_EQ(riddle->GetLetterButtons().size(), 8u);
        const std::wstring before = riddle->GetShownLetters();
        EXPECT_EQ(before[0], L'P');
        EXPECT_EQ(GlyphColour(*riddle, 0), kHighlight);

        // Outside the answer (6531, 6537, 6538) and its first tooth (6532).
        const long switches = g.SoundCount(TRiddleGame::kSwitchSound);
        // The eight teeth have the ids 6531 to 6538. A five-letter answer starts on tooth 1, so
        // position p has the id 6532 + p, and clicks on the teeth to either side must do nothing,
        // not even make a sound.
        for (const int id : {6531, 6532, 6537, 6538}) {
            g.ClickButton(id);
            g.Frames(1);
            EXPECT_EQ(riddle->GetShownLetters(), before) << "tooth " << id;
        }
        EXPECT_EQ(g.SoundCount(TRiddleGame::kSwitchSound), switches);

        // 6533 is position 1; 6536 the last letter.
        std::wstring shown;
        // A position has four candidates, so the first click must show another letter and the
        // fourth must bring back the one it began with.
        for (int click = 0; click < 4; ++click) {
            g.ClickButton(6533);
            g.Frames(1);
            shown.push_back(riddle->GetShownLetters()[1]);
        }
        EXPECT_NE(shown[0], before[1]);
        EXPECT_EQ(shown[3], before[1]) << "four clicks come back";
        EXPECT_EQ(g.SoundCount(TRiddleGame::kSwitchSound), switches + 4);
        EXPECT_EQ(GlyphColour(*riddle, 1), kWhite);
        g.ClickButton(6536);
        g.Frames(1);
        EXPECT_NE(riddle->GetShownLetters()[4], before[4]);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

// LIBRARY, the fourth question: six wrong teeth give three hints, the
// three left two, the last one one, and that last letter solves the riddle.
TEST(RiddleGame, HintsPlaceOneToThreeLettersAndTheLastHintedLetterSolvesTheRiddle)
{
    GameHarness game;
    // This log and the list of wins live outside the script, so they can still be read after the
    // program has ended.
    auto stats = std::make_shared<StatsLog>();
    std::vector<bool> won;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenRoomWithTutorialSeen(g));
        // Indices count from 0, so 3 opens the fourth question.
        g.Profile()->SetInt("FTRiddleGame", 3);
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_F"));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TRiddleGame* riddle = Riddle(g);
        RecordWins(*riddle, won);
        ASSERT_EQ(riddle->GetQuestionIndex(), 3);
        ASSERT_EQ(riddle->GetAnswer(), L"LIBRARY");
        // Position 0 is left out because its tooth never turns; the most that can be wrong is six
        // of the seven letters.
        for (int p = 1; p < 7; ++p)
            TurnTo(g, *riddle, p, true);
        ASSERT_EQ(riddle->GetWrongLetters().size(), 6u);

        const int steps[][2] = {{6, 3}, {3, 1}, {1, 0}};  // wrong before, wrong after
        for (const auto& step : steps) {
            SCOPED_TRACE(step[0]);
            // Taken before the hint: it may change the order of a tooth's candidates but must not
            // bring in a letter that was not offered.
            std::vector<std::wstring> columns;
            for (int p = 0; p < 7; ++p)
                columns.push_back(SortedColumn(*riddle, p));
            EXPECT_TRUE(riddle->ShowHint());
            // The two waits stop 0.9 s and 1.1 s after the request, on either side of the landing.
            g.Seconds(0.9f);
            EXPECT_EQ(static_cast<int>(riddle->GetWrongLetters().size()), step[0]) << "the letters land after 1.0 s";
            g.Seconds(0.2f);
            EXPECT_EQ(static_cast<int>(riddle->GetWrongLetters().size()), step[1]);
            // With no wrong letter left the question is solved and the index has moved on; the
            // checks below are for a question still in play.
            if (step[1] == 0)
                break;
            EXPECT_EQ(LockedCount(*riddle), 6 - step[1]);
            for (int p = 1; p < 7; ++p) {
                EXPECT_EQ(SortedColumn(*riddle, p), columns[static_cast<std::size_t>(p)]) << "position " << p;
                if (!riddle->IsLocked(p))
                    continue;
                EXPECT_EQ(riddle->GetShownLetters()[static_cast<std::size_t>(p)], riddle->GetAnswer()[static_cast<std::size_t>(p)]);
                EXPECT_EQ(GlyphColour(*riddle, p), kHighlight);
                const long switches = g.SoundCount(TRiddleGame::kSwitchSound);
                g.ClickButton(ToothId(*riddle, p));
                g.Frames(1);
                EXPECT_EQ(g.SoundCount(TRiddleGame::kSwitchSound), switches) << "a hinted tooth does not turn";
            }
        }
        EXPECT_EQ(riddle->GetQuestionIndex(), 4);
        EXPECT_EQ(won, std::vector<bool>{true});
        EXPECT_TRUE(riddle->IsInputLocked());
        EXPECT_FALSE(riddle->ShowHint()) << "no hint while the chest opens";
        // The last letter landed about 0.1 s ago, so this wait stops near 5.9 s, just before the
        // chest is done, and the next one goes past it.
        g.Seconds(5.8f);
        EXPECT_EQ(Riddle(g), riddle) << "the chest opens for 6.0 s";
        g.Seconds(1.5f);
        EXPECT_EQ(Riddle(g), nullptr);
        // The riddle's own index has moved on to 4, past the last question, but the profile stays
        // at 3.
        EXPECT_EQ(g.Profile()->GetInt("FTRiddleGame", -1), 3);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    // Checked again after the end: closing the program must not report a second win.
    EXPECT_EQ(won, std::vector<bool>{true});
    EXPECT_EQ(stats->Count("game won"), 1);
}

// COMB, the first question of D: a hint asked for the last wrong tooth
// lands after the player solved it by a click and changes nothing; no hint
// in the pause; a skip in the pause calls back once, sets up no question
// and reports the riddle as not completed.
TEST(RiddleGame, ALateHintChangesNothingAndASkipInThePauseSetsUpNoQuestion)
{
    GameHarness game;
    auto stats = std::make_shared<StatsLog>();
    std::vector<bool> won;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenRoomWithTutorialSeen(g));
        ASSERT_TRUE(OpenRiddle(g, "MgRiddle_D"));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TRiddleGame* riddle = Riddle(g);
        RecordWins(*riddle, won);
        ASSERT_EQ(riddle->GetAnswer(), L"COMB");
        TurnTo(g, *riddle, 1);
        TurnTo(g, *riddle, 2);
        TurnTo(g, *riddle, 3, true);
        ASSERT_EQ(riddle->GetWrongLetters().size(), 1u);
        EXPECT_TRUE(riddle->ShowHint());
        // The hint is still on its way when the player turns the same tooth to the right letter,
        // so it will land on a question that is already solved.
        TurnTo(g, *riddle, 3);
        EXPECT_EQ(riddle->GetQuestionIndex(), 1);
        EXPECT_TRUE(riddle->IsInputLocked());
        // Long enough for the hint to land, short enough to stay inside the pause. The index moved
        // to 1 as soon as the question was solved, while the letters of COMB stay until the next
        // question is set up.
        g.Seconds(1.2f);
        EXPECT_EQ(riddle->GetQuestionIndex(), 1) << "the late letter solves nothing more";
        EXPECT_EQ(stats->Count("stage won"), 1);
        EXPECT_FALSE(riddle->ShowHint()) << "no hint in the pause";
        ASSERT_TRUE(riddle->IsNextRiddlePending());

        riddle->Skip();
        EXPECT_EQ(won, std::vector<bool>{true});
        EXPECT_FALSE(riddle->IsNextRiddlePending());
        // With the 1.2 s before, this runs past the moment at which the next question would have
        // been set up.
        g.Seconds(3.0f);
        EXPECT_EQ(riddle->GetAnswer(), L"COMB") << "no question is set up while the chest opens";
        EXPECT_TRUE(riddle->IsInputLocked());
        g.Seconds(4.0f);
        EXPECT_EQ(Riddle(g), nullptr);
        EXPECT_EQ(g.Profile()->GetInt("DTRiddleGame", -1), 1);
        ASSERT_NE(g.Room(), nullptr);
        // The hall and the callback take the skip as a win, while the statistics count a lost
        // game.
        EXPECT_EQ(g.Room()->GetHallResults(), (std::vector<std::string>{"MgRiddle_D won"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(won, std::vector<bool>{true});
    EXPECT_EQ(stats->Count("game lost"), 1) << "a skipped riddle is not completed";
    EXPECT_EQ(stats->Count("game won"), 0);
}

// The location keeps its riddle and pushes it again: left in the pause
// after the first question, it comes back with the second question's
// letters.
TEST(RiddleGame, LeavingInThePauseAndComingBackSetsUpTheNextQuestion)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenRoomWithTutorialSeen(g));
        // The test holds its own shared pointer, so the same object outlives Leave and can be
        // pushed a second time.
        auto riddle = std::make_shared<TRiddleGame>(&g.App(), "G", "Riddle_G", true);
        g.PushScreen(riddle);
        ASSERT_TRUE(WaitForSetUp(g));
        ASSERT_EQ(riddle->GetAnswer(), L"STAMP");
        SolveQuestion(g, *riddle);
        ASSERT_EQ(riddle->GetQuestionIndex(), 1);
        g.Seconds(1.0f);
        riddle->Leave();
        g.Seconds(2.0f);
        ASSERT_NE(Riddle(g), riddle.get());
        EXPECT_EQ(g.Profile()->GetInt("GTRiddleGame", -1), 1);

        g.PushScreen(riddle);
        g.Seconds(2.0f);
        ASSERT_EQ(Riddle(g), riddle.get());
        EXPECT_EQ(riddle->GetAnswer(), L"NEEDLE");
        EXPECT_EQ(riddle->GetAnswerLength(), 6);
        EXPECT_FALSE(riddle->IsAnswerComplete());
        EXPECT_FALSE(riddle->IsInputLocked());
        const std::wstring shown = riddle->GetShownLetters();
        // Longer than the pause, so a timer left over from the first visit would have replaced the
        // letters by now.
        g.Seconds(3.5f);
        EXPECT_EQ(riddle->GetShownLetters(), shown) << "the old pause sets up nothing more";
        SolveQuestion(g, *riddle);
        EXPECT_EQ(riddle->GetQuestionIndex(), 2);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

// Damaged data: stored indices out of range, an answer longer than the
// teeth, one with two distinct letters, and a chest scene without teeth,
// answer or item.
TEST(RiddleGame, DamagedProfilesLongAnswersFewLettersAndAChestWithoutTeeth)
{
    // Declared before the harness and so destroyed after it: the folder outlives the program that
    // reads from it.
    TestSupport::TempDir content;
    WriteContentWith(content.Path(),
                     {{"properties/localized/Riddle_F.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataroot>\n"
                       "  <Row><Id>ANSWER_F_1</Id><String>ABCDEFGHIJK</String></Row>\n"
                       "  <Row><Id>ANSWER_F_2</Id><String>AAB</String></Row>\n"
                       "  <Row><Id>ANSWER_F_3</Id><String>PIANO</String></Row>\n"
                       "</Dataroot>\n"},
                      {"properties/SceneRiddle_D.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene>\n  <root>\n"
                       "    <clip name=\"Question\" transx=\"257\" transy=\"180\"/>\n"
                       "    <clip name=\"Menu\" transx=\"0\" transy=\"0\"/>\n"
                       "  </root>\n</scene>\n"}});
    GameHarness game;
    const int code = game.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(OpenRoomWithTutorialSeen(g));
            // Stored indices outside 0 to 3 are brought to the nearer end: -3 opens question 0 and
            // 9 opens question 3.
            g.Profile()->SetInt("FTRiddleGame", -3);
            g.Profile()->SetInt("DTRiddleGame", 9);

            ASSERT_TRUE(OpenRiddle(g, "MgRiddle_F"));
            TRiddleGame* riddle = Riddle(g);
            EXPECT_EQ(riddle->GetQuestionIndex(), 0);
            EXPECT_EQ(riddle->GetAnswer(), L"ABCDEFGH") << "the first eight of eleven";
            EXPECT_EQ(riddle->GetAnswerLength(), 8);
            SolveQuestion(g, *riddle);
            EXPECT_EQ(riddle->GetQuestionIndex(), 1);
            g.Seconds(3.2f);
            ASSERT_EQ(riddle->GetAnswer(), L"AAB");
            // Two distinct letters cannot fill four candidates without repeats, and no foreign
            // letter may be used to fill the gap.
            for (int p = 0; p < 3; ++p)
                for (const auto& row : riddle->GetLetters())
                    EXPECT_TRUE(row[static_cast<std::size_t>(p)] == L'A' || row[static_cast<std::size_t>(p)] == L'B')
                        << "position " << p;
            SolveQuestion(g, *riddle);
            EXPECT_EQ(riddle->GetQuestionIndex(), 2);
            riddle->Skip();
            g.Seconds(7.0f);
            ASSERT_NE(g.Room(), nullptr);
            // The hall's notice of the result takes clicks until it fades.
            g.Wait(8);

            ASSERT_TRUE(OpenRiddle(g, "MgRiddle_D"));
            riddle = Riddle(g);
            EXPECT_EQ(riddle->GetQuestionIndex(), 3) << "a stored 9 is the last question";
            EXPECT_EQ(riddle->GetAnswer(), L"MOUNTAIN");
            EXPECT_EQ(riddle->GetLetterGlyph(0), nullptr);
            EXPECT_TRUE(riddle->ShowHint());
            g.Seconds(1.2f);
            // The hint works on the letters although no glyph exists to show them. Seven of the
            // eight can be wrong at most, since the first is fixed, so one placed letter is enough
            // here.
            EXPECT_LT(riddle->GetWrongLetters().size(), 7u);
            riddle->Skip();
            g.Seconds(7.0f);
            EXPECT_NE(g.Room(), nullptr) << "the chest without teeth or item opens and leaves";
            EXPECT_EQ(g.Profile()->GetInt("DTRiddleGame", -1), 3);
            g.CloseWindow();
        },
        content.Path());
    EXPECT_EQ(code, 0);
}

// Over many seeds, every answer of the content offers its letter among the
// four candidates of each position: three clicks a tooth at most solve it.
TEST(RiddleGame, EveryContentAnswerIsSolvableByAtMostThreeClicksPerTooth)
{
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        for (const char* riddle : {"D", "F", "G"}) {
            ASSERT_TRUE(g.App().LoadTextTable(std::string("properties\\localized\\Riddle_") + riddle + ".xml", true));
            for (int q = 1; q <= Tesmi::kRiddleQuestions; ++q) {
                const std::string key = std::string("ANSWER_") + riddle + "_" + std::to_string(q);
                std::wstring answer;
                ASSERT_TRUE(g.App().LookupText(key, answer)) << key;
                EXPECT_GE(answer.size(), 3u) << key;
                EXPECT_LE(answer.size(), 8u) << key;
                // Four different candidates for a position need four different letters in the
                // answer.
                EXPECT_GE(Tesmi::DistinctRiddleLetters(answer).size(), 4u) << key;
                for (std::uint32_t seed = 1; seed <= 200; ++seed) {
                    std::mt19937 engine(seed);
                    // Both functions draw from the same engine by reference, so a seed fixes the
                    // whole sequence. The first gives 0 to 32767. The second takes a number from 0
                    // to 3 modulo n: for n = 3 that is 0, 1, 2 or 0 again.
                    const Tesmi::RiddleRandom random{[&engine] { return static_cast<int>(engine() & 0x7FFF); },
                                                     [&engine](int n) { return static_cast<int>(engine() % 4u) % n; }};
                    Tesmi::RiddleLetters letters{};
                    Tesmi::GenerateRiddleLetters(answer, letters, random);
                    for (int p = 0; p < static_cast<int>(answer.size()); ++p) {
                        // Three clicks reach the furthest of four candidates. The first tooth
                        // cannot be turned, so it has to show its letter from the start and gets a
                        // limit of 0.
                        const int clicks = Tesmi::RiddleClicksToSolve(letters, answer, p);
                        EXPECT_GE(clicks, 0) << key << " seed " << seed << " position " << p;
                        EXPECT_LE(clicks, p == 0 ? 0 : 3);
                    }
                }
            }
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
