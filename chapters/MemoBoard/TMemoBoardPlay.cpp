// The memory board's play: the crystal puzzle that opens the memory game,
// dragging jewels into holes, verifying, stages, hint, skip and the end.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <cmath>

#include <boost/make_shared.hpp>

#include "core/Random.h"

#include "animation/PathWalker.h"
#include "animation/TFaderInf.h"
#include "animation/cFaderControler2.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TTransformTree.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

// Turns the player's clicks into progress, from the crystal in the chink to the opened exit. The
// crystal set into its slot creates the entrance, and entering starts the memory game. There
// mBoardActive decides what input does: while it is false the accept button shakes the board,
// while it is true jewels can be moved and verified. mDragged holds the jewel in hand between
// PickJewel and DropJewel. A won stage leads through CompleteStage to the next one or to
// FinishBoard, where a skip joins in as well, and the exit opens last.
void TMemoBoard::OnChinkClicked(ActiveObject& chink)
{
    mCrystalTaken = true;
    chink.mSetActive(false);
    chink.SetDisabled(true);
    mEnableImageA("_root.Chink.hiddenCrystal", false);
    const TesmiVector2 at = chink.GetTranslationAbsolute();
    boost::shared_ptr<Item> crystal;
    SpawnAndPickItemByNameOut(sItemDef{"HiddenCrystal", "HiddenCrystal", "HiddenCrystalDef"}, at.x, at.y, false,
                              crystal);
    mFireParticle("_root.WaterParticle");
    PlaySoundByName("SOUND_MEMO_WATER", 0, 0.1, true, -1, false);
}

// Accepts only the crystal. An empty hand or another item returns 0 and leaves what is held as it
// was.
eUseResult TMemoBoard::OnCrystalUsed(ActiveObject& slot, boost::shared_ptr<Item>& held)
{
    if (!held || held->GetName() != "HiddenCrystal") return eUseResult(0);
    // Used up: the crystal leaves the cursor and does not go back to the bar.
    held.reset();
    mCrystalSet = true;
    slot.mSetActive(false);
    slot.SetDisabled(true);
    EnableAcceptButtonImage();
    if (mObjects[0]) mObjects[0]->SetHint("");
    SetUpMinigameEntrance();
    PlaySoundByName("SOUND_MEMO_BIG_JEWEL_INSERT", 0, 1.0, false, 0, false);
    return eUseResult(1);
}

// The entrance has to be made first, because the pointer is tied to it.
void TMemoBoard::SetUpMinigameEntrance()
{
    mEntrance = WithClick(CreateActiveObjectFromScene("_root", "M2", "M2Def"),
                                    [this](ActiveObject& clicked) { EnterMinigame(clicked); });
    mMinigamePointer = CreateMinigamePointer("M1", mEntrance, true);
}

// Switches from the location to the memory game: the entrance and inventory go off, the accept
// button and the glows come on. mInMinigame is set here, and Skip and the closing statistics
// depend on it.
void TMemoBoard::EnterMinigame(ActiveObject& clicked)
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud) hud->TryLoadQuestionHints(kQuestionHints, false, 0);
    mHiddenCrystalFound = true;
    clicked.mSetActive(false);
    SetActiveIf(mEntrance, false);
    if (mMinigamePointer) mMinigamePointer->mMinigamePointerEnable(false);
    SetActiveIf(mAcceptButton, true);
    if (mInventory) mInventory->mSetActive(false);
    // A player who has completed this game before gets the skip countdown once the HUD has changed
    // mode; anyone else gets the launch text and the pointer at the accept button.
    if (IsGameCompleted(kCompletedGame)) {
        if (mHud) mHud->ChangeMode(2, [this] { StartSkipCountdownIfKnown(); });
    } else {
        ShowTutorialText("MEMO_TUT_LAUNCH", Callback(), false);
        PointAtAcceptButton();
        if (mHud) mHud->ChangeMode(2, {});
    }
    ShowGlows();
    StatsLevelStart();
    mInMinigame = true;
    PlaySoundByName("SND_COMMON_MG_START", 0, 1.0, false, 0, false);
}

