// The memory board's profile values, its tutorial, leaving to the menu, the
// window's close request and the hand-over to chapter D.
#include "chapters/ChapterHandOver.h"
#include "chapters/MemoBoard/TMemoBoard.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/ChangeLocationPtr.h"
#include "game/PointerHint.h"
#include "profile/PlayerProfile.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// The numbers of a kept value, written with spaces between them; empty when
// the text holds anything else.
template <class Number>
std::vector<Number> ReadNumbers(const std::string& text)
{
    std::vector<Number> numbers;
    std::istringstream in(text);
    Number n{};
    while (in >> n) numbers.push_back(n);
    if (!in.eof()) numbers.clear();
    return numbers;
}

template <class Number>
std::string WriteNumbers(const std::vector<Number>& numbers)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < numbers.size(); ++i) out << (i ? " " : "") << numbers[i];
    return out.str();
}

// Whether the values are each of first..first + count - 1 once.
bool IsPermutation(const std::vector<int>& values, int first, int count)
{
    if (values.size() != static_cast<std::size_t>(count)) return false;
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (int v : values) {
        if (v < first || v >= first + count || seen[static_cast<std::size_t>(v - first)]) return false;
        seen[static_cast<std::size_t>(v - first)] = true;
    }
    return true;
}

// A jewel put into a hole lies on the hole's point (kept as text, to a
// fraction of a pixel).
bool OnAHolePoint(const MemoRules::Point& board, const TesmiVector2& at)
{
    for (const MemoRules::HoleOffset& hole : MemoRules::kHoleTable) {
        const MemoRules::Point p = MemoRules::HolePoint(board, hole);
        if (std::fabs(p.x - at.x) < 0.5f && std::fabs(p.y - at.y) < 0.5f) return true;
    }
    return false;
}

void SetOrRemove(PlayerProfile& profile, const char* key, bool keep, const std::string& value)
{
    if (keep)
        profile.SetString(key, value);
    else
        profile.m_Vars.erase(key);
}

}  // namespace

void TMemoBoard::LoadStateFromProfile()
{
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile || !profile->GetBool(kSavedKey, false)) return;
    mInMinigame = profile->GetBool(kInMinigameKey, mInMinigame);
    mJewelCount = MemoRules::ClampJewelCount(profile->GetInt(kItemsCountKey, mJewelCount));
    mMinigameEnded = profile->GetBool(kEndedKey, mMinigameEnded);
    mHiddenCrystalFound = profile->GetBool(kCrystalFoundKey, mHiddenCrystalFound);
    mVerifyTutorialShown = profile->GetBool(kVerifyShownKey, mVerifyTutorialShown);
    mPickupTutorialShown = profile->GetBool(kPickupShownKey, mPickupTutorialShown);
    if (!mMinigameEnded && !mInMinigame && mJewelCount > 2) mInMinigame = true;
    if (!mHiddenCrystalFound && !mMinigameEnded) {
        mCrystalTaken = profile->GetBool(kCrystalTakenKey, false);
        mCrystalSet = mCrystalTaken && profile->GetBool(kCrystalSetKey, false);
    }
    // The stage being played, when every part of it reads whole; anything
    // else deals the stage anew.
    mKeepHoles = false;
    mKeptPlaces.clear();
    if (!mInMinigame || mMinigameEnded) return;
    const std::vector<int> kinds = ReadNumbers<int>(profile->GetString(kJewelKindsKey, ""));
    const std::vector<int> holes = ReadNumbers<int>(profile->GetString(kHolesKey, ""));
    if (!IsPermutation(kinds, 1, kKinds) || !IsPermutation(holes, 0, MemoRules::kHoleCount)) return;
    for (std::size_t i = 0; i < kinds.size(); ++i) mJewelKinds[i] = kinds[i];
    for (std::size_t i = 0; i < holes.size(); ++i) mHoleOffsets[i] = MemoRules::kHoleTable[static_cast<std::size_t>(holes[i])];
    mKeepHoles = true;
    const std::vector<float> places = ReadNumbers<float>(profile->GetString(kJewelPlacesKey, ""));
    bool onScreen = places.size() == static_cast<std::size_t>(2 + 2 * mJewelCount);
    for (std::size_t i = 0; onScreen && i < places.size(); ++i)
        onScreen = std::isfinite(places[i]) && places[i] >= 0 && places[i] <= (i % 2 ? 768.0f : 1024.0f);
    if (onScreen) mKeptPlaces = places;
}

