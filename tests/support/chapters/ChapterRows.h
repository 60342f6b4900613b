#pragma once
// The game's chapters as rows of a played chain: each chapter's walk stages,
// where a game is closed and continued in it, the location it hands over to
// and the tutorials its walk takes as seen. The chain's links, the game
// played from New game to the credits in one run and the tests of the
// game's end all play the same rows.
#include "support/ChapterDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

// A close and Continue before one of a chapter's stages.
struct ChapterClose {
    std::string stage;      // the stage played first after the Continue
    std::string continues;  // the location the profile names then
};

struct ChapterRow {
    std::string location;  // the class name the profile holds while it plays
    std::vector<WalkStage> stages;
    std::vector<ChapterClose> closes;  // in stage order; the game is also closed right after the hand-over
    std::string next;                  // the location it hands over to; "" for the game's end
    // The tutorials a player has been through by the chapter's start, which
    // its walk does not play (marked seen as the chapter begins).
    std::function<void()> seen = [] {};
};

// Every location in the game's order, as the profile and the saved games name them.
const std::vector<std::string>& ChapterOrder();

// The row of a location of ChapterOrder().
ChapterRow ChapterRowOf(const std::string& location);

// The tutorials of the games marked seen, each once.
void MarkSeen(std::initializer_list<const char*> games);

// The saved fields of whichever chapter is on top, for a driver's digest.
std::string AnyChapterSavedFields(Tesmi::GamesBase& screen);

// Whether a game screen of that class name is on the application's stack.
bool IsOnStack(const GameHarness& g, const std::string& className);

// The text a player is shown as the location's chapter starts: its start
// text's id, or where it has none the start of its own texts' ids ("F1_").
std::string ChapterStartText(const std::string& location);
// The driver's log of shown texts heard the texts the chapter showed: some
// texts from `from` on (an index into ShownTextIds) and its start text among
// them; a log that heard nothing fails.
void ExpectChapterTextsLogged(const ChapterDriver& driver, const std::string& location, std::size_t from);

// The index of the named stage (the stage count, with a failed test, when there is none).
std::size_t StageIndex(const std::vector<WalkStage>& stages, const std::string& name);

}  // namespace TestSupport
