#include "game/GamesBase.h"

#include "graphics/widgets/Hint.h"

namespace Tesmi {

std::deque<std::shared_ptr<sNewTrophyInfo>> GamesBase::sTrophyPopups;
std::shared_ptr<sNewTrophyInfo> GamesBase::sShownTrophyPopup;

GamesBase* GamesBase::sCurrentGame = nullptr;

GamesBase::GamesBase(TesmiAppBase* app) : TGameBaseWidget(app), mHoverHint(std::make_shared<Hint>()) {}

GamesBase::~GamesBase()
{
    if (sCurrentGame == this)
        sCurrentGame = nullptr;
}

void GamesBase::ClearTrophyPopups() {
    sTrophyPopups.clear();
    sShownTrophyPopup.reset();
}

}  // namespace Tesmi
