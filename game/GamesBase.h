#pragma once
// The base of every game screen. So far only the queue of trophy
// announcements waiting to be shown, which shutdown empties.
#include <deque>
#include <memory>

namespace Tesmi {

struct sNewTrophyInfo;

class GamesBase {
public:
    // Drops the pending trophy pop-ups and the one being shown, so that no
    // trophy object outlives the game screens.
    static void ClearTrophyPopups();

protected:
    static std::deque<std::shared_ptr<sNewTrophyInfo>> sTrophyPopups;
    static std::shared_ptr<sNewTrophyInfo> sShownTrophyPopup;
};

}  // namespace Tesmi
