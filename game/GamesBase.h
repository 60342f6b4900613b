#pragma once
// The base of every game screen. So far the current screen, the queue of
// trophy announcements waiting to be shown, which shutdown empties, and the
// hover hint bubble.
#include <deque>
#include <memory>

#include "game/TGameBaseWidget.h"

namespace Tesmi {

class Hint;
struct sNewTrophyInfo;

class GamesBase : public TGameBaseWidget {
public:
    explicit GamesBase(TesmiAppBase* app = nullptr);
    ~GamesBase() override;

    // The screen that is updating or loading its saved fields; null when none.
    static GamesBase* GetCurrentGame() { return sCurrentGame; }
    static void SetCurrentGame(GamesBase* game) { sCurrentGame = game; }

    // The screen's hover bubble, which follows the mouse; never empty.
    std::shared_ptr<Hint> GetHoverHint() const { return mHoverHint; }

    // Drops the pending trophy pop-ups and the one being shown, so that no
    // trophy object outlives the game screens.
    static void ClearTrophyPopups();

protected:
    std::shared_ptr<Hint> mHoverHint;

    static std::deque<std::shared_ptr<sNewTrophyInfo>> sTrophyPopups;
    static std::shared_ptr<sNewTrophyInfo> sShownTrophyPopup;

private:
    static GamesBase* sCurrentGame;
};

}  // namespace Tesmi
