#pragma once
// Chapter K's hall played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the four figures (the
// fire figure first on the fish's pedestal and swapped off it), the
// lightning's end, the pylons broken with the machete, the gate with its
// trace, door 1's pairs and door 2's sliding blocks by their oracles, the
// step into K2 with cutscene 8 waited out, back to K1 and into K3.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterKHallWalk();
// The stage after which cutscene 8 plays, and the one after the lightning:
// a close and Continue comes between it and the next.
constexpr std::size_t kChapterKLightningStage = 0;
constexpr std::size_t kChapterKCutsceneStage = 5;

// The tutorials of the two door minigames seen, as by a player who has met
// them in earlier chapters.
void SeenChapterKTutorials();

// The chapter's flags for the digest, read from the top game screen.
std::string ChapterKSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
