/*
 * Drives a statistics collector the way screens do and checks what it counts and whom it tells.
 * BeginLevel makes a screen's record current, reports change a record and raise an event that
 * carries it, and EndLevel gives the place back to the screen underneath, if there is one. A main
 * listener and two added ones write to one shared log, so a test sees the order of the calls as
 * well as the record passed. Screens are told apart by an address together with an instance
 * number, and a record outlasts the end of its level.
 */
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

// The record is kept to compare its address with the collector's; a logged call does not own it.
struct Call {
    std::string listener;
    std::string event;
    sLevelInfo* record;
};

// Logs every event it receives, under its own name, into a shared log.
class RecordingListener : public StatsListener {
public:
    RecordingListener(std::string name, std::vector<Call>* log) : mName(std::move(name)), mLog(log) {}

    void OnObservation(sLevelInfo* r) override { Log("Observation", r); }
    void OnTraceFound(sLevelInfo* r) override { Log("TraceFound", r); }
    void OnRestart(sLevelInfo* r) override { Log("Restart", r); }
    void OnLevelFinished(sLevelInfo* r) override { Log("LevelFinished", r); }
    void OnLevelBegin(sLevelInfo* r) override { Log("LevelBegin", r); }
    void OnIncorrectMove(sLevelInfo* r) override { Log("IncorrectMove", r); }
    void OnCorrectMove(sLevelInfo* r) override { Log("CorrectMove", r); }
    void OnCorrectItemAction(sLevelInfo* r) override { Log("CorrectItemAction", r); }
    void OnIncorrectItemAction(sLevelInfo* r) override { Log("IncorrectItemAction", r); }
    void OnStageStarted(sLevelInfo* r) override { Log("StageStarted", r); }
    void OnStageFailed(sLevelInfo* r) override { Log("StageFailed", r); }
    void OnStageCompleted(sLevelInfo* r) override { Log("StageCompleted", r); }
    void OnGameFailed(sLevelInfo* r) override { Log("GameFailed", r); }
    void OnGameCompleted(sLevelInfo* r) override { Log("GameCompleted", r); }
    void OnHoSceneCompleted(sLevelInfo* r) override { Log("HoSceneCompleted", r); }
    void OnHoSceneFailed(sLevelInfo* r) override { Log("HoSceneFailed", r); }

private:
    // The event strings are the handler names without On, the spelling the tests compare with.
    void Log(const char* event, sLevelInfo* r) { mLog->push_back({mName, event, r}); }

    std::string mName;
    std::vector<Call>* mLog;
};

class GameStatsCollectorTest : public ::testing::Test {
protected:
    // The main listener is handed over as a plain pointer and stays owned by the fixture, while
    // the others are shared.
    GameStatsCollectorTest() {
        mCollector.SetMainListener(&mMain);
        mCollector.AddListener(std::make_shared<RecordingListener>("first", &mLog));
        mCollector.AddListener(std::make_shared<RecordingListener>("second", &mLog));
    }

    // Screens are only compared by address here, never used.
    GamesBase* Screen(int i) { return reinterpret_cast<GamesBase*>(&mScreens[i]); }

    // One comparison of this list checks the listeners, the events, their order and their number.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const Call& c : mLog) out.push_back(c.listener + ":" + c.event);
        return out;
    }

    // Declared first, so it is destroyed last: the listeners point to it. The collector likewise
    // goes before mMain, to which it holds a pointer.
    std::vector<Call> mLog;
    RecordingListener mMain{"main", &mLog};
    GameStatsCollector mCollector;
    long mScreens[3] = {};
};

}  // namespace

