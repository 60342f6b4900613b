#pragma once
// The wheels hint's search: a board state of eight bytes for the best-first
// search, whose search-wide settings (wheel count, goal position, partners)
// the hint sets before each search, and SolveWheels, which drives one search
// and answers the clicks it found.
#include <cstdint>
#include <vector>

#include "search/StateSearch.h"

namespace Tesmi {

struct sWheelsState {
    static constexpr int kMaxWheels = 7;

    // The wheel whose click made this state; 0 for the start and the goal
    // until the goal is matched.
    std::uint8_t move;
    std::uint8_t positions[kMaxWheels];

    // Shared by every state of a search.
    static inline std::uint8_t sWheelCount = 0;
    static inline std::uint8_t sGoalPosition = 0;
    static inline std::uint8_t sPartners[kMaxWheels] = {};

    sWheelsState() : move(0), positions{} {}
    // The first seven positions, as bytes.
    static sWheelsState FromPositions(const std::vector<int>& positions);
    // The first wheel-count positions at the goal position, the others 0.
    static sWheelsState MakeGoal();
    static sWheelsState FromParentAndMove(int move, const sWheelsState& parent);
    // The first seven links, as bytes.
    static void SetPartners(const std::vector<int>& links);
    // A forward click on wheel i: it and its partner one quarter on.
    void ApplyMove(int i);

    float Estimate(const sWheelsState& goal) const;
    // Also hands this state's move to the goal.
    bool MatchesGoal(sWheelsState& goal) const;
    bool Expand(cStateSearch<sWheelsState>& search, const sWheelsState* parent) const;
    float StepCost(const sWheelsState&) const { return 1.0f; }
    bool SameAs(const sWheelsState& other) const;
};
static_assert(sizeof(sWheelsState) == 8, "a wheels state is eight bytes");

// The clicks (0-based wheels) the search finds from the positions to the
// goal under the current settings; empty when it finds none, when the board
// is already at the goal, or when the wheel count is above what the state holds.
std::vector<int> SolveWheels(const std::vector<int>& positions);

}  // namespace Tesmi
