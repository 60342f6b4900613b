#pragma once
// Chapter H's stalactite hall played through the real program, as stages of
// a walkthrough from a profile seeded at the chapter: the key and the two
// stones taken from the floor, the machete on the thin stalactites, the
// order game struck back by its heard notes until the stalactites are down,
// a visit to H2 and back, three figures (put into the bar by the test: the
// chests of H2 that give them come later) onto pedestals 1, 2 and 4, and the
// corridor's trap game won board by board, to H3.
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"

#include <string>
#include <vector>

namespace TestSupport {

std::vector<WalkStage> ChapterHHallWalk();

// The order game on top: its melodies struck back as heard, `melodies` of
// them (all that are left when negative).
void PlayOrderMelodies(GameHarness& g, int melodies);
// The trap game on top: every board walked to its last column by the arrows.
void PlayTrapBoards(GameHarness& g);

}  // namespace TestSupport
