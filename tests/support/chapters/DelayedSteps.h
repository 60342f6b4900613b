#pragma once
// The delayed steps of the later chapters as one table: each row is a game
// played until a step waits (a timed command, a one-shot call, a move, an
// ambient chain, a cutscene's end, a hand-over's transition) and closed, then
// continued, the step checked to have come and the chapter played to its
// end. Each chapter instantiates the suite with its own rows:
//
//   INSTANTIATE_TEST_SUITE_P(ChapterI, ChapterDelayedStep, ::testing::ValuesIn(Rows()));
//
// A run that writes a callback without its registered name fails by the
// harness's own check of the program's log.
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace TestSupport {

struct DelayedStepRow {
    std::string name;
    // From the main menu: the chapter opened and played until the step waits, then closed.
    GameHarness::Script untilTheClose;
    // From the main menu after the close: Continue, the step checked, the chapter
    // played to its end, the program left.
    GameHarness::Script afterTheContinue;
};

inline void PrintTo(const DelayedStepRow& row, std::ostream* out) { *out << row.name; }

class ChapterDelayedStep : public ::testing::TestWithParam<DelayedStepRow> {};

}  // namespace TestSupport
