#include "game/GamesBase.h"

#include "graphics/widgets/Hint.h"

namespace Tesmi {

std::deque<std::shared_ptr<sNewTrophyInfo>> GamesBase::sTrophyPopups;
std::shared_ptr<sNewTrophyInfo> GamesBase::sShownTrophyPopup;

GamesBase::GamesBase() : mHoverHint(std::make_shared<Hint>()) {}

void GamesBase::ClearTrophyPopups() {
    sTrophyPopups.clear();
    sShownTrophyPopup.reset();
}

}  // namespace Tesmi
