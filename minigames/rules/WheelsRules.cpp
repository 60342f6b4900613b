/*
 * Turns linked wheels, makes puzzle boards that can be solved and finds their shortest solutions.
 * BuildLinks comes first, since Scramble turns wheels back from the solved board through those
 * links, and forward clicks undo that. OracleClicks searches boards packed into numbers with its
 * own Click, while ReplayClicks plays a click list through TurnWheel, so one can check the other.
 * The functions keep no state; positions and links belong to the caller.
 */
#include "minigames/rules/WheelsRules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <numeric>

#include "minigames/MinigameShuffle.h"

namespace Tesmi {
namespace Wheels {

int WrapPosition(int position)
{
    position %= kPositions;
    return position < 0 ? position + kPositions : position;
}

void TurnWheel(std::vector<int>& positions, const std::vector<int>& links, int wheel, bool forward)
{
    const int step = forward ? 1 : -1;
    const auto turn = [&](int k) {
        if (k >= 0 && static_cast<std::size_t>(k) < positions.size())
            positions[static_cast<std::size_t>(k)] = WrapPosition(positions[static_cast<std::size_t>(k)] + step);
    };
    turn(wheel);
    if (wheel >= 0 && static_cast<std::size_t>(wheel) < links.size())
        turn(links[static_cast<std::size_t>(wheel)]);
}

bool IsSolved(const std::vector<int>& positions, int target)
{
    return std::all_of(positions.begin(), positions.end(), [target](int p) { return p == target; });
}

bool LinksValid(const std::vector<int>& links)
{
    const int count = static_cast<int>(links.size());
    for (int i = 0; i < count; ++i) {
        const int partner = links[static_cast<std::size_t>(i)];
        // The range tests come first because partner is then used as an index. {1, 2, 0} passes,
        // while {1, 0, 3, 2} fails as wheels 0 and 1 name each other.
        if (partner < 0 || partner >= count || partner == i || links[static_cast<std::size_t>(partner)] == i)
            return false;
    }
    return true;
}

void BuildLinks(std::vector<int>& links, int count, Rand rand)
{
    links.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(links.begin(), links.end(), 0);
    // Fewer than 3 wheels have no valid links; the shuffle would never end.
    if (count < 3)
        return;
    do {
        RandomShuffleWith(links.begin(), links.end(), rand);
    } while (!LinksValid(links));
}

void Scramble(std::vector<int>& positions, const std::vector<int>& links, int count, int target, int complexity,
              Rand rand)
{
    positions.assign(static_cast<std::size_t>(std::max(count, 0)), target);
    if (count < 1)
        return;
    // At least one turn, or the loop below would leave the board solved and not end.
    complexity = EffectiveComplexity(complexity);
    // Turns can cancel out: four of the same wheel bring back the solved board, and then another
    // batch is added.
    do {
        for (int i = 0; i < complexity; ++i)
            TurnWheel(positions, links, rand() % count, false);
    } while (IsSolved(positions, target));
}

int TargetOfStage(int wheelCount) { return WrapPosition(kFirstTarget + wheelCount - kFirstWheels); }

int SignOfTarget(int target) { return target + 1; }

int HintArrowCount(int clicks)
{
    if (clicks > 5)
        return 4;
    if (clicks >= 4)
        return 3;
    if (clicks == 3)
        return 2;
    return clicks > 0 ? 1 : 0;
}

int WheelOfArmPath(const std::string& parentPath)
{
    std::size_t start = parentPath.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(parentPath[start - 1])))
        --start;
    // Six digits at most keep std::stoi inside int. "Arm12" gives 11; "Arm0" and a path without
    // digits at its end give -1.
    if (start == parentPath.size() || parentPath.size() - start > 6)
        return -1;
    const int arm = std::stoi(parentPath.substr(start));
    return arm > 0 ? arm - 1 : -1;
}

int EffectiveComplexity(int complexity) { return std::max(complexity, 1); }

int EffectiveMaxWheels(int maxWheels) { return std::max(maxWheels, kFirstWheels); }

int ClampStoredCount(int stored, int maxWheels)
{
    return std::min(std::max(stored, kFirstWheels), EffectiveMaxWheels(maxWheels) + 1);
}

namespace {

// A board as a number in base 4, wheel 0 lowest.
std::uint32_t Encode(const std::vector<int>& positions)
{
    std::uint32_t code = 0;
    // Runs from the last wheel down so that wheel 0 lands in the lowest two bits: {1, 2, 0, 3}
    // gives 3*64 + 0*16 + 2*4 + 1 = 201.
    for (std::size_t i = positions.size(); i-- > 0;)
        code = code * kPositions + static_cast<std::uint32_t>(WrapPosition(positions[i]));
    return code;
}

std::uint32_t Click(std::uint32_t code, int wheel, int partner)
{
    // The masks rely on kPositions being 4: 3 + 1 masked by 3 gives 0, with no carry into the next
    // wheel's bits.
    for (int k : {wheel, partner}) {
        const std::uint32_t shift = 2u * static_cast<std::uint32_t>(k);
        const std::uint32_t p = (code >> shift) & 3u;
        code = (code & ~(3u << shift)) | (((p + 1) & 3u) << shift);
    }
    return code;
}

}  // namespace

bool OracleClicks(const std::vector<int>& positions, const std::vector<int>& links, int target,
                  std::vector<int>& clicks)
{
    clicks.clear();
    const int count = static_cast<int>(positions.size());
    if (count > kOracleMaxWheels || links.size() != positions.size())
        return false;
    for (int partner : links)
        if (partner < 0 || partner >= count)
            return false;
    const std::uint32_t start = Encode(positions);
    const std::uint32_t goal = Encode(std::vector<int>(positions.size(), target));
    const std::size_t states = std::size_t{1} << (2 * count);
    // The click that reached each board; -1 unseen, INT_MAX for the start.
    std::vector<int> via(states, -1);
    std::vector<std::uint32_t> from(states, 0);
    std::deque<std::uint32_t> queue{start};
    // INT_MAX marks the start as seen; it is not read as a click, since the walk back stops at the
    // start.
    via[start] = INT_MAX;
    while (!queue.empty() && via[goal] < 0) {
        const std::uint32_t at = queue.front();
        queue.pop_front();
        for (int wheel = 0; wheel < count; ++wheel) {
            const std::uint32_t next = Click(at, wheel, links[static_cast<std::size_t>(wheel)]);
            if (via[next] >= 0)
                continue;
            via[next] = wheel;
            from[next] = at;
            queue.push_back(next);
        }
    }
    // Some boards have no solution: a click adds 2 to the sum of the positions modulo 4, so {0, 1,
    // 1, 1} cannot reach target 1.
    if (via[goal] < 0)
        return false;
    for (std::uint32_t at = goal; at != start; at = from[at])
        clicks.push_back(via[at]);
    std::reverse(clicks.begin(), clicks.end());
    return true;
}

bool ReplayClicks(std::vector<int> positions, const std::vector<int>& links, int target,
                  const std::vector<int>& clicks)
{
    for (int wheel : clicks) {
        // Checked here because TurnWheel would skip a bad index and the replay would go on.
        if (wheel < 0 || static_cast<std::size_t>(wheel) >= positions.size())
            return false;
        TurnWheel(positions, links, wheel, true);
    }
    return IsSolved(positions, target);
}

}  // namespace Wheels
}  // namespace Tesmi
