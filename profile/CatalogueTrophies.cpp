/*
 * Sorts the events raised by a statistics collector for each trophy kind: some move the trophy
 * forward, some spoil it, and the rest are ignored. A handler reads the record passed to it, often
 * compares the record's class name with the trophy's own game, and then calls the counting or
 * timing operations inherited from its base. Trophies with a limited number of uses also spend one
 * per finished game or stage, and call Fail once too few remain for the completions still needed.
 */
#include "profile/CatalogueTrophies.h"

#include "scenegraph/SaveArchive.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <cstring>
#include <limits>

// Boost instantiates the serializers for the archive types included above, so these lines must
// stay below those headers. A class without its line could not be saved or loaded through a
// base-class pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ArchTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::MayaTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TracesTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::SlidersTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::FishTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::SpeedTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::AMUTTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::EMUTTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ELUTTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::NoMistakeTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::AAFATrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::HoUnderTimeTrophy)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::AllHoUnderTimeTrophy)

namespace Tesmi {

namespace {

// A null record, class name or wanted name answers false before strcmp, which must not be given
// null.
bool IsScreen(const sLevelInfo* info, const char* name) {
    return info && info->mClassName && name && std::strcmp(info->mClassName, name) == 0;
}

bool IsScreen(const sLevelInfo* info, const std::string& name) {
    return IsScreen(info, name.c_str());
}

// One use of the games or stages still allowed. A parameters file may give
// any count, so the count stops at the smallest int rather than wrapping.
void UseOccurrence(int& occurs) {
    if (occurs > std::numeric_limits<int>::min()) --occurs;
}

// Fewer games or stages remain than completions still needed; computed wide
// so that any stored counts compare without overflow.
bool TooFewLeft(int occurs, int required, int total) {
    // With 2 uses left, 5 required and 2 done, 3 are still needed and 2 < 3 is true; with 3 left
    // it is false, because the remaining uses could still suffice.
    return static_cast<long long>(occurs) < static_cast<long long>(required) - total;
}

}  // namespace

int FindSpeedTrophyLocation(const sLevelInfo* info) {
    static const char* const kLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                             "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                             "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
    // The bound is written out, so it must change together with the table. The position in the
    // table is the result: TMemoBoard gives 2.
    for (int i = 0; i < 12; ++i)
        if (IsScreen(info, kLocations[i])) return i;
    return -1;
}

// Finding 7 of 8 observations calls Reset; 8 of 8, or a total of 0, leaves the trophy alone.
void ArchTrophy::OnLevelFinished(sLevelInfo* info) {
    if (info->mObservationsFound < info->mObservationsTotal) Reset();
}

void TracesTrophy::OnLevelFinished(sLevelInfo* info) {
    if (info->mTracesTotal > info->mTracesFound) Fail();
}

void SlidersTrophy::OnRestart(sLevelInfo* info) {
    if (IsScreen(info, "SlidersMinigame")) Fail();
}

void SlidersTrophy::OnGameCompleted(sLevelInfo* info) {
    if (IsScreen(info, "SlidersMinigame")) Increment();
}

void FishTrophy::OnIncorrectMove(sLevelInfo*) {
    // Any mistake in any game starts the run again, whatever the state.
    m_stageFailed = true;
    // The uses already spent in m_occurs are not given back, so a new run has fewer stages left to
    // succeed in.
    iTotal = 0;
}

void FishTrophy::OnStageCompleted(sLevelInfo* info) {
    UseOccurrence(m_occurs);
    // The collector raises mAttempts on each restart and each successful finish, so a replayed
    // record no longer counts here.
    if (IsScreen(info, "TwoMatchingMinigame") && !m_stageFailed && info->mAttempts == 0) Increment();
    // Tested after the possible Increment, so that it judges the state this stage has left behind.
    if (TooFewLeft(m_occurs, iRequired, iTotal)) Fail();
}

void NoMistakeTrophy::OnRestart(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) Fail();
}

void NoMistakeTrophy::OnCorrectMove(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) Increment();
}

void AAFATrophy::OnRestart(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) Fail();
}

void AAFATrophy::OnGameCompleted(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) Increment();
}

// The collector sets mFailed before raising this event, so the flag describes the ending now being
// reported.
void SpeedTrophy::OnLevelFinished(sLevelInfo* info) {
    if (FindSpeedTrophyLocation(info) != -1 && !info->mFailed) AddTime(info->mLevelTime, true);
}

void AMUTTrophy::OnGameFailed(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) Fail();
}

// A restart reported to the collector does not clear mLevelTime, so the time passed on includes
// earlier tries on the same record.
void AMUTTrophy::OnGameCompleted(sLevelInfo* info) {
    if (IsScreen(info, sMinigame)) AddTime(info->mLevelTime, false);
}

void EMUTTrophy::OnGameFailed(sLevelInfo* info) {
    if (!IsScreen(info, sMinigame)) return;
    UseOccurrence(m_occurs);
    if (TooFewLeft(m_occurs, iRequired, iTotal)) Fail();
}

void EMUTTrophy::OnGameCompleted(sLevelInfo* info) {
    if (!IsScreen(info, sMinigame)) return;
    UseOccurrence(m_occurs);
    AddTime(info->mLevelTime, false);
}

void ELUTTrophy::OnStageFailed(sLevelInfo* info) {
    if (!IsScreen(info, sMinigame)) return;
    UseOccurrence(m_occurs);
    if (TooFewLeft(m_occurs, iRequired, iTotal)) Fail();
}

void ELUTTrophy::OnStageCompleted(sLevelInfo* info) {
    if (!IsScreen(info, sMinigame)) return;
    UseOccurrence(m_occurs);
    // The collector raises this event before it advances mStage, so the index still names the
    // stage just completed.
    const int stage = info->mStage;
    // A stage index outside the table reads no time rather than memory
    // beyond it.
    const float seconds = stage >= 0 && stage < 5 ? info->mStageTimes[stage] : 0.0f;
    AddTime(seconds, false);
}

void HoUnderTimeTrophy::OnHoSceneCompleted(sLevelInfo* info) {
    AddTime(info->mHoSceneTime, true);
}

void AllHoUnderTimeTrophy::OnHoSceneCompleted(sLevelInfo* info) {
    AddTime(info->mHoSceneTime, false);
}

}  // namespace Tesmi
