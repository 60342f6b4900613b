#pragma once
// The base of every game screen. So far the queue of trophy announcements
// waiting to be shown, which shutdown empties, and the hover hint bubble.
#include <deque>
#include <memory>

namespace Tesmi {

class Hint;
struct sNewTrophyInfo;

class GamesBase {
public:
    GamesBase();

    // The screen's hover bubble, which follows the mouse; never empty.
    std::shared_ptr<Hint> GetHoverHint() const { return mHoverHint; }

    // Drops the pending trophy pop-ups and the one being shown, so that no
    // trophy object outlives the game screens.
    static void ClearTrophyPopups();

protected:
    std::shared_ptr<Hint> mHoverHint;

    static std::deque<std::shared_ptr<sNewTrophyInfo>> sTrophyPopups;
    static std::shared_ptr<sNewTrophyInfo> sShownTrophyPopup;
};

}  // namespace Tesmi
