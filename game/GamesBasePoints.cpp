// Points, completed games and statistics reports; each does nothing while no
// profile is current.
#include "game/GamesBase.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

// Passes score, finished games and play statistics from a game screen to the current profile,
// which all screens share through sCurrentProfile. Points and completed games go straight to the
// profile, while the Stats methods fetch the collector through CurrentStats and turn a game event
// into one report. A null collector skips the report without an error, so callers need no check of
// their own.
std::shared_ptr<GameStatsCollector> GamesBase::GetStatsCollector()
{
    return sCurrentProfile ? sCurrentProfile->GetStatsCollector() : nullptr;
}

void GamesBase::AddPoints(int points)
{
    // HUD and profile are checked separately, so a screen without a HUD still credits the profile.
    // The amount is added as given: with 100 points stored, 50 makes 150 and -30 makes 70.
    if (mHud)
        mHud->AddShownPoints(points);
    if (sCurrentProfile)
        sCurrentProfile->miPoints += points;
}

void GamesBase::AddCompletedGame(const std::string& name)
{
    if (sCurrentProfile)
        sCurrentProfile->AppendCompletedGame(name);
}

bool GamesBase::IsGameCompleted(const std::string& name)
{
    return sCurrentProfile && sCurrentProfile->HasCompletedGame(name);
}

const std::vector<std::string>& GamesBase::GetCompletedGames()
{
    // The function returns a reference, so the empty list has to outlive the call. With a profile,
    // the reference points into that profile and must not be used after the profile is gone.
    static const std::vector<std::string> kNone;
    return sCurrentProfile ? sCurrentProfile->m_completedGames : kNone;
}

void GamesBase::StatsMove(bool correct)
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportMove(correct);
}

void GamesBase::StatsLevelStart()
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportStageStart();
}

void GamesBase::StatsLevelEnd(bool success)
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportStageEnd(success);
}

void GamesBase::StatsCompletion(bool completed)
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportGameEnd(completed);
}

void GamesBase::StatsTimedResult(bool success, float seconds)
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportHoSceneEnd(success, seconds);
}

void GamesBase::StatsTimeUp()
{
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportTimeOut();
}

void GamesBase::StatsGameFinished(bool success)
{
    // The result is filed under mInstanceId, the same key by which SaveFields and
    // LoadLocationState look up this screen's record.
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportLevelFinished(mInstanceId, success);
}

}  // namespace Tesmi
