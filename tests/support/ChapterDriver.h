#pragma once
// Plays a chapter through the real program as a player would, on the game
// harness: a new game, a profile seeded at a location and continued, a close
// and a continue after a restart on the same per-user folder, and a
// walkthrough as a table of steps by name. What it ends in is a digest
// (screens pushed and removed, inventory, notes, profile values, points and
// the chapter's saved fields), and every look-up that found nothing while it
// played is kept in a log.
//
//   GameHarness game;
//   ChapterDriver driver(game);
//   driver.Run([&](GameHarness&) {
//       ASSERT_TRUE(driver.ContinueAt("DemoRoomScreen"));
//       ASSERT_TRUE(driver.Walkthrough({Wait(5), Pick("Key"), Walk("Alcove")}));
//       driver.Close();
//   });
//   driver.Run([&](GameHarness&) { ASSERT_TRUE(driver.Continue("DemoRoomScreen")); ... });
#include "core/ShownTextLog.h"
#include "support/GameHarness.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tesmi {
class GamesBase;
}

namespace TestSupport {

// One step of a walkthrough.
struct ChapterStep {
    enum class Kind {
        Pick,      // click the item lying in the scene (not one of that name in the bar): it flies to the bar
        Click,     // click the object
        Drop,      // take the item from the bar and drop it on `onto`
        Walk,      // click the exit and let the walk finish
        Minigame,  // the minigame `target` comes on top; `moves` finish it, or else its end button
        Cutscene,  // wait until no cutscene is on top
        Screen,    // wait until the game screen `target` is on top and set up
        Wait,      // let `seconds` pass
        Dismiss    // click the words of the text that shows, if one does, as a player closes it: the
                   // click must do nothing else (Pick, Click, Walk and Drop close what texts show so first)
    };
    Kind kind;
    std::string target;
    std::string onto = {};
    std::function<void(GameHarness&)> moves = {};
    float seconds = 1;  // the time let pass after the step, in long frames (Wait: the time itself)
};

ChapterStep Pick(const std::string& item, float seconds = 1.5f);
ChapterStep Click(const std::string& object, float seconds = 1);
ChapterStep Drop(const std::string& item, const std::string& onto, float seconds = 1);
ChapterStep Walk(const std::string& exit, float seconds = 1);
ChapterStep FinishMinigame(const std::string& screen, std::function<void(GameHarness&)> moves = {},
                           float seconds = 1);
ChapterStep WaitOutCutscene(float seconds = 1);
ChapterStep WaitForScreen(const std::string& screen, float seconds = 0.5f);
ChapterStep Wait(float seconds);
ChapterStep Dismiss(float seconds = 0.5f);

// What a played chapter ends in.
struct ChapterDigest {
    std::vector<std::string> screens;  // "push X" and "remove X" since the walkthrough's start
    std::string top;                   // the top game screen's class name
    std::vector<std::string> inventory;  // the top take-and-use screen's bar, stack by stack
    std::vector<std::string> notes;      // the notebook's note names
    std::string location;                // the profile's location
    std::vector<std::string> completed;  // the profile's completed games
    std::map<std::string, std::wstring> values;  // the profile's named values
    int points = 0;
    std::string saved;  // the chapter's saved fields, as the chapter's reader tells them
    // The profile's trophies as "<id> <finished> <failed> <counter>", where a
    // digest is taken with them (DigestBeyondSpeed); empty otherwise.
    std::vector<std::string> trophies;

    // Everything but the screens: what a continued game must end in too.
    bool SameEndState(const ChapterDigest& other) const;
    std::string Text() const;
};

class ChapterDriver;

// One stretch of a chapter's walkthrough, played inside a driver's run. A
// close and a Continue may come between any two stages, so a stage starts
// from the chapter's screen on top and set up, and relies on nothing that
// only the program's memory held. False when it could not be played (the
// test has failed too).
struct WalkStage {
    std::string name;
    std::function<bool(ChapterDriver&, GameHarness&)> play;
};

class ChapterDriver {
public:
    // Listens for missed look-ups from now until the driver goes. The
    // harness stops drawing into the window (its frames are still built):
    // a test that reads the frame draws the frames it reads (SetDrawingOnRead).
    explicit ChapterDriver(GameHarness& game);
    ~ChapterDriver();
    ChapterDriver(const ChapterDriver&) = delete;
    ChapterDriver& operator=(const ChapterDriver&) = delete;

