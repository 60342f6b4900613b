#pragma once
// Chapter J's square played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the first relief, one
// statue of each pair, the ten pieces picked and set into their statues in
// the hints' order, the gate into the search, the search's finds, the open
// gate (the trace revealed on the way, without points) and the labyrinth won
// by its solver's arrows, which hands over to chapter K. Each stage starts
// from the square on top and set up (the finds from inside the search), so
// a close and a Continue may come between any two.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterJWalk();

// The index of the stage that picks the search's finds (the one after the
// gate has been clicked into the search).
constexpr std::size_t kChapterJFindsStage = 4;

// The chapter's fields for the digest, read from the top game screen.
std::string ChapterJSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
