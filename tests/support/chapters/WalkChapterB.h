#pragma once
// Chapter B, the temple entrance, played through the real program in
// stages: from the entrance as chapter A hands it over (or as a Continue
// brings it back) to the hand-over to the memory board. Each stage starts
// from the entrance on top and set up, so a close and a Continue may come
// between any two.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

// The stages by name, in order: "items" (the four items and the statue's
// tooth picked), "snakes" (both snakes whole, the blue eye filled), "eyes"
// (the trunk, the wall and the last two eyes: all four locked), "search"
// (the hidden-object scene behind the gate), "sliders" (the gate's
// sliding-block lock won), "passage" (the trace, its notebook tutorial and
// the hand-over until cutscene 2 is on top), "cutscene 2" (waited out: the
// memory board on top; continued after a close during the cutscene, the
// entrance's gate is clicked again).
std::vector<WalkStage> ChapterBWalk();

// The entrance's saved fields for a digest (empty for another screen).
std::string ChapterBSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