void TMemoBoard::StartSkipCountdownIfKnown()
{
    if (IsGameCompleted(kCompletedGame) && mHud) mHud->StartCountdown(TMenuWidget::kCountdownTime, {});
}

void TMemoBoard::ButtonDown(int id, int button, int clicks)
{
    TakeUseGamesBase::ButtonDown(id, button, clicks);
    // A press on a loose jewel takes it up at once, so that a drag carries it.
    if (button != 0 || mDragged || id < kJewelId || id >= kJewelId + mJewelCount) return;
    PickJewel(id);
    // PickJewel takes nothing while the board is not active, so mDragged tells whether the press
    // really took a jewel up.
    if (!mDragged) return;
    mJewelPressed = true;
    // The press point is what ReleasePressedJewel measures the drag from.
    GetCursorPosition(mPressPoint);
}

void TMemoBoard::ReleasePressedJewel()
{
    if (!mJewelPressed) return;
    mJewelPressed = false;
    TesmiVector2 at;
    GetCursorPosition(at);
    const float dx = at.x - mPressPoint.x, dy = at.y - mPressPoint.y;
    // Squared lengths are compared, so no root is needed. With a slop of 4, a move of (3, 2) gives
    // 13 against 16 and keeps the jewel on the pointer, while (3, 3) gives 18 and drops it.
    if (dx * dx + dy * dy > kDragSlop * kDragSlop) DropJewel();
}

void TMemoBoard::ButtonClicked(int id, int button)
{
    // ButtonDown has already taken this jewel up. Passing the click on to PickJewel would drop it
    // at once, even when the player only clicked to carry it.
    if (mJewelPressed && id >= kJewelId && id < kJewelId + mJewelCount)
        ReleasePressedJewel();
    else
        PickJewel(id);
    if (id == kRestartId) {
        if (mBoardActive) StartScreen();
    } else if (id == kAcceptId) {
        if (mBoardActive)
            Verify();
        else
            ShakeBoard();
    } else if (id == kResetId) {
        SetActiveIf(mResetButton, false);
        SetActiveIf(mAcceptButton, false);
        // The player repeats the same stage, so the next set-up is told not to shuffle the holes.
        mShuffleHoles = false;
        CheckAllJewels(true);
        // The marks stay visible for a second before the stage starts over. The command is kept so
        // that Skip can end it.
        mRestartCommand = CallLater([this] { StartScreen(); }, 1.0f);
        // Cleared at once, so that no jewel can be picked up while the restart is pending.
        mBoardActive = false;
        StatsLevelEnd(false);
        StatsLevelStart();
    }
    if (id == kRestartId) return;  // the board set the stage up again itself
    TakeUseGamesBase::ButtonClicked(id, button);
}

// Works as a toggle: with a jewel in hand any id puts it down, otherwise only the id of a jewel in
// the current stage picks one up. Nothing happens while the board is not active.
void TMemoBoard::PickJewel(int id)
{
    if (!mBoardActive) return;
    if (mDragged) {
        DropJewel();
        return;
    }
    if (id < kJewelId || id >= kJewelId + mJewelCount) return;
    const std::size_t i = static_cast<std::size_t>(id - kJewelId);
    // A jewel in hand is no longer put down, which also holds back the verify tip until it lies in
    // a hole again.
    mJewelPutDown[i] = false;
    mDragged = mJewelBodies[i];
    // The button comes to the front so that overlapping jewels do not take the clicks meant for
    // the one being carried.
    if (WidgetManager* manager = ClickManager())
        if (mJewelButtons[i]) manager->BringToFront(mJewelButtons[i].get());
    mDragged->SetVelocity(0, 0);
    mDragged->Stop();
    PlaySoundByName("SOUND_JEWEL_PICK_UP", 0, 1.0, false, 0, false);
    // The jewel stands in for the cursor; DropJewel shows the cursor again.
    if (mApp) mApp->SetCursorVisible(false);
}

