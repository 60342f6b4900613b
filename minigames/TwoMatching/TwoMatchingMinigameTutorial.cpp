// The pair-matching screen's tutorial, hint, skip, scoring, statistics and
// the dust between stages.
#include "minigames/TwoMatching/TwoMatchingMinigame.h"

#include <algorithm>


#include "core/IZoomManager.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kZoomResetTime = 1.0f;

// Does nothing when the system has no zoom manager.
void StartZoom(float zoom, float seconds)
{
    if (const std::shared_ptr<IZoomManager> manager = System::GetZoomManager())
        manager->StartZoom(zoom, seconds);
}

}  // namespace

// The tutorial counts as seen once the class name is among the completed games. Until then there
// is no hint countdown, and moves, points and reached stages are not recorded.
bool TwoMatchingMinigame::IsTutorialSeen() const { return IsGameCompleted(kClassName); }

void TwoMatchingMinigame::StartTutorialIfNew()
{
    if (!IsTutorialSeen())
        TutorialStep(0);
}

void TwoMatchingMinigame::ResetHintTimer()
{
    if (IsTutorialSeen() && mHud)
        mHud->StartCountdown(kHintCountdown, {});
}

// Each step hands the next one on as its callback: 0 opens a message, 1 and 2 point at the two
// pictures of the pair, 3 shows the closing message and 4 ends the tutorial.
void TwoMatchingMinigame::TutorialStep(int step)
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    switch (step) {
    case 0:
        ShowMessageBox(kTutorialTexts[0], [this] { TutorialStep(1); }, true, true);
        break;
    case 1:
    case 2:
        ShowTutorialText(kTutorialTexts[step], {}, false);
        // Without a pair to show (no board) the tutorial ends here.
        if (!mGame || !mGame->FindPair(first, second)) {
            TutorialStep(3);
            break;
        }
        // Step 1 points at the first picture and leads to step 2, which looks the pair up again,
        // points at the second and leads to step 3.
        PointAtWidget(step == 1 ? first->button : second->button, [this, step] { TutorialStep(step + 1); }, 0, 0);
        break;
    case 3:
        OnTutorialOk();
        ShowMessageBox(kTutorialTexts[3], [this] { TutorialStep(4); }, true, true);
        break;
    default:
        // This must come first: ResetHintTimer and the later half of OnPairShown do nothing until
        // the tutorial counts as seen.
        AddCompletedGame(kClassName);
        ResetHintTimer();
        OnPairShown();
        break;
    }
}

void TwoMatchingMinigame::RecordStageStart()
{
    if (IsTutorialSeen())
        StatsLevelStart();
}

// Right and wrong moves both reach the statistics, but only a right one earns points: the
// application's property value, or 1 without an application.
void TwoMatchingMinigame::RecordMove(bool correct)
{
    if (!IsTutorialSeen())
        return;
    StatsMove(correct);
    // Through the profile too: the HUD shows the profile's points again on
    // its next update, so points only shown would be lost.
    if (correct)
        AddPoints(mApp ? mApp->GetPropertyInt(kPointsProperty) : 1);
}

void TwoMatchingMinigame::HideEndButtonKeepingUse()
{
    if (TMenuWidget* hud = GetMenuWidget()) {
        // The flag is read before the button is hidden and written back after it, so hiding cannot
        // change it.
        const bool used = hud->IsEndButtonUsed();
        hud->HideMinigameEndButton();
        hud->SetEndButtonUsed(used);
    }
}

void TwoMatchingMinigame::OnStageClosed()
{
    if (!IsTutorialSeen() || !mGame)
        return;
    // The pair found counts from its press on: the board comes back at the
    // next stage, and the last pair is the board's win.
    mReachedStage = std::max(mReachedStage, static_cast<int>(mGame->GetCurrentStage()) + 1);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        profile->SetInt(StageKey(), mReachedStage);
    // With 5 stages, index 3 gives 4 < 5 and ends a level here. Index 4 gives 5 < 5, which is
    // false, so the win is put on hold and the level's statistics are left to Leave.
    if (mGame->GetCurrentStage() + 1 < mGame->GetStages().size()) {
        StatsLevelEnd(true);
    } else {
        HideEndButtonKeepingUse();
        mPendingWin.Set([this] { ReportWin(); });
    }
}

void TwoMatchingMinigame::ReportWin()
{
    // Both the waiting win and OnBoardSolved come through here, so MakeOnce keeps the callback
    // from running twice for one board.
    mPendingWin.MakeOnce([this] {
        if (mOnWin)
            mOnWin(true);
    });
}

// The zoom goes back even during the tutorial; the dust and the next stage wait until it is over,
// when the last tutorial step calls this again.
void TwoMatchingMinigame::OnPairShown()
{
    StartZoom(0, kZoomResetTime);
    if (!IsTutorialSeen() || !mGame)
        return;
    ShowDust();
    mGame->NextStageLater();
}

void TwoMatchingMinigame::ShowDust()
{
    for (const DustEffect& dust : kDust)
        SpawnParticleLater(dust.particle, dust.x, dust.y, dust.delay, true);
    PlaySoundByName(kDustSound, 0, 1.0, false, -1, false);
}

void TwoMatchingMinigame::OnBoardSolved()
{
    HideEndButtonKeepingUse();
    if (TMenuWidget* hud = GetMenuWidget())
        if (const std::shared_ptr<ButtonEx>& exit = hud->FindButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton]))
            exit->SetHitWhenHidden(false);
    ReportWin();
    PlaySoundByName(kFinishSound, 0, 1.0, false, -1, false);
    // If the player has begun to leave before the delay ends, mLeaving makes this call return at
    // once.
    CallLater([this] { Leave(); }, kLeaveDelay);
}

// Takes the same ending as a solved board and so reports the win, but leaves the current and
// reached stages alone. Leave therefore counts a skip before the last stage as not finished in the
// statistics.
void TwoMatchingMinigame::Skip()
{
    ShowDust();
    OnBoardSolved();
}

// Returns false without any effect when there is no pair to show. Otherwise the pair is shown only
// after the zoom has run its time, since its positions are read then.
bool TwoMatchingMinigame::ShowHint()
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    if (!mGame || !mGame->FindPair(first, second))
        return false;
    StartZoom(0, kHintZoomTime);
    CallLater([this] { ShowHintPair(); }, kHintZoomTime);
    return true;
}

void TwoMatchingMinigame::ShowHintPair()
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    // The pair is searched again because the stage may have changed during the delay, which would
    // make element pointers kept from ShowHint stale.
    if (!mGame || !mGame->FindPair(first, second) || !first->button || !second->button)
        return;
    // The clip's absolute position includes the movement of its parents; the coordinates from the
    // level file serve when there is no clip.
    const TesmiVector2 a = first->clip ? first->clip->GetTranslationAbsolute() : TesmiVector2(first->x, first->y);
    const TesmiVector2 b = second->clip ? second->clip->GetTranslationAbsolute() : TesmiVector2(second->x, second->y);
    ShowMinigameHintPair(a.x, a.y, b.x, b.y);
}

}  // namespace Tesmi
