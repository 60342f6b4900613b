// The chapters' tests check what the game does, not what it draws: their runs
// draw nothing into the window, which costs a fraction (the frames still
// update and build their drawing as the game's do). The few that read the
// frame draw just the frames they read (SetDrawingOnRead).
#include "support/HarnessDrawing.h"

namespace {

const bool kDrawingOff = (TestSupport::SetDrawingByDefault(false), true);

}  // namespace
