#pragma once
// The letter riddle in the real program: opening it from the hall or pushing
// an own object, turning teeth by their button ids as a player who knows the
// answers would, and the statistics and callbacks a run reports.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "minigames/LetterRiddle/TRiddleGame.h"
#include "profile/PlayerProfile.h"
#include "profile/StatsListener.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace RiddleTest {

using TestSupport::GameHarness;
using Tesmi::TRiddleGame;

inline TRiddleGame* Riddle(const GameHarness& g) { return dynamic_cast<TRiddleGame*>(g.TopScreen()); }

// Frames until the riddle on top has set up and faded in (its fader holds
// the clicks while it shows); false (and a failed test) when it does not.
inline bool WaitForSetUp(GameHarness& g)
{
    const auto ready = [&g] {
        TRiddleGame* riddle = Riddle(g);
        if (!riddle || !riddle->IsReady() || !riddle->IsInitialised())
            return false;
        const auto& fader = riddle->GetScreenFader();
        return !fader || !fader->mVisible;
    };
    for (int i = 0; i < 200 && !ready(); ++i)
        g.Frames(1);
    if (!ready()) {
        ADD_FAILURE() << "the riddle does not set up and fade in";
        return false;
    }
    return true;
}

// From the main menu: the room, the hall and the spot's riddle, set up.
inline bool OpenRiddle(GameHarness& g, const std::string& spot)
{
    if (!g.Room()) {
        if (!g.OpenRoom()) {
            ADD_FAILURE() << "the room does not open";
            return false;
        }
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    }
    if (!g.OpenMinigame(spot) || !Riddle(g)) {
        ADD_FAILURE() << "the hall's spot " << spot << " opens no riddle";
        return false;
    }
    return WaitForSetUp(g);
}

// The demo content in `folder` with the files of `replaced` (paths relative
// to the data folder, with "/") written in place of the demo's: the folders
// on their way are real, everything else links to the demo's files.
inline void WriteContentWith(const std::string& folder, const std::map<std::string, std::string>& replaced)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::canonical(TestSupport::DemoDataFolder());
    std::map<fs::path, bool> onTheWay;
    for (const auto& file : replaced)
        for (fs::path part = fs::path(file.first).parent_path(); !part.empty(); part = part.parent_path())
            onTheWay[part] = true;
    const std::function<void(const fs::path&)> mirror = [&](const fs::path& relative) {
        fs::create_directories(fs::path(folder) / relative);
        for (const auto& entry : fs::directory_iterator(data / relative)) {
            const fs::path inner = relative / entry.path().filename();
            if (onTheWay.count(inner))
                mirror(inner);
            else if (!replaced.count(inner.generic_string()))
                fs::create_symlink(entry.path(), fs::path(folder) / inner);
        }
    };
    mirror(fs::path());
    for (const auto& file : replaced)
        TestSupport::WriteFile(folder + "/" + file.first, file.second);
}

// A profile that has seen the tutorial.
inline void SkipTutorial(GameHarness& g) { g.Profile()->AppendCompletedGame(TRiddleGame::kTutorialName); }

inline int ToothId(const TRiddleGame& game, int position)
{
    return TRiddleGame::kFirstLetterId + Tesmi::RiddleFirstTooth(game.GetAnswerLength()) + position;
}

// Clicks the tooth of the position until it shows the answer's letter, or
// shows one that is not the answer's when `wrong`.
inline void TurnTo(GameHarness& g, const TRiddleGame& game, int position, bool wrong = false)
{
    const Tesmi::RiddleLetters& letters = game.GetLetters();
    int clicks = Tesmi::RiddleClicksToSolve(letters, game.GetAnswer(), position);
    ASSERT_GE(clicks, 0) << "position " << position << " cannot show its letter";
    if (wrong) {
        // The first candidate that is not the answer's letter: a column may hold that letter twice.
        const wchar_t right = game.GetAnswer()[static_cast<std::size_t>(position)];
        clicks = -1;
        for (int r = 0; r < Tesmi::kRiddleCandidates && clicks < 0; ++r)
            if (letters[static_cast<std::size_t>(r)][static_cast<std::size_t>(position)] != right) clicks = r;
        ASSERT_GE(clicks, 0) << "position " << position << " shows no wrong letter";
    }
    for (int i = 0; i < clicks; ++i) {
        g.ClickButton(ToothId(game, position));
        g.Frames(1);
    }
}

// Every turnable tooth turned to the answer's letter, the last one last.
inline void SolveQuestion(GameHarness& g, const TRiddleGame& game)
{
    for (int p = game.GetAnswerLength() - 1; p >= 1; --p)
        TurnTo(g, game, p);
}

// Records the win callback's calls and hands them on to the hall's own.
inline void RecordWins(TRiddleGame& game, std::vector<bool>& wins)
{
    TRiddleGame::WinCallback hall = game.GetWinCallback();
    game.SetWinCallback([&wins, hall](bool won) {
        wins.push_back(won);
        if (hall)
            hall(won);
    });
}

// The statistics a run reports, one line each with the class name.
class StatsLog : public Tesmi::StatsListener {
public:
    void OnLevelBegin(Tesmi::sLevelInfo* info) override { Add("level", info); }
    void OnStageStarted(Tesmi::sLevelInfo* info) override { Add("stage start", info); }
    void OnStageCompleted(Tesmi::sLevelInfo* info) override { Add("stage won", info); }
    void OnStageFailed(Tesmi::sLevelInfo* info) override { Add("stage lost", info); }
    void OnGameCompleted(Tesmi::sLevelInfo* info) override { Add("game won", info); }
    void OnGameFailed(Tesmi::sLevelInfo* info) override { Add("game lost", info); }

    long Count(const std::string& line) const
    {
        long n = 0;
        for (const std::string& l : lines)
            n += l == line;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<std::string> classNames;

private:
    void Add(const char* line, const Tesmi::sLevelInfo* info)
    {
        lines.push_back(line);
        classNames.push_back(std::string(line) + " " + (info && info->mClassName ? info->mClassName : "?"));
    }
};

}  // namespace RiddleTest
