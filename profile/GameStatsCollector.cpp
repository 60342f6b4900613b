/*
 * Keeps one record of play figures per game screen and turns reports from the games into listener
 * events. A report first updates the record and then raises its event, so listeners see the new
 * figures; the stage index is the exception and moves afterwards. The map, the stack and mCurrent
 * share the same record objects, which is why figures survive EndLevel and continue at the next
 * attach. Outside BeginLevel and EndLevel, mCurrent is the top of the stack, or null when the
 * stack is empty.
 */
#include "profile/GameStatsCollector.h"

#include <algorithm>

namespace Tesmi {

namespace {

// Highest value mStage may take; AddTime uses mStage as an index into mStageTimes without a check
// of its own.
constexpr int kLastStage = 4;

}  // namespace

// Clears the identity of the record too, so FindLevel no longer matches it to its screen.
void sLevelInfo::Reset() {
    mClassName = nullptr;
    mGame = nullptr;
    mGameId = 0;
    mStage = 0;
    mAttempts = 0;
    mObservationsFound = 0;
    mObservationsTotal = 0;
    mTracesFound = 0;
    mTracesTotal = 0;
    mHoSceneTime = 0.0f;
    mLevelTime = 0.0f;
    std::fill(std::begin(mStageTimes), std::end(mStageTimes), 0.0f);
    mFailed = false;
}

void GameStatsCollector::BeginLevel(GamesBase* game, const char* className, int gameId) {
    // A repeated attach adds no second entry and raises no second event, so the single erase in
    // EndLevel is enough.
    if (FindLevel(game) >= 0) return;
    mCurrent = FindLevelInfo(gameId);
    if (!mCurrent) {
        mCurrent = std::make_shared<sLevelInfo>();
        mCurrent->mClassName = className;
        mCurrent->mGame = game;
        mCurrent->mGameId = gameId;
        mLevels[gameId] = mCurrent;
    }
    mStack.push_back(mCurrent);
    Raise(&StatsListener::OnLevelBegin);
}

void GameStatsCollector::EndLevel(GamesBase* game, int gameId) {
    if (!FindLevelInfo(gameId)) return;
    int index = FindLevel(game);
    // The screen may lie anywhere in the stack. Removing one below the top leaves the current
    // record as it was.
    if (index >= 0) mStack.erase(mStack.begin() + index);
    mCurrent = mStack.empty() ? nullptr : mStack.back();
}

int GameStatsCollector::FindLevel(const GamesBase* game) const {
    for (std::size_t i = 0; i < mStack.size(); ++i)
        if (mStack[i]->mGame == game) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<sLevelInfo> GameStatsCollector::FindLevelInfo(int gameId) const {
    auto it = mLevels.find(gameId);
    return it == mLevels.end() ? nullptr : it->second;
}

void GameStatsCollector::AddTime(float seconds) {
    if (!mCurrent) return;
    mCurrent->mLevelTime += seconds;
    mCurrent->mStageTimes[mCurrent->mStage] += seconds;
}

void GameStatsCollector::SetObservationsTotal(int total) {
    if (mCurrent) mCurrent->mObservationsTotal = total;
}

void GameStatsCollector::SetTracesTotal(int total) {
    if (mCurrent) mCurrent->mTracesTotal = total;
}

void GameStatsCollector::ReportObservation() {
    if (!mCurrent) return;
    ++mCurrent->mObservationsFound;
    Raise(&StatsListener::OnObservation);
}

void GameStatsCollector::ReportTrace() {
    if (!mCurrent) return;
    ++mCurrent->mTracesFound;
    Raise(&StatsListener::OnTraceFound);
}

void GameStatsCollector::ReportRestart() {
    if (!mCurrent) return;
    ++mCurrent->mAttempts;
    Raise(&StatsListener::OnRestart);
}

void GameStatsCollector::ReportMove(bool correct) {
    // No test of mCurrent is needed, since Raise returns by itself when there is no record.
    Raise(correct ? &StatsListener::OnCorrectMove : &StatsListener::OnIncorrectMove);
}

void GameStatsCollector::ReportItemAction(bool correct) {
    Raise(correct ? &StatsListener::OnCorrectItemAction : &StatsListener::OnIncorrectItemAction);
}

void GameStatsCollector::ReportStageStart() {
    Raise(&StatsListener::OnStageStarted);
}

void GameStatsCollector::ReportStageEnd(bool success) {
    if (!success) {
        Raise(&StatsListener::OnStageFailed);
        return;
    }
    // Raised before the index moves, so that ELUTTrophy reads the time of the stage just
    // completed. A failed stage does not get this far and keeps its index; at 4 the index stays
    // put.
    Raise(&StatsListener::OnStageCompleted);
    // A listener may have ended the level; the stage belongs to the record
    // that was current when the stage ended.
    if (mCurrent && mCurrent->mStage < kLastStage) ++mCurrent->mStage;
}

void GameStatsCollector::ReportGameEnd(bool success) {
    Raise(success ? &StatsListener::OnGameCompleted : &StatsListener::OnGameFailed);
}

void GameStatsCollector::ReportHoSceneEnd(bool success, float seconds) {
    if (!mCurrent) return;
    mCurrent->mHoSceneTime = seconds;
    Raise(success ? &StatsListener::OnHoSceneCompleted : &StatsListener::OnHoSceneFailed);
}

void GameStatsCollector::ReportLevelFinished(int gameId, bool success) {
    std::shared_ptr<sLevelInfo> record = FindLevelInfo(gameId);
    if (!record) return;
    // A successful finish counts as an attempt, so the next play of this record does not start
    // from zero attempts.
    if (success) ++record->mAttempts;
    record->mFailed = !success;
    Raise(&StatsListener::OnLevelFinished, record);
}

void GameStatsCollector::Raise(Handler handler, const std::shared_ptr<sLevelInfo>& record) {
    // Copies keep the record and the listener alive through each call.
    auto recordNow = [&] { return record ? record : mCurrent; };
    std::shared_ptr<sLevelInfo> info = recordNow();
    if (!info) return;
    if (mMainListener) (mMainListener->*handler)(info.get());
    // An index and a freshly read size are used because a listener may add or clear listeners
    // during its call, which could invalidate iterators.
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        info = recordNow();
        if (!info) return;
        std::shared_ptr<StatsListener> listener = mListeners[i];
        ((*listener).*handler)(info.get());
    }
}

}  // namespace Tesmi
