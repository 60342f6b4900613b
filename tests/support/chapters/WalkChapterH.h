#pragma once
// Chapter H's stalactite hall played through the real program, as stages of
// a walkthrough from a profile seeded at the chapter: the key and the two
// stones taken from the floor, the machete on the thin stalactites, the
// order game struck back by its heard notes until the stalactites are down,
// a visit to H2 and back, three figures (put into the bar by the test: the
// chests of H2 that give them come later) onto pedestals 1, 2 and 4, and the
// corridor's trap game won board by board, to H3.
//
// The whole chapter, from a profile seeded there to chapter I on top: the
// hall as above up to the order game, then the stairs of four stones in H2,
// the three chests won by their games' own input (the hidden matching by
// remembered symbols, the sliding blocks and the pipes by their oracles'
// moves; the first stage ends as its win comes, its game still on top), the
// figures onto the pedestals, the trap, the gem search in two halves, the
// pouch and the small key, the small chest's key, the pouch and three keys
// on the gate, a painting, the gate's last click with the trace's text
// closed, and cutscene 6. Each stage walks by the exits to the hall it
// plays in, so it also starts after a close and a Continue.
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

std::vector<WalkStage> ChapterHHallWalk();
std::vector<WalkStage> ChapterHWalk();

// Chapter H's saved fields for a digest (empty when the screen is another).
std::string ChapterHSavedFields(Tesmi::GamesBase& screen);

// The order game on top: its melodies struck back as heard, `melodies` of
// them (all that are left when negative).
void PlayOrderMelodies(GameHarness& g, int melodies);
// The trap game on top: every board walked to its last column by the arrows.
void PlayTrapBoards(GameHarness& g);

}  // namespace TestSupport