void TMemoBoard::SaveStateToProfile()
{
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    if (!profile) return;
    profile->SetBool(kSavedKey, true);
    profile->SetBool(kInMinigameKey, mInMinigame && !mMinigameEnded);
    profile->SetInt(kItemsCountKey, mJewelCount);
    profile->SetBool(kEndedKey, mMinigameEnded);
    profile->SetBool(kCrystalFoundKey, mHiddenCrystalFound);
    profile->SetBool(kVerifyShownKey, mVerifyTutorialShown);
    profile->SetBool(kPickupShownKey, mPickupTutorialShown);
    const bool beforeGame = !mHiddenCrystalFound && !mMinigameEnded;
    SetOrRemove(*profile, kCrystalTakenKey, beforeGame && mCrystalTaken, "1");
    SetOrRemove(*profile, kCrystalSetKey, beforeGame && mCrystalSet, "1");
    // A stage just won keeps nothing: the next one is dealt anew.
    const bool stage = mInMinigame && !mMinigameEnded && mStageDealt;
    std::vector<int> holes;
    for (const MemoRules::HoleOffset& offset : mHoleOffsets) holes.push_back(MemoRules::HoleIndexOf(offset));
    const std::vector<int> kinds(mJewelKinds.begin(), mJewelKinds.end());
    SetOrRemove(*profile, kJewelKindsKey, stage, WriteNumbers(kinds));
    SetOrRemove(*profile, kHolesKey, stage, WriteNumbers(holes));
    // Once shaken out and playable, where the board and the jewels lie.
    std::vector<float> places;
    if (stage && mBoardActive && mBoardBody) {
        const TesmiVector2 board = mBoardBody->GetPosition();
        places = {board.x, board.y};
        for (int i = 0; i < mJewelCount; ++i) {
            const TesmiVector2 at = mJewelBodies[static_cast<std::size_t>(i)]->GetPosition();
            places.push_back(at.x);
            places.push_back(at.y);
        }
    }
    SetOrRemove(*profile, kJewelPlacesKey, !places.empty(), WriteNumbers(places));
}

void TMemoBoard::RestoreKeptStage()
{
    const std::vector<float> places = std::move(mKeptPlaces);
    mKeptPlaces.clear();
    if (places.size() != static_cast<std::size_t>(2 + 2 * mJewelCount) || !mBoardBody) return;
    mBoardBody->SetPosition(places[0], places[1]);
    mBoardBody->Stop();
    TSimplePhysic::SetGravity(kLandedGravity);
    HideGlows();
    for (int i = 0; i < mJewelCount; ++i) {
        const boost::shared_ptr<TSimplePhysic>& body = mJewelBodies[static_cast<std::size_t>(i)];
        body->SetPosition(places[static_cast<std::size_t>(2 + 2 * i)], places[static_cast<std::size_t>(3 + 2 * i)]);
        // A jewel put into a hole, which lies on the hole's point, stays
        // there; one that lay loose, or was let go as the window closed,
        // comes to rest on the floor.
        const bool putDown = OnAHolePoint(BoardPoint(), body->GetPosition());
        mJewelPutDown[static_cast<std::size_t>(i)] = putDown;
        if (putDown)
            body->Stop();
        else
            body->Wake();
        if (const boost::shared_ptr<ActiveObject> hole = HoleOf(mHoleOffsets[static_cast<std::size_t>(i)]))
            hole->mGlimmering = !IsJewelInItsHole(i);
    }
    OnBoardAtRest();
}

void TMemoBoard::OnDetached(WidgetManager* manager)
{
    SaveStateToProfile();
    TakeUseGamesBase::OnDetached(manager);
    SetGlimmerParticle(mSavedGlimmerParticle);
    if (mAttached) {
        // The shared physics values go back to what the board found.
        TSimplePhysic::SetFloorY(mSavedPhysics.floor);
        TSimplePhysic::SetGravity(mSavedPhysics.gravity);
        TSimplePhysic::SetLeftWallX(mSavedPhysics.left);
        TSimplePhysic::SetRightWallX(mSavedPhysics.right);
        mAttached = false;
    }
}

void TMemoBoard::PointAtAcceptButton()
{
    // Pointing at a button this high moves the text down, onto the lower
    // holes, where it would hide jewels to remember: it stays above the board.
    const TesmiVector2 anchor = GetHintBubbleAnchor();
    PointAtCrystal([this] { OnTutorialOk(); });
    SaveAndSetHintBubbleAnchor(anchor.x, anchor.y);
}

