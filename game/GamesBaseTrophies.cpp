// The program-wide queue of trophy announcements that game screens show one
// at a time through their HUD.
#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "profile/PlayerProfile.h"

namespace Tesmi {

void GamesBase::AddNewTrophyInfo(const std::wstring& name, int trophyId)
{
    sTrophyQueue.push_back(std::make_shared<sNewTrophyInfo>(name, sNewTrophyInfo::kInitialDelay));
    if (sCurrentProfile)
        sCurrentProfile->miLastTrophyId = trophyId;
}

// An entry whose pop-up is up (delay 0) is left alone: delaying it would
// show it a second time and make the HUD's closing call miss it.
void GamesBase::DelayTrophyPopup(float seconds)
{
    if (!sTrophyQueue.empty() && sTrophyQueue.front()->mDelay > 0)
        sTrophyQueue.front()->mDelay += seconds;
}

void GamesBase::ClearTrophyQueue()
{
    sTrophyQueue.clear();
}

void GamesBase::PopTrophyPopup()
{
    if (sTrophyQueue.empty() || sTrophyQueue.front()->mDelay > 0)
        return;
    sTrophyQueue.erase(sTrophyQueue.begin());
    mPaused = false;
}

}  // namespace Tesmi
