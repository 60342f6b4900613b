// The hidden-matching play: clicks on the plates, the pair check, a found
// pair and its points, the stages, the win, the skip, the hint and the
// first-time tutorial.
#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/ButtonWidget.h"
#include "profile/PlayerProfile.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "animation/flarnParticleSystem.h"
#include "shell/TMenuWidget.h"

#include <algorithm>

#include <boost/make_shared.hpp>

namespace Tesmi {

// The order matters: the placement needs the new columns and rows, ClearBoard must empty the list
// before CreatePairs appends to it, and BuildBoard needs both the placement and the pairs.
void HiddenMatchingElements::StartStage()
{
    PlaySoundByName(mStage == 0 ? kStartSound : kNewStageSound, 0, 1.0, false, -1, false);
    // A stage past the two entries (a won game pushed again, a damaged
    // profile) plays the nearer one.
    const HiddenMatchingLevel& level = GetLevel(mStage);
    mColumns = level.columns;
    mRows = level.rows;
    ComputeBoardPlacement();
    ClearBoard();
    CreatePairs();
    BuildBoard();
    mBusy = false;
    CreateClickCatchers(false);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->AttachButtons();
}

// The first click opens a plate and remembers it, the second opens another, locks the input and
// has the pair checked. While mBusy is set, clicks on the board go to the base class like any
// foreign id.
void HiddenMatchingElements::ButtonDownId(int id)
{
    const int count = static_cast<int>(mElements.size());
    if (id < HiddenMatching::kFirstButtonId || id >= HiddenMatching::kFirstButtonId + count || mBusy) {
        TakeUseGamesBase::ButtonDownId(id);
        return;
    }
    const int i = id - HiddenMatching::kFirstButtonId;
    // A found element's button takes no clicks; one pressed anyway is ignored.
    if (mElements[static_cast<std::size_t>(i)]->matched)
        return;
    if (!mFirstChosen) {
        mFirstIndex = i;
        RevealElement(i, true);
        mFirstChosen = true;
        return;
    }
    // A second click on the open plate leaves it open and the first choice standing.
    if (i == mFirstIndex)
        return;
    // Stays set until UnlockInput, which both outcomes of CheckMatch lead to. Without the lock a
    // third plate could be opened and the chosen indices overwritten.
    mBusy = true;
    RevealElement(i, true);
    mSecondIndex = i;
    mFirstChosen = false;
    const bool matched = CheckMatch();
    if (mTutorialHook) {
        // Called through a copy because TutorialStep 3 clears mTutorialHook, which would otherwise
        // destroy the function while it is running.
        const boost::function<void(bool)> hook = mTutorialHook;
        hook(matched);
    }
}

// Decides at once but lets the outcome follow later, so the second symbol has time to show. The
// return value is only the verdict for the tutorial hook.
bool HiddenMatchingElements::CheckMatch()
{
    const int first = mFirstIndex;
    const int second = mSecondIndex;
    const int count = static_cast<int>(mElements.size());
    // The test for different indices matters: an element would always match itself.
    if (first >= 0 && second >= 0 && first < count && second < count && first != second &&
        mElements[static_cast<std::size_t>(first)]->symbol == mElements[static_cast<std::size_t>(second)]->symbol) {
        // Input stays locked until the last match's count has run, so this
        // pair is the stage's last when one pair is left: the stage counts
        // as done from this click on, not from the match's end.
        if (mRemainingPairs == 1)
            KeepStageDone();
        CallLater([this] { OnPairMatched(); }, kMatchDelay);
        return true;
    }
    // The indices are captured by value, so the plates that close are those of this try, whatever
    // the members hold by then.
    CallLater([this, first] { HideElement(first); }, kMismatchTime);
    CallLater([this, second] { HideElement(second); }, kMismatchTime);
    CallLater([this] { UnlockInput(); }, kMismatchTime);
    return false;
}

// Reads the chosen pair from the members, not from captured values. That works because the input
// is locked from the second click until the unlock queued here.
void HiddenMatchingElements::OnPairMatched()
{
    const int first = mFirstIndex;
    const int second = mSecondIndex;
    const int count = static_cast<int>(mElements.size());
    if (first < 0 || second < 0 || first >= count || second >= count)
        return;
    PlaySoundByName(kMatchSound, 0, 1.0, false, -1, false);
    for (int index : {first, second}) {
        Element& element = *mElements[static_cast<std::size_t>(index)];
        element.matched = true;
        if (element.button) {
            // Both settings are needed to end the clicks: the button was made to take hits while
            // hidden, and that has to be taken back too.
            element.button->SetDisabled(true);
            element.button->SetHitWhenHidden(false);
        }
    }
    for (int index : {first, second})
        if (const boost::shared_ptr<Clip>& symbol = mElements[static_cast<std::size_t>(index)]->symbolClip)
            ScaleTransform(symbol->GetTransform(), 0.6f, 1.0f, 0.0f, true);
    CallLater([this] { UnlockInput(); }, kUnlockAfterMatch);
    CallLater([this, first, second] { PlayMatchEffect(first, second); }, kMatchDelay);
    // The count goes down once per pair, so only the last pair of the stage queues the stage end.
    if (--mRemainingPairs == 0) {
        KeepStageDone();
        CallLater([this] { OnStageFinished(); }, kStageEndDelay);
    }
}

// Runs twice for the last pair, from CheckMatch and again from OnPairMatched. The maximum and the
// IsWaiting test make the second run harmless.
void HiddenMatchingElements::KeepStageDone()
{
    // The stage is kept as done, and the last one's is the game's win.
    mReachedStage = std::max(mReachedStage, mStage + 1);
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile())
        if (!mProgressKey.empty())
            profile->SetInt(mProgressKey, mReachedStage);
    if (mStage + 1 >= HiddenMatching::kStageCount && !mPendingWin.IsWaiting())
        mPendingWin.Set([this] { ReportWin(); });
}