void TMemoBoard::MouseUpAt(int x, int y)
{
    // A release that arrives here drops the jewel however short the move was, unlike
    // ReleasePressedJewel.
    if (mDragged) DropJewel();
    TakeUseGamesBase::MouseUpAt(x, y);
}

// Puts the jewel in hand into the free hole under it, or lets it fall when there is none. A jewel
// in its own hole may win the stage without a press on the accept button. mDragged stays set until
// the end, because the hole search leaves that jewel out and the effects read its position.
void TMemoBoard::DropJewel()
{
    mJewelPressed = false;
    if (mApp) mApp->SetCursorVisible(true);
    if (!mDragged) return;
    TesmiVector2 cursor;
    GetCursorPosition(cursor);
    // The jewel goes to the cursor first, so the hole search tests the place where the player let
    // go.
    mDragged->SetPositionVector(cursor);
    TesmiVector2 snap;
    if (!FindFreeHoleUnder(snap, mDragged->GetBounds())) {
        // Picking the jewel up had stopped its body; it must be woken to fall.
        mDragged->Wake();
        const int index = JewelIndexOf(mDragged.get());
        if (index >= 0) {
            const boost::shared_ptr<TTransformTree>& node = mJewelTrees[static_cast<std::size_t>(index)];
            // Taking the node out and adding it again makes it the last child, so the jewel
            // dropped last is drawn over the others.
            mJewelsTree->RemoveChild(node);
            mJewelsTree->AddChild(node);
        }
        mDragged.reset();
        return;
    }
    mDragged->SetPositionVector(snap);
    mDragged->Stop();
    const int i = JewelIndexOf(mDragged.get());
    if (i >= 0) mJewelPutDown[static_cast<std::size_t>(i)] = true;
    const bool home = i >= 0 && IsJewelInItsHole(i);
    // The whole board is checked only when this jewel is home, and silently: a wrong placement
    // gives the player no marks.
    const bool won = home && CheckAllJewels(false);
    // The verify step waits until the player has put every jewel down (it
    // lets only the crystal take clicks), and a board that checked itself
    // needs none.
    if (!mVerifyTutorialShown && !won && EveryJewelPutDown()) {
        mVerifyTutorialActive = true;
        ShowTutorialText("MEMO_TUT_VERIFY", Callback(), false);
        PointAtCrystal([this] { OnVerifyTutorialClicked(); });
        // The tip points at the crystal but stops no drag: a jewel may still be moved.
        LetJewelsTakeClicks(true);
        mVerifyTutorialShown = true;
    }
    if (home) {
        const TesmiVector2 at = mDragged->GetPosition();
        SpawnParticle("PARTICLE_JEWEL_GOOD", at.x, at.y, true);
        if (const boost::shared_ptr<ActiveObject> hole = HoleOf(mHoleOffsets[static_cast<std::size_t>(i)]))
            hole->mGlimmering = false;
        if (won) {
            // The board checked itself: a verify tip still waiting ends as if
            // the crystal had been pressed.
            if (mVerifyTutorialActive && mAcceptButton && mAcceptButton->GetButton())
                OnPointedWidgetClicked(mAcceptButton->GetButton().get());
            // The second check is for show, marking every jewel now that the stage is won.
            CheckAllJewels(true);
            CompleteStage();
        }
    }
    mDragged.reset();
    PlaySoundByName("SOUND_JEWEL_INSERT", 0, 1.0, false, 0, false);
}

// Passing null leaves no jewel out, which is how EveryJewelPutDown asks for all of them.
std::vector<MemoRules::Box> TMemoBoard::OtherJewelBoxes(const TSimplePhysic* except) const
{
    std::vector<MemoRules::Box> boxes;
    for (int i = 0; i < mJewelCount; ++i) {
        const boost::shared_ptr<TSimplePhysic>& body = mJewelBodies[static_cast<std::size_t>(i)];
        if (body && body.get() != except) boxes.push_back(ToBox(body->GetBounds()));
    }
    return boxes;
}