    // One launch of the program on the harness's per-user folder (kept from
    // launch to launch); the script starts at the main menu. The exit code;
    // a run that hits the harness's frame limit fails the test. `arguments`
    // is the program's command line.
    int Run(GameHarness::Script script, const std::string& arguments = "");

    // From the main menu. Each waits until the game screen of that class is
    // on top and set up, and answers false (with a failed test) when it does
    // not come; an empty name takes any game screen but the menu. A location
    // continued in one of its own cutscenes counts once it lies set up right
    // under that cutscene.
    // A new game: the profile's location is cleared and Play starts anew.
    bool NewGame(const std::string& screen);
    // The profile seeded at the location (a class name), then Play continues it.
    bool ContinueAt(const std::string& location, const std::string& screen = "");
    // Play continues whatever the profile holds (after a restart, or where
    // the command line's "-at=<class>" seeded it).
    bool Continue(const std::string& screen);
    // The window's close button, answered Yes: the game saves and the run ends.
    void Close();

    // Plays the steps in order; at the first that cannot be played the test
    // fails naming the step, and false is returned.
    bool Walkthrough(const std::vector<ChapterStep>& steps);
    // Plays stages [from, to) of a chapter's walkthrough in order; at the
    // first that fails the test fails naming it, and false is returned.
    bool PlayStages(const std::vector<WalkStage>& stages, std::size_t from, std::size_t to);
    // Waits (long frames) until the named game screen is on top and set up.
    bool WaitForTopScreen(const std::string& screen, float maxSeconds = 60);
    // Waits (long frames) until a cutscene is on top.
    bool WaitForCutscene(float maxSeconds = 10);

    // Called before each step a walkthrough plays and after it (once the
    // step's time has passed), with `after` false and true; none by default.
    using StepObserver = std::function<void(const ChapterStep& step, bool after)>;
    void SetStepObserver(StepObserver observer) { mStepObserver = std::move(observer); }

    // How the chapter's saved fields are read for the digest (from the top game screen).
    void SetSavedFieldsReader(std::function<std::string(Tesmi::GamesBase&)> reader) {
        mSavedFields = std::move(reader);
    }
    ChapterDigest Digest() const;

    // The id of every text the game noted as shown to the player (hover and
    // click texts, messages, scene texts, list lines, trophy names), in the
    // order noted, over every run of the driver.
    std::vector<std::string> ShownTextIds() const;

    // "<kind> <name>" for each look-up that found nothing and no check has
    // read yet, once each, in the order first met, over every run of the
    // driver. ReadMissedLookups gives the same and marks them read; the
    // driver's end fails the test with any left unread.
    std::vector<std::string> MissedLookups() const;
    std::vector<std::string> ReadMissedLookups() const;
    // The missed look-ups not in `optional` (entries as MissedLookups writes them).
    std::vector<std::string> MissedLookupsBut(const std::set<std::string>& optional) const;

private:
    bool Play(const ChapterStep& step);
    bool WaitForMenu();
    bool StartFromMenu(const std::string& screen);

    struct Misses;

    GameHarness& mGame;
    std::shared_ptr<Misses> mMisses;
    std::size_t mLogStart = 0;
    std::function<std::string(Tesmi::GamesBase&)> mSavedFields;
    StepObserver mStepObserver;
};

bool StartsWith(const std::string& text, const std::string& start);
bool EndsWith(const std::string& text, const std::string& end);
// Fails the test with every look-up the driver heard miss since the last
// check read its log: a walkthrough allows none (a loader's probes and the reads of
// optional settings are not noted as misses).
void ExpectNoMissedLookups(const ChapterDriver& driver);
// Why a text shown to a player is not in a player's words ("not in the text
// tables", "the object's name", "a number glued to a name"), or empty. Every
// text shown while a driver lives is checked so, and the driver's end fails
// the test with every one that is not.
std::string PlayerWordsFault(const Tesmi::ShownTextLog::Shown& shown);

}  // namespace TestSupport