// Both OnWon and the win kept by KeepStageDone end here, and both pass through the same
// mPendingWin, so that mOnWin hears of one win.
void HiddenMatchingElements::ReportWin()
{
    mPendingWin.MakeOnce([this] {
        if (mOnWin)
            mOnWin(true);
    });
}

// The factor grows with the stage: a property of 10 gives 20 points on stage 0 and 30 on stage 1.
// Without the app the base is 1.
int HiddenMatchingElements::PairPoints() const
{
    return (mApp ? mApp->GetPropertyInt(kPointsProperty) : 1) * (mStage + 2);
}

void HiddenMatchingElements::OnPointsArrived(const TesmiVector2& target)
{
    // Added before the effect is set up, so a missing particle or root costs the player no points.
    AddPoints(PairPoints());
    const SystemPtr system = MakeParticleSystem(kMatchParticle, 0, 0);
    const boost::shared_ptr<Clip> root = SceneClip("_root");
    if (!system || !root)
        return;
    const boost::shared_ptr<Clip> child = root->AddNewChildFrom(boost::make_shared<TParticleControler>(system, false), "");
    if (!child)
        return;
    child->SetTranslationAbsolute(target.x, target.y);
    const boost::weak_ptr<Clip> weakRoot = root;
    const boost::weak_ptr<Clip> weakChild = child;
    CallLater(
        [weakRoot, weakChild] {
            const boost::shared_ptr<Clip> parent = weakRoot.lock();
            const boost::shared_ptr<Clip> effect = weakChild.lock();
            if (parent && effect)
                parent->RemoveChild(effect);
        },
        system->GetPlayLength());
}

void HiddenMatchingElements::OnStageFinished()
{
    // A skip under way ends the game itself.
    if (mEnding)
        return;
    // Raised before the counter update, which lights as many counters as mStage says, and before
    // the test for the last stage.
    ++mStage;
    UpdateStageCounter();
    const float t = DropBoardOut();
    if (mStage >= HiddenMatching::kStageCount) {
        // From here on Skip does nothing, so it cannot start a second ending while the board
        // falls.
        mEnding = true;
        PlaySoundByName(kFinishSound, 0, 1.0, false, -1, false);
        CallLater([this] { OnWon(); }, t);
    } else {
        PlaySoundByName(kStageFinishSound, 0, 1.0, false, -1, false);
        CallLater([this] { StartStage(); }, t);
    }
}