bool TMemoBoard::EveryJewelPutDown() const
{
    for (int i = 0; i < mJewelCount; ++i) {
        const boost::shared_ptr<TSimplePhysic>& body = mJewelBodies[static_cast<std::size_t>(i)];
        // The flag alone is not enough: a jewel that still moves does not count as put down.
        if (!mJewelPutDown[static_cast<std::size_t>(i)] || (body && !body->IsResting())) return false;
    }
    return MemoRules::EveryJewelInAHole(BoardPoint(), OtherJewelBoxes(nullptr));
}

void TMemoBoard::LetJewelsTakeClicks(bool allowed)
{
    for (const std::shared_ptr<Widget>& button : mJewelButtons)
        if (button) button->mMouseAllowed = allowed;
}

// Searches the whole hole table and not only the holes dealt, so a jewel can be put into a wrong
// hole. With no free hole it returns false and leaves the output untouched.
bool TMemoBoard::FindFreeHoleUnder(TesmiVector2& out, const TRect<int>& bounds) const
{
    const int j = MemoRules::FindFreeHoleUnder(BoardPoint(), ToBox(bounds), OtherJewelBoxes(mDragged.get()));
    if (j < 0) return false;
    const MemoRules::Point p = MemoRules::HolePoint(BoardPoint(), MemoRules::kHoleTable[static_cast<std::size_t>(j)]);
    out = TesmiVector2(p.x, p.y);
    return true;
}

// A hole counts as taken when its point lies inside another jewel's box; the jewel in hand does
// not block it.
bool TMemoBoard::IsHoleFree(const TesmiVector2& point) const
{
    for (const MemoRules::Box& box : OtherJewelBoxes(mDragged.get()))
        if (MemoRules::Contains(box, point.x, point.y)) return false;
    return true;
}

bool TMemoBoard::IsJewelInItsHole(int i) const
{
    if (i < 0 || i >= mJewelCount) return false;
    return MemoRules::IsJewelInItsHole(BoardPoint(), mHoleOffsets[static_cast<std::size_t>(i)],
                                       ToBox(mJewelBodies[static_cast<std::size_t>(i)]->GetBounds()));
}

bool TMemoBoard::CheckAllJewels(bool show)
{
    bool all = true;
    for (int i = 0; i < mJewelCount; ++i) {
        const bool home = IsJewelInItsHole(i);
        // The loop does not stop at the first wrong jewel, because with show set every jewel needs
        // its good or bad mark.
        all = all && home;
        if (!show) continue;
        const TesmiVector2 at = mJewelBodies[static_cast<std::size_t>(i)]->GetPosition();
        SpawnParticle(home ? "PARTICLE_JEWEL_GOOD" : "PARTICLE_JEWEL_BAD", at.x, at.y, true);
    }
    return all;
}

// The accept button's work while the board is active. A correct board ends the stage; a wrong one
// stays open, so the player can move jewels and try again.
void TMemoBoard::Verify()
{
    PlaySoundByName("SOUND_MEMO_VERIFY", 0, 1.0, false, 0, false);
    if (CheckAllJewels(true)) {
        CompleteStage();
        mStartFaderA("_root.AcceptButton.good", 0, false);
        return;
    }
    // CountWrongVerify decides from the free misses whether this try goes into the statistics; the
    // bad light shows either way.
    if (MemoRules::CountWrongVerify(mFreeMisses)) StatsMove(false);
    mStartFaderA("_root.AcceptButton.bad", 0, false);
}

