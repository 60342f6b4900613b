// The letter riddle's rules without the engine: turning teeth, placing a
// hinted letter, the hint count, centring on the teeth, answers too long
// for the teeth or with too few distinct letters, and stored indices.
#include "minigames/rules/RiddleRules.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace Tesmi;

// A seeded source in rand's range.
RiddleRandom Seeded(std::mt19937& engine)
{
    return {[&engine] { return static_cast<int>(engine() & 0x7FFF); },
            [&engine](int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }};
}

std::wstring Column(const RiddleLetters& letters, int p)
{
    std::wstring column;
    for (const auto& row : letters)
        column.push_back(row[static_cast<std::size_t>(p)]);
    return column;
}

TEST(RiddleRules, FourTurnsShowTheFirstLetterAgainAndAHintedLetterKeepsTheColumnsCandidates)
{
    RiddleLetters letters{};
    const std::wstring column = L"BCDE";
    for (int r = 0; r < kRiddleCandidates; ++r)
        letters[static_cast<std::size_t>(r)][2] = column[static_cast<std::size_t>(r)];
    std::wstring shown;
    for (int turn = 0; turn < 4; ++turn) {
        TurnRiddleTooth(letters, 2);
        shown.push_back(letters[0][2]);
    }
    EXPECT_EQ(shown, L"CDEB");
    EXPECT_EQ(Column(letters, 2), column);

    PlaceRiddleLetter(letters, L'D', 2);
    EXPECT_EQ(letters[0][2], L'D');
    std::wstring after = Column(letters, 2);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, column);
}

TEST(RiddleRules, HintCountsTeethPositionsAndStoredIndices)
{
    const std::pair<int, int> hints[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}};
    for (const auto& [wrong, count] : hints)
        EXPECT_EQ(RiddleHintCount(wrong), count) << wrong << " wrong letters";

    // tooth, answer length, position
    const int teeth[][3] = {{1, 5, 0}, {5, 5, 4}, {0, 5, -1}, {6, 5, 5}, {0, 8, 0}, {7, 8, 7}, {2, 4, 0}, {3, 1, 0}};
    for (const auto& row : teeth)
        EXPECT_EQ(RiddleToothPosition(row[0], row[1]), row[2]) << "tooth " << row[0] << " of " << row[1];

    const std::pair<int, int> stored[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
    for (const auto& [value, index] : stored)
        EXPECT_EQ(ClampRiddleQuestion(value), index) << value;
}

TEST(RiddleRules, WrongLettersKeepDuplicatesAndTheFirstLetterNeverCounts)
{
    RiddleLetters letters{};
    const std::wstring answer = L"TEAPOT", shown = L"TXAXOY";
    for (std::size_t p = 0; p < shown.size(); ++p)
        letters[0][p] = shown[p];
    EXPECT_EQ(WrongRiddleLetters(letters, answer), L"XXY");
    EXPECT_FALSE(IsRiddleAnswerComplete(letters, answer));
    EXPECT_EQ(ShownRiddleLetters(letters, 6), shown);
}

// Each position offers four candidates holding the answer's letter; the
// first position shows it in every row. Answers with few distinct letters
// fill every slot with their own letters, and one longer than the teeth
// keeps its first eight.
TEST(RiddleRules, GeneratedCandidatesHoldTheAnswerEvenForFewLettersAndLongAnswers)
{
    const std::wstring answers[] = {L"AB", L"AAB", L"ABA", L"ABC", L"Z", L"ABCDEFGHIJKL", L"MISSISSIPPI"};
    for (const std::wstring& text : answers) {
        const std::wstring answer = FitRiddleAnswer(text);
        ASSERT_LE(answer.size(), 8u);
        EXPECT_EQ(answer, text.substr(0, 8));
        const std::wstring distinct = DistinctRiddleLetters(answer);
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            std::mt19937 engine(seed);
            RiddleLetters letters{};
            GenerateRiddleLetters(text, letters, Seeded(engine));
            for (int p = 0; p < static_cast<int>(answer.size()); ++p) {
                const std::wstring column = Column(letters, p);
                for (const wchar_t c : column)
                    EXPECT_NE(distinct.find(c), std::wstring::npos) << "a slot outside the answer's letters";
                EXPECT_GE(RiddleClicksToSolve(letters, answer, p), 0) << "position " << p;
                if (p == 0) {
                    EXPECT_EQ(column, std::wstring(4, answer[0]));
                }
            }
            // Nothing of the generation lies beyond the teeth.
            for (const auto& row : letters)
                EXPECT_EQ(row[8], L'\0');
        }
    }
}

}  // namespace
