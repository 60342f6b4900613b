#pragma once
// The chain of chapter walkthroughs: each chapter's walkthrough starts from
// the per-user files (profile, settings, saved game) that the chapter before
// ends with, kept in tests/data/chain/<location>/ under the location they
// continue at. The chapter before writes those files as its walkthrough ends
// and compares them with the kept ones, so that a change in one chapter shows
// as a link that no longer matches rather than as a later chapter failing.
//
//   TestSupport::GameHarness game;
//   ASSERT_TRUE(TestSupport::SeedFromChain(game, "TLocationB"));  // before the run
//   ... play chapter B to the memory board and close ...
//   TestSupport::ExpectChainLink(TestSupport::ReadUserFiles(game), "TMemoBoard",
//                                "tests_chapters_ChainedWalkthrough.B");
//
// With TESMI_RENEW_CHAIN=1 in the environment a mismatching link is written
// into the source tree instead of failing.
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"

#include <map>
#include <string>
#include <vector>

namespace Tesmi {
class Trophy;
}

namespace TestSupport {

// The files of a user folder by name.
using UserFiles = std::map<std::string, std::string>;

// The folder of the link that continues at `location`.
std::string ChainFolder(const std::string& location);
// The files the game left in the harness's per-user folder.
UserFiles ReadUserFiles(const GameHarness& game);
// Puts the link's files into the harness's per-user folder (call before a
// run); false, with a failed test that says how to make them, when the link
// is missing.
bool SeedFromChain(GameHarness& game, const std::string& location);
// Compares the files with the link that continues at `location`; a
// difference fails the test, naming the files and how to renew the link by
// running `test` (a CTest entry's name), or renews it under TESMI_RENEW_CHAIN.
void ExpectChainLink(const UserFiles& files, const std::string& location, const std::string& test);

// The location whose saved game is in the harness's per-user folder, of
// `locations` (class names): the one whose record comes first; "" when there
// is no saved game or it names none of them.
std::string SavedGameLocation(const GameHarness& game, const std::vector<std::string>& locations);
// Nothing in the per-user folder was set aside as damaged.
bool NoUserFileSetAside(const GameHarness& game);
// A trophy's counter: the events or timed completions it has counted.
int TrophyCounter(const Tesmi::Trophy& trophy);
// A trophy as a digest lists it: "<id> <finished> <failed> <counter>".
std::string TrophyRow(const Tesmi::Trophy& trophy);
// The driver's digest with the profile's trophies, the speed trophies left
// out (and their points): their times count a location's play since the
// program's start, so a game closed and continued may earn one that the game
// played in one run does not.
ChapterDigest DigestBeyondSpeed(const ChapterDriver& driver, const GameHarness& game);

}  // namespace TestSupport
