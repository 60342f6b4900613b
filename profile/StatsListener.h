#pragma once
// The events the game screens report while the player plays, and the record of
// one game screen's statistics that goes with every event.
namespace Tesmi {

class GamesBase;

struct sLevelInfo {
    sLevelInfo() { Reset(); }
    // Every field back to zero.
    void Reset();

    const char* mClassName;  // the screen's class name, e.g. "TLocationA"
    GamesBase* mGame;        // not owned
    int mGameId;             // the screen's instance number
    int mStage;              // current stage, 0 to 4
    int mAttempts;           // restarts plus successful level finishes
    int mObservationsFound;
    int mObservationsTotal;
    int mTracesFound;
    int mTracesTotal;
    float mHoSceneTime;      // seconds of the last ended hidden-object scene
    float mLevelTime;        // seconds played while the in-game menu was closed
    float mStageTimes[5];
    bool mFailed;            // the last level finish was not a success
};

// Receives the statistics events; every handler does nothing by default.
class StatsListener {
public:
    virtual ~StatsListener() = default;

    virtual void OnObservation(sLevelInfo*) {}
    virtual void OnTraceFound(sLevelInfo*) {}
    virtual void OnRestart(sLevelInfo*) {}
    virtual void OnLevelFinished(sLevelInfo*) {}
    virtual void OnLevelBegin(sLevelInfo*) {}
    virtual void OnIncorrectMove(sLevelInfo*) {}
    virtual void OnCorrectMove(sLevelInfo*) {}
    virtual void OnCorrectItemAction(sLevelInfo*) {}
    virtual void OnIncorrectItemAction(sLevelInfo*) {}
    virtual void OnStageStarted(sLevelInfo*) {}
    virtual void OnStageFailed(sLevelInfo*) {}
    virtual void OnStageCompleted(sLevelInfo*) {}
    virtual void OnGameFailed(sLevelInfo*) {}
    virtual void OnGameCompleted(sLevelInfo*) {}
    virtual void OnHoSceneCompleted(sLevelInfo*) {}
    virtual void OnHoSceneFailed(sLevelInfo*) {}
};

}  // namespace Tesmi
