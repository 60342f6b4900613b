/*
 * Fills a grid with candidate letters, one column per answer position, and compares its top row
 * with the answer. GenerateRiddleLetters builds the columns; TurnRiddleTooth and PlaceRiddleLetter
 * then change one column at a time, and the checks read the result from row 0. The grid belongs to
 * the caller and is the only state the functions share.
 */
#include "minigames/rules/RiddleRules.h"

#include <algorithm>

#include "minigames/MinigameShuffle.h"

namespace Tesmi {

std::wstring FitRiddleAnswer(const std::wstring& text)
{
    return text.substr(0, static_cast<std::size_t>(kRiddleTeeth));
}

std::wstring DistinctRiddleLetters(const std::wstring& answer)
{
    std::wstring distinct;
    for (const wchar_t c : answer)
        if (distinct.find(c) == std::wstring::npos && distinct.size() < static_cast<std::size_t>(kRiddleRowLength))
            distinct.push_back(c);
    return distinct;
}

void GenerateRiddleLetters(const std::wstring& answer, RiddleLetters& letters, const RiddleRandom& random)
{
    const std::wstring fitted = FitRiddleAnswer(answer);
    std::wstring distinct = DistinctRiddleLetters(fitted);
    // Zero only for an empty answer, and then the loop does not run, so r % count never divides by
    // zero. Three letters shuffled to c, a, b fill the rows c, a, b, c.
    const std::size_t count = distinct.size();
    for (std::size_t p = 0; p < fitted.size(); ++p) {
        RandomShuffleWith(distinct.begin(), distinct.end(), random.crtRand);
        bool holdsAnswer = false;
        for (std::size_t r = 0; r < static_cast<std::size_t>(kRiddleCandidates); ++r) {
            // Fewer than four distinct letters repeat in order.
            letters[r][p] = distinct[r % count];
            holdsAnswer = holdsAnswer || letters[r][p] == fitted[p];
        }
        // Reached only with five or more distinct letters, since four or fewer all get a row.
        // Without it the position could not be solved by turning.
        if (!holdsAnswer)
            letters[static_cast<std::size_t>(random.randInt(kRiddleCandidates))][p] = fitted[p];
    }
    // Must follow the loop, which fills column 0 as well. Columns past the answer keep what they
    // held.
    if (!fitted.empty())
        for (auto& row : letters)
            row[0] = fitted[0];
}

bool IsRiddleAnswerComplete(const RiddleLetters& letters, const std::wstring& answer)
{
    const std::size_t length = std::min(answer.size(), static_cast<std::size_t>(kRiddleTeeth));
    for (std::size_t p = 0; p < length; ++p)
        if (letters[0][p] != answer[p])
            return false;
    return true;
}

std::wstring ShownRiddleLetters(const RiddleLetters& letters, int length)
{
    // Keeps the end iterator inside row 0; a negative length gives an empty string.
    length = std::max(0, std::min(length, kRiddleTeeth));
    return std::wstring(letters[0].begin(), letters[0].begin() + length);
}

// Five letters start at tooth (8 - 5) / 2 = 1 and leave one tooth free on the left, two on the
// right.
int RiddleFirstTooth(int length) { return (kRiddleTeeth - length) / 2; }

int RiddleToothPosition(int tooth, int length) { return tooth - RiddleFirstTooth(length); }

void TurnRiddleTooth(RiddleLetters& letters, int p)
{
    if (p < 0 || p >= kRiddleRowLength)
        return;
    const auto column = static_cast<std::size_t>(p);
    // Saved before the shift overwrites row 0: a, b, c, d becomes b, c, d, a.
    const wchar_t shown = letters[0][column];
    for (std::size_t r = 0; r + 1 < static_cast<std::size_t>(kRiddleCandidates); ++r)
        letters[r][column] = letters[r + 1][column];
    letters[kRiddleCandidates - 1][column] = shown;
}

std::wstring WrongRiddleLetters(const RiddleLetters& letters, const std::wstring& answer)
{
    std::wstring wrong;
    const std::size_t length = std::min(answer.size(), static_cast<std::size_t>(kRiddleTeeth));
    for (std::size_t p = 0; p < length; ++p)
        if (letters[0][p] != answer[p])
            wrong.push_back(letters[0][p]);
    return wrong;
}

int RiddleHintCount(int wrongLetters)
{
    if (wrongLetters <= 2)
        return 1;
    return wrongLetters <= 4 ? 2 : 3;
}

void PlaceRiddleLetter(RiddleLetters& letters, wchar_t c, int p)
{
    if (p < 0 || p >= kRiddleRowLength)
        return;
    const auto column = static_cast<std::size_t>(p);
    const wchar_t old = letters[0][column];
    letters[0][column] = c;
    // Placing c on a, b, c, d gives c, b, a, d. If no lower row holds the letter, the old shown
    // one drops out of the column.
    for (std::size_t r = 1; r < static_cast<std::size_t>(kRiddleCandidates); ++r)
        if (letters[r][column] == c) {
            letters[r][column] = old;
            break;
        }
}

int ClampRiddleQuestion(int stored) { return std::max(0, std::min(stored, kRiddleQuestions - 1)); }

int RiddleClicksToSolve(const RiddleLetters& letters, const std::wstring& answer, int p)
{
    // The sign is tested first, because a negative p would become a huge index when cast.
    if (p < 0 || static_cast<std::size_t>(p) >= answer.size() || p >= kRiddleRowLength)
        return -1;
    // Each turn moves a column up one row, so the letter in row r shows after r clicks; the first
    // match is the fewest.
    for (int r = 0; r < kRiddleCandidates; ++r)
        if (letters[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)] == answer[static_cast<std::size_t>(p)])
            return r;
    return -1;
}

}  // namespace Tesmi
