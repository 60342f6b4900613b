/*
 * Lets a test compare the order of calls across several objects, because the HUD, the statistics
 * listener and the screen all append short text lines to one shared log. The fixture owns that log
 * and hands it on: through the spawner to each HUD, through the profile's collector to the
 * listener, and straight to the screen. The application double keeps a separate log of its own. A
 * test installs the HUD and selects a profile as needed, drives the screen, then reads the log or
 * the values the doubles kept.
 */
#pragma once
// Doubles for game-screen tests: an application that records screen-stack
// requests, a HUD that records every call and answers as told, a statistics
// listener that records events, a screen that records its lifecycle, and a
// fixture that puts the class-wide state of game screens back afterwards.
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuSpawner.h"

namespace GameTest {

using Log = std::vector<std::string>;

inline std::string Narrow(const std::wstring& text)
{
    // Each wide character is cut to one char, with no encoding step, so only ASCII text comes
    // through unchanged.
    return std::string(text.begin(), text.end());
}

// The log here is a plain member, so these lines do not mix with those of the shared log.
class RecordingApp : public Tesmi::TesmiAppBase {
public:
    void PopToFirstScreenLater() override { log.push_back("pop to first"); }
    void RemoveScreenLater(std::shared_ptr<Tesmi::Widget> screen) override
    {
        // The shared pointer keeps the screen alive for the test to look at after the request; a
        // second request replaces it, while the log still shows both.
        log.push_back("remove");
        removed = screen;
    }

    // The notebook is borrowed: it stays null until a test sets it, and the test must keep it
    // alive as long as the application may be asked for it.
    Tesmi::NotebookInfo* GetNotebookInfo() override { return notebook; }

    Log log;
    std::shared_ptr<Tesmi::Widget> removed;
    Tesmi::NotebookInfo* notebook = nullptr;
};

class RecordingHud : public Tesmi::TMenuIntereface {
public:
    // The owner goes to the base class, and the log is shared with whoever made this HUD, so it
    // may outlive the fixture's own hold on it.
    RecordingHud(Tesmi::GamesBase* owner, std::shared_ptr<Log> log)
        : TMenuIntereface(owner, nullptr, nullptr), mLog(std::move(log))
    {
    }