TEST_F(GameStatsCollectorTest, EachReportRaisesItsEventOnTheCurrentRecordMainListenerFirst) {
    struct Case {
        const char* event;
        std::function<void(GameStatsCollector&)> report;
        // Reads the counter that is compared with fieldAfter; cases with no counter to check use
        // none, which gives 0. Scene times are scaled by ten to fit an int: 12.5 becomes 125.
        std::function<int(const sLevelInfo&)> field;
        int fieldAfter;
    };
    auto none = [](const sLevelInfo&) { return 0; };
    const Case cases[] = {
        {"Observation", [](auto& c) { c.ReportObservation(); }, [](auto& r) { return r.mObservationsFound; }, 1},
        {"TraceFound", [](auto& c) { c.ReportTrace(); }, [](auto& r) { return r.mTracesFound; }, 1},
        {"Restart", [](auto& c) { c.ReportRestart(); }, [](auto& r) { return r.mAttempts; }, 1},
        {"CorrectMove", [](auto& c) { c.ReportMove(true); }, none, 0},
        {"IncorrectMove", [](auto& c) { c.ReportMove(false); }, none, 0},
        {"CorrectItemAction", [](auto& c) { c.ReportItemAction(true); }, none, 0},
        {"IncorrectItemAction", [](auto& c) { c.ReportItemAction(false); }, none, 0},
        {"StageStarted", [](auto& c) { c.ReportStageStart(); }, none, 0},
        {"StageCompleted", [](auto& c) { c.ReportStageEnd(true); }, [](auto& r) { return r.mStage; }, 1},
        {"StageFailed", [](auto& c) { c.ReportStageEnd(false); }, [](auto& r) { return r.mStage; }, 0},
        {"GameCompleted", [](auto& c) { c.ReportGameEnd(true); }, none, 0},
        {"GameFailed", [](auto& c) { c.ReportGameEnd(false); }, none, 0},
        {"HoSceneCompleted", [](auto& c) { c.ReportHoSceneEnd(true, 12.5f); },
         [](auto& r) { return static_cast<int>(r.mHoSceneTime * 10); }, 125},
        {"HoSceneFailed", [](auto& c) { c.ReportHoSceneEnd(false, 3.0f); },
         [](auto& r) { return static_cast<int>(r.mHoSceneTime * 10); }, 30},
    };
    // A new number for each case gives each a new record with its counters at 0. With one number
    // for all, the record would be kept, and StageFailed would find the mStage of 1 that
    // StageCompleted left.
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        mCollector.BeginLevel(Screen(0), "TLocationA", id);
        sLevelInfo* record = mCollector.GetCurrent().get();
        mLog.clear();
        c.report(mCollector);
        const std::string e = c.event;
        EXPECT_EQ((std::vector<std::string>{"main:" + e, "first:" + e, "second:" + e}), Events());
        for (const Call& call : mLog) EXPECT_EQ(record, call.record);
        EXPECT_EQ(c.fieldAfter, c.field(*record));
        mCollector.EndLevel(Screen(0), id++);
    }
}

TEST_F(GameStatsCollectorTest, WithoutACurrentRecordNothingChangesAndNothingIsRaised) {
    // No level has begun, so there is no record to change or to pass on, and each call has to
    // return without raising an event.
    mCollector.ReportObservation();
    mCollector.ReportTrace();
    mCollector.ReportRestart();
    mCollector.ReportMove(true);
    mCollector.ReportItemAction(false);
    mCollector.ReportStageStart();
    mCollector.ReportStageEnd(true);
    mCollector.ReportGameEnd(true);
    mCollector.ReportHoSceneEnd(true, 4.0f);
    mCollector.ReportLevelFinished(7, true);
    mCollector.ReportTimeOut();
    mCollector.AddTime(1.0f);
    mCollector.SetObservationsTotal(3);
    mCollector.EndLevel(Screen(0), 7);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(nullptr, mCollector.GetCurrent());

    // After the only screen ended there is again no current record.
    mCollector.BeginLevel(Screen(0), "TLocationA", 1);
    mCollector.EndLevel(Screen(0), 1);
    mLog.clear();
    mCollector.ReportHoSceneEnd(true, 4.0f);
    mCollector.ReportObservation();
    EXPECT_TRUE(mLog.empty());
    // The ended record can still be found by its number, and its 0 shows that the late report did
    // not reach it.
    EXPECT_EQ(0.0f, mCollector.FindLevelInfo(1)->mHoSceneTime);
}

TEST_F(GameStatsCollectorTest, BeginningTwiceRaisesOnceAndARecordSurvivesDetach) {
    mCollector.BeginLevel(Screen(0), "TLocationA", 1);
    // The level is already running under this number, so there are three events, not six.
    mCollector.BeginLevel(Screen(0), "TLocationA", 1);
    EXPECT_EQ((std::vector<std::string>{"main:LevelBegin", "first:LevelBegin", "second:LevelBegin"}), Events());
    // Holding the record keeps it alive, so the comparisons below can't be misled by a new record
    // at a freed address.
    auto record = mCollector.GetCurrent();
    EXPECT_STREQ("TLocationA", record->mClassName);
    EXPECT_EQ(Screen(0), record->mGame);
    EXPECT_EQ(1, record->mGameId);
    EXPECT_EQ(0, mCollector.FindLevel(Screen(0)));

    mCollector.ReportTrace();
    mCollector.EndLevel(Screen(0), 1);
    // -1 means that the screen is not running; its record lives on and is picked up by the next
    // BeginLevel with the same number.
    EXPECT_EQ(-1, mCollector.FindLevel(Screen(0)));
    mCollector.BeginLevel(Screen(0), "TLocationA", 1);
    EXPECT_EQ(record, mCollector.GetCurrent()) << "the same screen keeps its counts";
    EXPECT_EQ(1, record->mTracesFound);

    // A new screen at the same address has a new instance number and a new record.
    mCollector.EndLevel(Screen(0), 1);
    mCollector.BeginLevel(Screen(0), "TLocationA", 2);
    EXPECT_NE(record, mCollector.GetCurrent());
    EXPECT_EQ(0, mCollector.GetCurrent()->mTracesFound);
}