void TMemoBoard::CompleteStage()
{
    // Both Verify and DropJewel can win a stage; this test lets it be completed only once.
    if (!mBoardActive) return;
    mBoardActive = false;
    mStageDealt = false;
    // Taken before AddJewel raises the count: 2 jewels light the images "stage1a" and "stage1b", 3
    // light stage2 and 4 light stage3.
    const int stage = std::min(std::max(mJewelCount - 2, 0), 2);
    const std::string stageName = "_root.shake3.stage" + std::to_string(stage + 1);
    for (const char* side : {"a", "b"}) {
        const std::string path = stageName + side;
        mEnableImageA(path, true);
        if (const boost::shared_ptr<TImageExRenderable> image = FindSceneObject<TImageExRenderable>(mScene, path))
            FadeFaderInOut(image->GetFader(), mCommandManager, true, 1.0f, 0);
    }
    SetActiveIf(mAcceptButton, false);
    if (mJewelCount >= kMaxJewels) {
        FinishBoard();
    } else {
        AddJewel();
        ScheduleNextStage();
    }
    mStageWon = true;
    mJewelsTree->ResetLocalMatrix();
    // Adding the nodes anew in index order undoes the drawing order that drops have changed, and
    // takes in the jewel just added.
    mJewelsTree->ClearChildren();
    for (int i = 0; i < mJewelCount; ++i) mJewelsTree->AddChild(mJewelTrees[static_cast<std::size_t>(i)]);
    // Undoes the BringToFront calls of PickJewel before the next stage.
    if (WidgetManager* manager = ClickManager())
        for (int i = 0; i < mJewelCount; ++i)
            if (mJewelButtons[static_cast<std::size_t>(i)])
                manager->BringToBack(mJewelButtons[static_cast<std::size_t>(i)].get());
    SetActiveIf(mResetButton, false);
}

// Expects AddJewel to have run. The old jewels burst at 2 s, are moved away at 2.5 s once the
// burst covers them, and the next stage is set up at 5 s.
void TMemoBoard::ScheduleNextStage()
{
    // The new jewel is already counted but has not been on the board, so it gets no burst.
    const int shown = mJewelCount - 1;
    Later([this, shown] { SpawnParticleOnJewels("PARTICLE_CRYSTALS_DISAPPEAR", shown); }, 2.0f);
    PlaySoundByNameLater(2.0f, "SOUND_MEMO_JEWEL_DISAPPEAR", 0, 1.0, false, 0, false);
    Later([this] { MoveJewelsAway(); }, 2.5f);
    mRestartCommand = AddTimedCommand([this] { StartScreen(); }, 0, 5.0f);
    StatsMove(true);
    StatsLevelEnd(true);
    StatsLevelStart();
}

// Flies every misplaced jewel to its own hole along an arc. The result is the length of that
// flight, 0.5 s, returned even when no jewel had to move; Skip waits that long before the end.
float TMemoBoard::MoveJewelsHome()
{
    const TesmiVector2 board = mBoardBody ? mBoardBody->GetPosition() : TesmiVector2();
    for (int i = 0; i < mJewelCount; ++i) {
        if (IsJewelInItsHole(i)) continue;
        const boost::shared_ptr<TSimplePhysic> body = mJewelBodies[static_cast<std::size_t>(i)];
        body->Stop();
        const MemoRules::HoleOffset& own = mHoleOffsets[static_cast<std::size_t>(i)];
        const TesmiVector2 target(board.x + static_cast<float>(own.x), board.y + static_cast<float>(own.y));
        const boost::shared_ptr<TTransformTree>& node = mJewelTrees[static_cast<std::size_t>(i)];
        const TesmiVector2 from = node->GetTranslationAbsolute();
        const TesmiVector2 d(target.x - from.x, target.y - from.y);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const auto walker = boost::make_shared<PathWalker>(boost::weak_ptr<TTransform>(node));
        // The arc's radius is 0.66 of the straight distance: a move of (30, 40) is 50 long and
        // gets radius 33. It must stay above half the distance, or no circle passes through both
        // ends. The random flag varies the arc from jewel to jewel.
        walker->AddCirclePath(CirclePath(0.5f, d.x, d.y, 0.66f * length, RandFloat(2.0f) > 1, true));
        if (const boost::shared_ptr<TCommand> command = StartPathWalker(walker, &mCommandManager, 0))
            command->AddFinishCallback([body, target] {
                body->SetPositionVector(target);
                body->Stop();
            });
    }
    return 0.5f;
}

