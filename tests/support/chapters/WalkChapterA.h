#pragma once
// Chapter A's walkthrough from New game's camp to the hand-over to chapter B,
// as stages a close and a Continue may come between:
//   "opening"    the cutscene waited out, the camp's start hint closed;
//   "tutorial"   the chest and "Excavations" under the tutorial's pointer, the
//                hidden-object search, the first trophy's room;
//   "casket"     the chest key on the chest, the casket's rotation game;
//   "shed"       the shed key on the shed, the torch taken;
//   "path"       the machete on the path, the path clicked: chapter B on top.
// The first stage starts from the screen New game brings (the cutscene over
// the camp); every other starts from the camp on top and set up.
#include "support/ChapterDriver.h"

#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

struct ChapterAWalkOptions {
    // Before the chest, the shed and the path the HUD's hint button is used
    // and its effect must stand on the object the next step uses.
    bool checkHints = false;
    // The tutorial's chest was clicked before a close (the profile keeps
    // it): the tutorial stage starts at "Excavations".
    bool chestClicked = false;
};

std::vector<WalkStage> ChapterAWalk(const ChapterAWalkOptions& options = {});

// The camp's saved fields for a driver's digest (empty for another screen).
std::string ChapterASavedFields(Tesmi::GamesBase& screen);

// The HUD's hint button, once ready, is pressed; a hint effect must stand on
// the camp's object.
void ExpectChapterAHintAt(GameHarness& g, const std::string& object);

}  // namespace TestSupport
