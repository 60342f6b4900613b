#pragma once
// Chapter L's courtyard played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: cutscene 9 waited out,
// the toolbox, the doormat and its key, the outer doors, the fence cut with
// the pincers, the chest's rotation game turned along the flow's way, the
// inner doors' trap walked along its level file's solution, the handle on
// the inner doors and "LevelWin", then "the end" (cutscene 10 on top),
// "credits" (the credits running) and "to the menu" (the credits skipped
// forward by a click and the main menu on top). A game closed during
// cutscene 10 or the credits continues at the menu: the profile is reset.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterLWalk();
// The stage that cuts the fence, and the one that leaves the game in the
// pause after "LevelWin": a close and Continue may come after either.
constexpr std::size_t kChapterLFenceStage = 4;
constexpr std::size_t kChapterLLevelWinStage = 7;

// The chapter's flags for the digest, read from the top game screen.
std::string ChapterLSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
