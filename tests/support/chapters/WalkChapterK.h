#pragma once
// Chapter K's hall played through the real program, as stages of a
// walkthrough from a profile seeded at the chapter: the four figures (the
// fire figure first on the fish's pedestal and swapped off it), the
// lightning's end, the pylons broken with the machete, the gate with its
// trace, door 1's pairs and door 2's sliding blocks by their oracles, the
// step into K2 with cutscene 8 waited out, back to K1 and into K3. Then the
// lava chamber to the hand-over: an air essence burnt before the heads turn
// (nothing happens), a fire shot that misses, the wheels "K" won by the
// oracle's clicks on the wheels, the fire shot that hits and the capture,
// until chapter L is pushed.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterKHallWalk();
// The hall's stages followed by the lava chamber's, to the push of chapter L.
// Each chamber stage walks by the arrows to the sub-scene it plays in.
std::vector<WalkStage> ChapterKWalk();
// The stage after which cutscene 8 plays, and the one after the lightning:
// a close and Continue comes between it and the next.
constexpr std::size_t kChapterKLightningStage = 0;
constexpr std::size_t kChapterKCutsceneStage = 5;
// In ChapterKWalk: the stage that wins the wheels, and the one after which
// the hitting shot's capture runs (a close there comes during the capture).
constexpr std::size_t kChapterKWheelsStage = 11;
constexpr std::size_t kChapterKHitStage = 12;

// The tutorials of the two door minigames and the wheels seen, as by a player who has met
// them in earlier chapters.
void SeenChapterKTutorials();

// The chapter's flags for the digest, read from the top game screen.
std::string ChapterKSavedFields(Tesmi::GamesBase& screen);

}  // namespace TestSupport
