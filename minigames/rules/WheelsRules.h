#pragma once
// The wheels puzzle without the engine: four-position wheels, each linked to
// a partner that turns with it; the links, the scramble, the stage numbers,
// the limits the screen puts on its scene values and stored count, and a
// breadth-first oracle over every position of the board.
#include <string>
#include <vector>

namespace Tesmi {
namespace Wheels {

constexpr int kPositions = 4;     // quarter turns of a wheel
constexpr int kFirstWheels = 4;   // wheels in play at the first stage
constexpr int kFirstTarget = 1;   // target position of the first stage
// The oracle walks every position, 4^N of them; it refuses more wheels.
constexpr int kOracleMaxWheels = 10;

// The generator of the links and scrambles: 0 .. 0x7FFF per call.
using Rand = int (*)();

int WrapPosition(int position);
// Wheel and its partner a quarter turn forward (+1) or backward (-1), with wrap.
void TurnWheel(std::vector<int>& positions, const std::vector<int>& links, int wheel, bool forward);
bool IsSolved(const std::vector<int>& positions, int target);
// True when every wheel has a partner in range other than itself and no two
// wheels are each other's partners.
bool LinksValid(const std::vector<int>& links);
// 0 .. count - 1 shuffled again and again until LinksValid. Count 3 or more.
void BuildLinks(std::vector<int>& links, int count, Rand rand);
// Every wheel at the target, then `complexity` backward turns of wheels drawn
// at random, repeated until the board is not solved.
void Scramble(std::vector<int>& positions, const std::vector<int>& links, int count, int target, int complexity,
              Rand rand);

// The stage with that many wheels: its target and its sign number (1..4).
int TargetOfStage(int wheelCount);
int SignOfTarget(int target);

// How many clicks of a found solution the hint shows: 4 of more than 5,
// 3 of 4 or 5, 2 of 3, 1 of 1 or 2.
int HintArrowCount(int clicks);

// The wheel index (0-based) named by an arm's path "...Arm<number>", read
// from the whole number; -1 when the path ends in no number above 0.
int WheelOfArmPath(const std::string& parentPath);

// The scene values and the stored count as the screen uses them: at least
// one backward turn per scramble, at least the first stage's wheels, and a
// stored count from the first stage to one past the last.
int EffectiveComplexity(int complexity);
int EffectiveMaxWheels(int maxWheels);
int ClampStoredCount(int stored, int maxWheels);

// The fewest forward clicks that bring every wheel to the target; false when
// there is none (or more wheels than kOracleMaxWheels).
bool OracleClicks(const std::vector<int>& positions, const std::vector<int>& links, int target,
                  std::vector<int>& clicks);

// Plays clicks forward on the board; true when it ends solved.
bool ReplayClicks(std::vector<int> positions, const std::vector<int>& links, int target,
                  const std::vector<int>& clicks);

}  // namespace Wheels
}  // namespace Tesmi
