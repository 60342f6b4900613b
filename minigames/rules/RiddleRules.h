#pragma once
// The letter riddle's rules without the engine: an answer stands on up to
// eight teeth, centred; each answer position offers four candidate letters
// (row 0 is the one shown) and a click turns the tooth to the next one. The
// first position never turns. A hint puts the right letter on a tooth and
// locks it.
#include <array>
#include <functional>
#include <string>

namespace Tesmi {

constexpr int kRiddleTeeth = 8;
constexpr int kRiddleCandidates = 4;
constexpr int kRiddleQuestions = 4;
constexpr int kRiddleRowLength = 20;
constexpr int kRiddleGenerateRuns = 100;

// letters[r][p]: the r-th candidate of answer position p; row 0 is shown.
using RiddleLetters = std::array<std::array<wchar_t, kRiddleRowLength>, kRiddleCandidates>;

// The random sources the letters are drawn with: a generator of the C
// runtime's rand range for the shuffles, and a draw from 0 to n - 1.
struct RiddleRandom {
    std::function<int()> crtRand;
    std::function<int(int)> randInt;
};

// The part of a text that fits on the teeth: its first eight characters.
std::wstring FitRiddleAnswer(const std::wstring& text);

// The answer's characters in the order of their first appearance.
std::wstring DistinctRiddleLetters(const std::wstring& answer);

// One generation of the candidates for every answer position: the distinct
// letters shuffled, the first four taken (an answer with fewer repeats its
// letters in order), the answer's own letter put into a random row when
// the four miss it; position 0 holds the answer's first letter in every row.
void GenerateRiddleLetters(const std::wstring& answer, RiddleLetters& letters, const RiddleRandom& random);

// Row 0 spells the answer exactly (no case folding).
bool IsRiddleAnswerComplete(const RiddleLetters& letters, const std::wstring& answer);

// Row 0 of the answer's positions.
std::wstring ShownRiddleLetters(const RiddleLetters& letters, int length);

// The first answer position's tooth: the answer is centred on the teeth.
int RiddleFirstTooth(int length);

// The answer position of tooth k (0 to 7); may lie outside the answer.
int RiddleToothPosition(int tooth, int length);

// Turns position p to its next candidate (a cycle of four).
void TurnRiddleTooth(RiddleLetters& letters, int p);

// The shown letters of the wrong positions, in order, duplicates kept.
std::wstring WrongRiddleLetters(const RiddleLetters& letters, const std::wstring& answer);

// Hints given for that many wrong letters: 1 up to 2, 2 for 3 or 4, else 3.
int RiddleHintCount(int wrongLetters);

// Shows c at position p and keeps the column's candidates: the first of
// rows 1 to 3 holding c takes the old shown letter.
void PlaceRiddleLetter(RiddleLetters& letters, wchar_t c, int p);

// A stored question index as the game may use it: 0 to kRiddleQuestions - 1.
int ClampRiddleQuestion(int stored);

// Clicks on tooth p until it shows the answer's letter; -1 when none of its
// candidates is that letter.
int RiddleClicksToSolve(const RiddleLetters& letters, const std::wstring& answer, int p);

}  // namespace Tesmi
