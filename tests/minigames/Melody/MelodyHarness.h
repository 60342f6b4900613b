#pragma once
// The melody game in the real program: opening it from the hall, striking
// stalactites by object name, waiting out playbacks, and the notes, bubbles
// and progress counts the player would notice.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/widgets/Hint.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "profile/StatsListener.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace MelodyTest {

using TestSupport::GameHarness;
using Tesmi::TH1OrderGame;

inline TH1OrderGame* Order(const GameHarness& g) { return dynamic_cast<TH1OrderGame*>(g.TopScreen()); }

inline std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint)
{
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The stalactites whose notes started from entry `from` of the run's sounds on.
inline std::vector<int> NotesHeard(const GameHarness& g, std::size_t from)
{
    static const std::string kNote = "SND_ORDER_SOUND";
    std::vector<int> notes;
    for (std::size_t i = from; i < g.Sounds().size(); ++i)
        if (g.Sounds()[i].id.compare(0, kNote.size(), kNote) == 0)
            notes.push_back(std::stoi(g.Sounds()[i].id.substr(kNote.size())) - 1);
    return notes;
}

inline std::vector<int> Indices(const Tesmi::MelodySequence& melody)
{
    std::vector<int> indices;
    for (const Tesmi::sMelodyNote& note : melody)
        indices.push_back(note.stalactite);
    return indices;
}

// From the main menu: the room, the hall, the melody game's spot, and
// frames until the game's set-up has run; false (and a failed test) when it
// does not come.
inline bool OpenOrder(GameHarness& g)
{
    if (!g.Room()) {
        if (!g.OpenRoom()) {
            ADD_FAILURE() << "the room does not open";
            return false;
        }
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    }
    if (!g.OpenMinigame("MgOrder") || !Order(g)) {
        ADD_FAILURE() << "the hall's spot opens no melody game";
        return false;
    }
    for (int i = 0; i < 120 && !Order(g)->IsReady(); ++i)
        g.Frames(1);
    if (!Order(g)->IsReady()) {
        ADD_FAILURE() << "the melody game does not set up";
        return false;
    }
    return true;
}

// Frames until the playback has ended and input is taken.
inline void WaitForPlayback(GameHarness& g)
{
    for (int i = 0; i < 400 && Order(g) && Order(g)->IsMelodyPlaying(); ++i)
        g.Wait(0.1f);
    ASSERT_TRUE(Order(g) && !Order(g)->IsMelodyPlaying()) << "the playback does not end";
}

inline void Strike(GameHarness& g, int stalactite)
{
    g.ClickObject("Stal" + std::to_string(stalactite + 1));
    g.Frames(2);
}

// The statistics a run reports, one line each.
class StatsLog : public Tesmi::StatsListener {
public:
    void OnStageStarted(Tesmi::sLevelInfo*) override { lines.push_back("stage start"); }
    void OnStageCompleted(Tesmi::sLevelInfo*) override { lines.push_back("stage won"); }
    void OnStageFailed(Tesmi::sLevelInfo*) override { lines.push_back("stage lost"); }
    void OnCorrectMove(Tesmi::sLevelInfo*) override { lines.push_back("correct move"); }
    void OnIncorrectMove(Tesmi::sLevelInfo*) override { lines.push_back("wrong move"); }
    void OnGameCompleted(Tesmi::sLevelInfo*) override { lines.push_back("game won"); }
    void OnGameFailed(Tesmi::sLevelInfo*) override { lines.push_back("game lost"); }

    std::vector<std::string> lines;
};

// Records the progress counts and hands them on to the hall's own callback.
inline void RecordProgress(TH1OrderGame& game, std::vector<int>& counts)
{
    TH1OrderGame::ProgressCallback hall = game.GetProgressCallback();
    game.SetProgressCallback([&counts, hall](int left) {
        counts.push_back(left);
        if (hall)
            hall(left);
    });
}

// How often the line is in the screen log.
inline int Count(const GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

}  // namespace MelodyTest