void TMemoBoard::FinishBoard()
{
    SetActiveIf(mResetButton, false);
    mEnableImageA("_root.ResetButton.ResetButtonGlowImage", false);
    SetActiveIf(mAcceptButton, false);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        // The used mark is read before the button is hidden and written back afterwards, so that
        // hiding it leaves the mark as it was.
        const bool used = hud->IsEndButtonUsed();
        hud->HideMinigameEndButton();
        hud->SetEndButtonUsed(used);
    }
    // From here on the board counts as ended: a board left before the rise
    // is over comes back open, not in the stage.
    mMinigameEnded = true;
    // The rise begins after 1 s and is stopped at 3 s, so it lasts 2 s, and the finish sound falls
    // in its middle.
    Later([this] { LiftBoard(kLiftSpeed); }, 1.0f);
    Later(
        [this] {
            StopBoardMotion();
            EndMinigame();
        },
        3.0f);
    PlaySoundByNameLater(2.0f, "SND_COMMON_MG_FINISH", 0, 1.0, false, 0, false);
}

void TMemoBoard::EndMinigame()
{
    mMinigameEnded = true;
    // The exit opens when its first click can act (OpenExitWhenFree).
    mExitWaiting = !mHandedOver;
    mExitWaited = 0;
    // Skip has already reported its result and cleared mInMinigame, so a skipped game is not
    // counted a second time here.
    if (mInMinigame) {
        StatsMove(mStageWon);
        StatsLevelEnd(mStageWon);
        StatsCompletion(mStageWon);
    }
    mInMinigame = false;
    if (mHud) {
        mHud->SetMode(2);
        // The inventory that EnterMinigame switched off comes back with the HUD's change of mode.
        mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    }
}

void TMemoBoard::OpenExitWhenFree(float seconds)
{
    if (!mExitWaiting) return;
    mExitWaited += seconds;
    const bool held = (mHud && mHud->IsTrophyPopupShown()) || !GetTrophyQueue().empty();
    // Pop-ups hold the exit back only until the waiting time reaches the limit, so one that stays
    // cannot lock the player in.
    if (held && mExitWaited < kExitWaitLimit) return;
    mExitWaiting = false;
    // The board may have been handed over during the wait; then the exit must stay closed.
    if (mHandedOver) return;
    if (mExitPointer) mExitPointer->Enable(true);
    SetActiveIf(mExit, true);
}

// Ends the game as not won. On an active board the jewels fly to their holes first; otherwise they
// and their glows are removed at once and the finish follows without delay.
void TMemoBoard::Skip()
{
    if (!mInMinigame) return;
    // A restart still pending from a reset or a won stage must not set up a stage again while the
    // board is finishing.
    if (mRestartCommand) mRestartCommand->Finish();
    float delay = 0;
    if (mBoardActive) {
        delay = MoveJewelsHome();
    } else {
        HideGlows();
        MoveJewelsAway();
    }
    mBoardActive = false;
    // Cleared before the finish, so that EndMinigame leaves the statistics to the two calls below.
    mInMinigame = false;
    StatsLevelEnd(false);
    StatsCompletion(false);
    Later([this] { FinishBoard(); }, delay);
    // Ended from the skip on, though the rise starts later.
    mMinigameEnded = true;
}

// On an active board it points from the first misplaced jewel to its own hole. Before the shake or
// during the verify tip it shows a general hint at a fixed place, and outside the memory game the
// location's own hint applies.
bool TMemoBoard::UseHint()
{
    if (!mBoardActive || mVerifyTutorialActive) {
        if (mInMinigame) {
            ShowMinigameHint(506.0f, 238.0f);
            return true;
        }
        return TakeUseGamesBase::UseHint();
    }
    for (int i = 0; i < mJewelCount; ++i) {
        const TesmiVector2 at = mJewelBodies[static_cast<std::size_t>(i)]->GetPosition();
        const TesmiVector2 hole = OwnHolePoint(i);
        const float dx = at.x - hole.x, dy = at.y - hole.y;
        // Up to 10 pixels off still counts as in place: an offset of (6, 8) is exactly 10 and is
        // passed over. When every jewel is that close, there is no hint to give and the result is
        // false.
        if (std::sqrt(dx * dx + dy * dy) > 10.0f) {
            ShowMinigameHintPair(at.x, at.y, hole.x, hole.y);
            return true;
        }
    }
    return false;
}

}  // namespace Tesmi
