#pragma once
// Whether a new GameHarness draws into the window (GameHarness::SetDrawing):
// a test program whose tests read no pixels turns it off for all of them at
// start, and a test of it that reads the frame draws the frames it reads
// (GameHarness::SetDrawingOnRead).
namespace TestSupport {

void SetDrawingByDefault(bool on);
bool DrawingByDefault();

}  // namespace TestSupport