    Tesmi::TClipContent* Clone() const override { return nullptr; }
    void Draw(Tesmi::Graphics*, const Tesmi::TesmiTransform2D*) override {}
    void SetSkipModeAllowed(bool) override {}
    void SetMode(int mode) override { Note("mode " + std::to_string(mode)); }
    void ChangeMode(int, Callback) override {}
    int GetMode() override { return 0; }
    void StartCountdown(float, Callback) override {}
    bool RefillCountdown() override { return false; }
    void Lock() override {}
    int Unlock() override { return 0; }
    void SetProgress(float) override {}
    void BringButtonsToFront() override {}
    // Points are summed and not logged: from 0, adding 3 returns 3, and adding 2 more returns 5.
    int AddShownPoints(int points) override
    {
        shownPoints += points;
        return shownPoints;
    }
    void SetShownPoints(int points) override { shownPoints = points; }
    void ShowHoleParticles(float, float, bool) override {}
    void OnNotebookUpdated() override { Note("notebook updated"); }
    void ShowObservationEffect(float x, float y) override
    {
        // The casts drop the fraction, so 400.7 and 500.2 are noted as "400,500".
        Note("observation effect " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void ShowTrophyPopup(const std::wstring& name) override { Note("trophy " + Narrow(name)); }
    boost::shared_ptr<Tesmi::Scene> GetScene() override { return {}; }
    float GetRemainingTime() override { return 0; }
    bool IsMenuOpen() override { return menuOpen; }
    bool IsLocked() override { return false; }
    bool IsTrophyPopupShown() override { return popupShown; }
    // The text is cut to four characters to keep the float's six decimals out of the log: 2.5
    // becomes "2.50" and 12.5 becomes "12.5".
    void StartTimeout(float seconds) override { Note("timeout " + std::to_string(seconds).substr(0, 4)); }
    void SetButtonsHidden(bool) override {}
    bool AreButtonsHidden() override { return buttonsHidden; }
    void Setup() override { Note("setup"); }
    void DrawTop(Tesmi::Graphics*) override { Note("hud draw top"); }
    void Update(float) override { Note("hud update"); }
    void OnKeyDown(int key) override { Note("hud key " + std::to_string(key)); }
    void SetEndButtonOnZeroProgress(bool) override {}
    void ShowSkipText(bool) override {}
    void OnScreenDetached() override { Note("hud detached"); }
    // The question stays open until the test answers it: calling confirm says yes, and leaving it
    // alone stands for no answer. A later question replaces the stored callback.
    void AskLeave(Callback onYes) override
    {
        Note("ask leave");
        confirm = onYes;
    }
    bool IsQuestionScreenVisible() override { return questionShown; }
    void PlayHintEffect() override { Note("hud hint effect"); }
    void DrawYesNo(Tesmi::Graphics*) override {}

    // The test sets these flags to choose what the queries above answer; nothing in this class
    // changes them.
    bool menuOpen = false;
    bool popupShown = false;
    bool buttonsHidden = false;
    bool questionShown = false;
    int shownPoints = 0;
    Callback confirm;

private:
    void Note(const std::string& line) { mLog->push_back(line); }

    std::shared_ptr<Log> mLog;
};

class RecordingSpawner : public Tesmi::TMenuSpawner {
public:
    explicit RecordingSpawner(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    // Each call makes a new HUD, but all of them write to the same log. The HUD is held by a boost
    // pointer because the interface asks for one, while the log inside it stays a std pointer.
    boost::shared_ptr<Tesmi::TMenuIntereface> Spawn(Tesmi::GamesBase* owner) override
    {
        return boost::make_shared<RecordingHud>(owner, mLog);
    }

private:
    std::shared_ptr<Log> mLog;
};

// Turns each statistics event into one fixed line. Only the begin event reads the level info, so
// it alone needs a non-null pointer.
class StatsLog : public Tesmi::StatsListener {
public:
    explicit StatsLog(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    void OnRestart(Tesmi::sLevelInfo*) override { Note("stats restart"); }
    void OnLevelBegin(Tesmi::sLevelInfo* info) override { Note("stats begin " + std::to_string(info->mGameId)); }
    void OnLevelFinished(Tesmi::sLevelInfo*) override { Note("stats finished"); }
    void OnCorrectMove(Tesmi::sLevelInfo*) override { Note("stats correct move"); }
    void OnIncorrectMove(Tesmi::sLevelInfo*) override { Note("stats wrong move"); }
    void OnStageStarted(Tesmi::sLevelInfo*) override { Note("stats stage start"); }
    void OnStageCompleted(Tesmi::sLevelInfo*) override { Note("stats stage won"); }
    void OnStageFailed(Tesmi::sLevelInfo*) override { Note("stats stage lost"); }
    void OnGameCompleted(Tesmi::sLevelInfo*) override { Note("stats game won"); }
    void OnGameFailed(Tesmi::sLevelInfo*) override { Note("stats game lost"); }
    void OnHoSceneCompleted(Tesmi::sLevelInfo*) override { Note("stats scene won"); }
    void OnHoSceneFailed(Tesmi::sLevelInfo*) override { Note("stats scene lost"); }

private:
    void Note(const std::string& line) { mLog->push_back(line); }
    std::shared_ptr<Log> mLog;
};

// A screen that records its lifecycle into the shared log.
class LogScreen : public Tesmi::GamesBase {
public:
    LogScreen(Tesmi::TesmiAppBase* app, std::shared_ptr<Log> log) : GamesBase(app), mLog(std::move(log)) {}

    const char* GetClassName() const override { return "LogScreen"; }
    void StartScreen() override
    {
        // The suffix shows whether the restart flag was set at the moment of the call, which lets
        // a test tell a first start from a restart.
        Note(std::string("start") + (mInRestart ? " restart" : ""));
        mReset();
    }
    void Leave() override
    {
        // The base class runs first, so anything it logs comes before the "leave" line, and the
        // flag is read as it stands after that call.
        GamesBase::Leave();
        Note(std::string("leave") + (mInLeave ? " in leave" : ""));
    }
    // Saving and escape are only noted; the base class's own handling is not run.
    void SaveProgress() override { Note("save"); }
    void OnEscape() override { Note("escape"); }

    // The cast is unchecked, so it holds only for a HUD made by RecordingSpawner: call InstallHud
    // before the screen gets its HUD. With no HUD the result is null.
    RecordingHud* Hud() const { return static_cast<RecordingHud*>(mHud.get()); }
    // From here on the accessors open inherited state to the tests. The scene is passed as a raw
    // pointer, so the caller keeps it alive, and Timers returns the live list, which a test may
    // change.
    void SetReady(bool ready) { mReady = ready; }
    void SetScene(Tesmi::Scene* scene) { mScene = scene; }
    bool IsLeavingToMenu() const { return mLeaveToMenu; }
    std::vector<sSimpleTimer>& Timers() { return mTimers; }
    const std::shared_ptr<Tesmi::Hint>& DescriptionHint() const { return mDescriptionHint; }
    const std::shared_ptr<Tesmi::Hint>& MessageHint() const { return mMessageHint; }
    const DescriptionRect& GetDescriptionRect() const { return mDescriptionRect; }
    void SetMessagePlace(int x, int y) { mMessageX = x, mMessageY = y; }
    size_t HiddenListCount() const { return mHiddenObjectLists.size(); }
    bool HasPointerHints() const { return mPointerHint && mTutorialPointer; }
    int ObservablePoints() const { return mObservablePoints; }
    int TracePoints() const { return mChildTracePoints; }
    void SetHintActive(bool on) { mHintActive = on; }

private:
    void Note(const std::string& line) { mLog->push_back(line); }
    std::shared_ptr<Log> mLog;
};

// Puts the class-wide state of game screens back after each test.
class GameScreenTest : public ::testing::Test {
protected:
    // This body runs before the fixture's members are destroyed, so the log still exists while the
    // class-wide state is released.
    ~GameScreenTest() override { Tesmi::GamesBase::ReleaseStatics(); }

    // Affects only HUDs spawned after this call, and the spawner stays class-wide until it is
    // replaced or released.
    void InstallHud() { Tesmi::GamesBase::SetMenuSpawner(std::make_shared<RecordingSpawner>(log)); }
    // A current profile whose statistics go into the log.
    std::shared_ptr<Tesmi::PlayerProfile> SelectProfile()
    {
        // The listener is added before the profile becomes current, so no event reported through
        // the current profile is missed.
        auto profile = std::make_shared<Tesmi::PlayerProfile>();
        profile->GetStatsCollector()->AddListener(std::make_shared<StatsLog>(log));
        Tesmi::GamesBase::SetCurrentProfile(profile);
        return profile;
    }
    std::unique_ptr<LogScreen> MakeScreen(Tesmi::TesmiAppBase* app = nullptr)
    {
        // A null application is the default, for tests that need no screen stack or notebook.
        return std::make_unique<LogScreen>(app, log);
    }
    // The trophy delays of the queue, front first.
    static std::vector<float> Delays()
    {
        std::vector<float> delays;
        for (const auto& entry : Tesmi::GamesBase::GetTrophyQueue())
            delays.push_back(entry->mDelay);
        return delays;
    }

    // Shared ownership lets spawners, HUDs, listeners and screens hold the log without depending
    // on the order in which they are destroyed.
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

}  // namespace GameTest
