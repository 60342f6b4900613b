#pragma once
// The statistics of the games played with one profile: one record per game
// screen (by its instance number), the stack of screens begun and not yet
// ended, and the listeners every event goes to: the owning profile first,
// then the trophies in the order they were added.
#include "profile/StatsListener.h"

#include <map>
#include <memory>
#include <vector>

namespace Tesmi {

class GameStatsCollector {
public:
    GameStatsCollector() = default;

    void SetMainListener(StatsListener* listener) { mMainListener = listener; }
    void AddListener(const std::shared_ptr<StatsListener>& listener) { mListeners.push_back(listener); }
    void ClearListeners() { mListeners.clear(); }

    // A screen was attached: its record (kept from an earlier attach, else a
    // new one) becomes current and OnLevelBegin is raised. A screen already
    // on the stack is left alone. The class name must outlive the collector
    // (screens pass their constant class-name text).
    void BeginLevel(GamesBase* game, const char* className, int gameId);
    // A screen was detached: the screen below it on the stack becomes current.
    // The record stays for a later attach of the same screen.
    void EndLevel(GamesBase* game, int gameId);
    // Index of the screen's record on the stack; -1 when none.
    int FindLevel(const GamesBase* game) const;
    // The record of the screen with that instance number; empty when none.
    std::shared_ptr<sLevelInfo> FindLevelInfo(int gameId) const;
    std::shared_ptr<sLevelInfo> GetCurrent() const { return mCurrent; }

    // Everything below works on the current record and does nothing without one.
    void AddTime(float seconds);
    void SetObservationsTotal(int total);
    void SetTracesTotal(int total);
    void ReportObservation();
    void ReportTrace();
    void ReportRestart();
    void ReportMove(bool correct);
    void ReportItemAction(bool correct);
    void ReportStageStart();
    void ReportStageEnd(bool success);
    void ReportGameEnd(bool success);
    void ReportHoSceneEnd(bool success, float seconds);
    void ReportTimeOut() {}

    // Works on the record of the screen with that instance number, which need
    // not be the current one.
    void ReportLevelFinished(int gameId, bool success);

private:
    using Handler = void (StatsListener::*)(sLevelInfo*);

    // Calls the handler of the main listener, then of each listener in order,
    // with the given record or, when none is given, with the current record
    // read anew for every listener.
    void Raise(Handler handler, const std::shared_ptr<sLevelInfo>& record = nullptr);

    std::map<int, std::shared_ptr<sLevelInfo>> mLevels;
    std::shared_ptr<sLevelInfo> mCurrent;
    std::vector<std::shared_ptr<sLevelInfo>> mStack;
    std::vector<std::shared_ptr<StatsListener>> mListeners;
    StatsListener* mMainListener = nullptr;
};

}  // namespace Tesmi
