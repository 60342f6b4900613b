#include "game/GamesBase.h"

namespace Tesmi {

std::deque<std::shared_ptr<sNewTrophyInfo>> GamesBase::sTrophyPopups;
std::shared_ptr<sNewTrophyInfo> GamesBase::sShownTrophyPopup;

void GamesBase::ClearTrophyPopups() {
    sTrophyPopups.clear();
    sShownTrophyPopup.reset();
}

}  // namespace Tesmi
