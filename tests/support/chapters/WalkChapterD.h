#pragma once
// Chapter D played through the real program, as stages of a walkthrough:
// from the chapter's first view (as the memory board hands over to it, or a
// profile seeded there) to the push of chapter E. Each stage walks by the
// arrows to the sub-location it plays in, so it also starts after a close
// and a Continue; stages 5 and 6 split the button search, and the last two
// the exit: the click that starts cutscene 3, and the cutscene waited out.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterDWalk();

// Chapter D's saved fields for a digest (empty when the screen is another).
std::string ChapterDSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
