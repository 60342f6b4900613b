/*
 * Solves a wheels board by handing its start and goal states to cStateSearch, with Expand
 * supplying the next boards. SolveWheels passes only the positions, so the wheel count, the goal
 * position and the partners must be set before it is called. Each successor carries the click that
 * made it, and these clicks, read along the found path, are the answer.
 */
#include "minigames/rules/WheelsSearch.h"

#include <algorithm>
#include <memory>

namespace Tesmi {

sWheelsState sWheelsState::FromPositions(const std::vector<int>& positions)
{
    sWheelsState state;
    for (std::size_t i = 0; i < positions.size() && i < kMaxWheels; ++i)
        state.positions[i] = static_cast<std::uint8_t>(positions[i]);
    return state;
}

sWheelsState sWheelsState::MakeGoal()
{
    sWheelsState state;
    for (int i = 0; i < sWheelCount && i < kMaxWheels; ++i)
        state.positions[i] = sGoalPosition;
    return state;
}

sWheelsState sWheelsState::FromParentAndMove(int move, const sWheelsState& parent)
{
    sWheelsState state = parent;
    state.ApplyMove(move);
    state.move = static_cast<std::uint8_t>(move);
    return state;
}

void sWheelsState::SetPartners(const std::vector<int>& links)
{
    for (std::size_t i = 0; i < links.size() && i < kMaxWheels; ++i)
        sPartners[i] = static_cast<std::uint8_t>(links[i]);
}

void sWheelsState::ApplyMove(int i)
{
    positions[i] = static_cast<std::uint8_t>((positions[i] + 1) % 4);
    const int partner = sPartners[i] % kMaxWheels;
    positions[partner] = static_cast<std::uint8_t>((positions[partner] + 1) % 4);
}

float sWheelsState::Estimate(const sWheelsState& goal) const
{
    int sum = 0;
    // Adds up the forward turns each wheel still needs: goal 1 and position 3 give -2, which the
    // second modulo makes 2. A click turns two wheels, so a sum of 6 may take only 3 clicks.
    for (int i = 0; i < sWheelCount; ++i)
        sum += ((goal.positions[i] - positions[i]) % 4 + 4) % 4;
    return static_cast<float>(sum);
}

bool sWheelsState::SameAs(const sWheelsState& other) const
{
    // Only the wheels in play count; move is left out, so one board reached by different clicks is
    // still the same.
    return std::equal(positions, positions + sWheelCount, other.positions);
}

bool sWheelsState::MatchesGoal(sWheelsState& goal) const
{
    if (!SameAs(goal))
        return false;
    // MakeGoal sets no move, so the goal takes over the click that reached it.
    goal.move = move;
    return true;
}

bool sWheelsState::Expand(cStateSearch<sWheelsState>& search, const sWheelsState*) const
{
    for (int i = 0; i < sWheelCount; ++i)
        search.PushSuccessor(FromParentAndMove(i, *this));
    return true;
}

std::vector<int> SolveWheels(const std::vector<int>& positions)
{
    std::vector<int> moves;
    if (sWheelsState::sWheelCount > sWheelsState::kMaxWheels)
        return moves;
    // The pool is a block of some hundred kilobytes: on the heap.
    const auto search = std::make_unique<cStateSearch<sWheelsState>>();
    search->Begin(sWheelsState::FromPositions(positions), sWheelsState::MakeGoal());
    if (search->Run() != cStateSearch<sWheelsState>::kSucceeded)
        return moves;
    for (const auto* node = search->GetStart()->child; node != nullptr; node = node->child)
        moves.push_back(node->state.move);
    // The moves are copied out first, as the nodes they come from belong to the search.
    search->ReleaseSolution();
    return moves;
}

}  // namespace Tesmi