void HiddenMatchingElements::OnWon()
{
    // One win per game: a skip racing the last pair's stage end, or a
    // second skip, finds the game won already.
    if (mWon)
        return;
    // Set before Leave and ReportWin, so a call that comes back in during either finds the game
    // won.
    mWon = true;
    mEnding = true;
    Leave();
    ReportWin();
}

// Setting mEnding stops a second skip and also a stage end already queued, since OnStageFinished
// returns when it is set.
void HiddenMatchingElements::Skip()
{
    if (mEnding)
        return;
    mEnding = true;
    mBusy = true;
    RevealAllAndFinish();
}

void HiddenMatchingElements::RevealAllAndFinish()
{
    // Opens every element, also those found or open already, and without the sound, which would
    // otherwise play once per element.
    for (int i = 0; i < static_cast<int>(mElements.size()); ++i)
        RevealElement(i, false);
    CallLater([this] { FinishAfterSkip(); }, 2.0f);
}

void HiddenMatchingElements::FinishAfterSkip()
{
    const float t = DropBoardOut();
    CallLater([this] { OnWon(); }, t);
}

bool HiddenMatchingElements::ShowHint()
{
    ShowPairHint();
    return true;
}

void HiddenMatchingElements::ShowPairHint()
{
    std::vector<HiddenMatchingPiece> pieces;
    // Found elements are passed along too, so that the positions in pieces equal those in
    // mElements and the two picked indices can be used directly.
    for (const ElementPtr& element : mElements)
        pieces.push_back({element->symbol, element->matched});
    int first = 0, second = 0;
    // No pair picked means no hint; the indices are not used then.
    if (!PickHiddenMatchingHint(pieces, [](float n) { return RandomFloat(0, n); }, first, second))
        return;
    for (int index : {first, second}) {
        const Element& element = *mElements[static_cast<std::size_t>(index)];
        const TesmiVector2 centre = GetCellPosition(element.column, element.line);
        SpawnParticle(kHintParticle, centre.x, centre.y, true);
    }
}

// Each step sets up what leads to the next: step 1 waits for a click on the first element, step 2
// for a checked pair, steps 3 and 4 for the player's confirmation, and step 5 marks the tutorial
// as done. Once it is marked, any call returns at once.
void HiddenMatchingElements::TutorialStep(int step, bool matched)
{
    if (IsGameCompleted(kTutorialName))
        return;
    switch (step) {
    case 0:
    case 1:
        // The board may not be built yet, so this asks again every 0.1 s until there is an element
        // to point at.
        if (mElements.empty()) {
            CallLater([this] { TutorialStep(1, false); }, 0.1f);
            return;
        }
        ShowTutorialText(kTutorialTexts[0], {}, false);
        PointAtWidget(mElements.front()->button, [this] { TutorialStep(2, false); }, 0, 1.0f);
        break;
    case 2:
        // ButtonDownId calls this after the next pair check, with true for a match; step 3 chooses
        // its text by it.
        mTutorialHook = [this](bool result) { TutorialStep(3, result); };
        ShowTutorialText(kTutorialTexts[1], {}, false);
        break;
    case 3:
        // Cleared first, so that later pairs do not bring step 3 up again.
        mTutorialHook.clear();
        OnTutorialOk();
        ShowTutorialText(matched ? kTutorialTexts[2] : kTutorialTexts[3], [this] { TutorialStep(4, false); }, true);
        break;
    case 4: {
        const boost::shared_ptr<Clip> counter = SceneClip("_root.StageCounter.1");
        const TesmiVector2 at = counter ? counter->GetTranslationAbsolute() : TesmiVector2(0, 0);
        ShowTutorialTextAt("", at.x, at.y, {}, false, true);
        ShowTutorialText(kTutorialTexts[4], [this] { TutorialStep(5, false); }, true);
        break;
    }
    case 5:
        // Must come before ResetSkipTimer, which starts the countdown only when the tutorial
        // counts as completed.
        AddCompletedGame(kTutorialName);
        ResetSkipTimer();
        break;
    default:
        break;
    }
}

// Does nothing until the tutorial is completed, so the skip countdown does not run while the
// player is still being taught.
void HiddenMatchingElements::ResetSkipTimer()
{
    if (IsGameCompleted(kTutorialName) && mHud)
        mHud->StartCountdown(kSkipTime, {});
}

}  // namespace Tesmi