void TMemoBoard::PointAtCrystal(const Callback& onPressed)
{
    PointAtPosition(mAcceptButton, onPressed, 0, 1.0f);
    if (mTutorialPointer && mTutorialPointer->IsShowing()) {
        mTutorialPointer->mPosX = mTutorialPointer->mTargetX;
        mTutorialPointer->mPosY = mTutorialPointer->mTargetY - kPointerRise;
    }
}

std::function<void()> TMemoBoard::MakePickupTutorialCall()
{
    return [this] { ShowTutorialText("MEMO_TUT_PICKUP_GEMS", Callback(), false); };
}

void TMemoBoard::ShowPickupTutorialOnce()
{
    if (mPickupTutorialShown) return;
    Later(MakePickupTutorialCall(), 1.4f);
    mPickupTutorialShown = true;
}

void TMemoBoard::OnVerifyTutorialClicked()
{
    mVerifyTutorialActive = false;
    LetJewelsTakeClicks(false);
    OnTutorialOk();
    const TesmiVector2 anchor = GetHintBubbleAnchor();
    ShowTutorialTextAt("MEMO_TUT_RESET", 506.0f, 65.0f, [this] { OnResetTutorialClosed(); }, true, true);
    // Moved off the pointed wheel the text would lie over the landed board:
    // it goes below the floor the jewels lie on instead.
    SaveAndSetHintBubbleAnchor(anchor.x, kTextBelowFloorY);
    SetActiveIf(mAcceptButton, false);
}

void TMemoBoard::OnResetTutorialClosed()
{
    AddCompletedGame(kCompletedGame);
    StartSkipCountdownIfKnown();
    // Between stages the next stage's set-up gives the crystal back.
    SetActiveIf(mAcceptButton, mStageDealt);
}

void TMemoBoard::StopLocationSounds()
{
    for (const char* sound : {"SOUND_MEMO_WATER", "SOUND_MEMO_FIRE", "SOUND_MEMO_GATE_MOVE"})
        StopSoundByName(sound, true);
}

void TMemoBoard::Leave()
{
    TGameBaseWidget::Leave();
    // A jewel held on the way out goes back and the cursor shows again.
    if (mDragged) {
        mDragged->Wake();
        mDragged.reset();
    }
    if (mApp) mApp->SetCursorVisible(true);
    StopLocationSounds();
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> close = CallLater(TCommand::Callback(), transition);
    // The board itself goes (to the main menu when left for it), whatever
    // screen is on top by then.
    close->AddFinishCallback([this] { CloseAfterLeave(); });
    close->AddFinishCallback([this] { StatsGameFinished(false); });
    if (mInMinigame) {
        StatsLevelEnd(false);
        StatsCompletion(false);
    }
}

void TMemoBoard::OnCloseRequest()
{
    if (mDragged) {
        mDragged->Wake();
        mDragged.reset();
    }
    mJewelPressed = false;
    if (mApp) mApp->SetCursorVisible(true);
    // The values are otherwise written only on detach, which a closing
    // window may never reach.
    SaveStateToProfile();
    SaveCurrentProfile();
}

void TMemoBoard::OnExitClicked(ActiveObject& /*exit*/) { GoNextScene(); }

void TMemoBoard::GoNextScene()
{
    if (mHandedOver || !mMinigameEnded) return;
    // Without a next location to go to the board stays.
    const std::shared_ptr<GamesBase> next = MakeHandOverLocation(mGameApp, "TMemoBoard", kNextLocation);
    if (!next) return;
    mHandedOver = true;
    SetActiveIf(mExit, false);
    if (mExitPointer) mExitPointer->Enable(false);
    StopLocationSounds();
    const float transition = BeginTransition();
    const boost::shared_ptr<TCommand> handOver = CallLater(TCommand::Callback(), transition);
    GameApp* app = mGameApp;
    const std::shared_ptr<Widget> self = SharedScreen();
    // Requests made later run first: chapter D is pushed before the board goes.
    handOver->AddFinishCallback([app, self] {
        if (app && self) app->RemoveScreenLater(self);
    });
    handOver->AddFinishCallback([app, next] {
        if (app) app->PushScreenLater(next);
    });
    handOver->AddFinishCallback([this] { StatsGameFinished(true); });
}

}  // namespace Tesmi