TEST_F(GameStatsCollectorTest, MinigameOverALocationIsCurrentUntilItEnds) {
    mCollector.BeginLevel(Screen(0), "TLocationB", 1);
    // The totals go to the current record, so they are set before the minigame covers the
    // location.
    mCollector.SetObservationsTotal(6);
    mCollector.SetTracesTotal(4);
    auto location = mCollector.GetCurrent();
    mCollector.BeginLevel(Screen(1), "SlidersMinigame", 2);
    auto minigame = mCollector.GetCurrent();
    ASSERT_NE(location, minigame);
    // Time counts for the current screen alone: 2 for the minigame, then, once that has ended, 1
    // for the location.
    mCollector.AddTime(2.0f);
    mCollector.ReportMove(true);
    EXPECT_EQ(minigame.get(), mLog.back().record);
    mCollector.EndLevel(Screen(1), 2);
    EXPECT_EQ(location, mCollector.GetCurrent());
    mCollector.AddTime(1.0f);
    EXPECT_EQ(2.0f, minigame->mLevelTime);
    EXPECT_EQ(1.0f, location->mLevelTime);
    EXPECT_EQ(6, location->mObservationsTotal);
    EXPECT_EQ(4, location->mTracesTotal);
    EXPECT_EQ(0, minigame->mObservationsTotal);
}

TEST_F(GameStatsCollectorTest, StageIndexStopsAtTheLastStageWhichTakesLaterTime) {
    mCollector.BeginLevel(Screen(0), "TRotateGame", 1);
    auto record = mCollector.GetCurrent();
    for (int stage = 0; stage < 6; ++stage) {
        // Slots 0 to 3 take 1, 2, 3 and 4; the index then stays at 4, so 5, 6 and the later 10 all
        // land there, 21 in sum. The level time takes everything: 10 + 21 = 31.
        mCollector.AddTime(static_cast<float>(stage + 1));
        mCollector.ReportStageEnd(true);
    }
    EXPECT_EQ(4, record->mStage);
    mCollector.AddTime(10.0f);
    const float expected[5] = {1, 2, 3, 4, 5 + 6 + 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], record->mStageTimes[i]) << i;
    EXPECT_EQ(31.0f, record->mLevelTime);
}

TEST_F(GameStatsCollectorTest, LevelFinishedGoesToTheFinishedScreensRecord) {
    mCollector.BeginLevel(Screen(0), "TLocationC", 1);
    auto location = mCollector.GetCurrent();
    mCollector.BeginLevel(Screen(1), "TRiddleGame", 2);
    mLog.clear();

    // The record is found by instance number: 1 is the location, though the minigame is current.
    mCollector.ReportLevelFinished(1, false);
    EXPECT_EQ(0, location->mAttempts);
    EXPECT_TRUE(location->mFailed);
    EXPECT_EQ(3u, mLog.size());
    for (const Call& call : mLog) EXPECT_EQ(location.get(), call.record);

    // A level finished with success adds an attempt and clears mFailed; the failure before it left
    // the count at 0.
    mCollector.ReportLevelFinished(1, true);
    EXPECT_EQ(1, location->mAttempts);
    EXPECT_FALSE(location->mFailed);
    EXPECT_EQ("second:LevelFinished", Events().back());

    // A screen that never began has no record: nothing happens.
    mLog.clear();
    mCollector.ReportLevelFinished(9, true);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(GameStatsCollectorTest, ListenersAddedTwiceHearTwiceAndClearingLeavesTheMainListener) {
    auto extra = std::make_shared<RecordingListener>("extra", &mLog);
    mCollector.AddListener(extra);
    // Duplicates are not filtered out: a listener hears an event once for each time it was added.
    mCollector.AddListener(extra);
    mCollector.BeginLevel(Screen(0), "TLocationA", 1);
    EXPECT_EQ((std::vector<std::string>{"main:LevelBegin", "first:LevelBegin", "second:LevelBegin",
                                        "extra:LevelBegin", "extra:LevelBegin"}),
              Events());
    mCollector.ClearListeners();
    mLog.clear();
    // Raises no event even with a current record, so the log holds the restart alone.
    mCollector.ReportTimeOut();
    mCollector.ReportRestart();
    EXPECT_EQ((std::vector<std::string>{"main:Restart"}), Events());
}

TEST(PlayerProfileStatsTest, ProfileOwnsItsCollectorAndSumsActiveTime) {
    PlayerProfile profile;
    auto collector = profile.GetStatsCollector();
    ASSERT_NE(nullptr, collector);
    EXPECT_EQ(collector, profile.GetStatsCollector());
    // The temporary profile lives to the end of the statement, so both collectors exist at once
    // and their addresses can be compared.
    EXPECT_NE(collector, PlayerProfile().GetStatsCollector());
    profile.AddActiveTime(1.5f);
    profile.AddActiveTime(2.0f);
    EXPECT_EQ(3.5f, profile.mfActiveTime);
}
