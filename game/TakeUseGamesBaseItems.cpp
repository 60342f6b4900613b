// Taking and using items on the take-and-use screen: picks from the scene,
// the bar or a slot, the drop of the held item on the objects under it, its
// return to the bar, and the combo score of correct actions.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/InputManager.h"
#include "core/LookupLog.h"
#include "core/System.h"
#include "game/HiddenObjectsList.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemContainer.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/GameStatsCollector.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Moves one item at a time between the scene, its holder, the bar and the cursor, with mHeldItem
// as the state that the steps share. A pick first sends the held item back to the bar, then takes
// the new one and stores it or leaves it on the cursor. A release offers the held item to the
// objects under it, and the answer raises or clears the combo from which the points are worked
// out. Calls to handlers and hidden object lists may empty mHeldItem, so it is tested again after
// them.
constexpr float kTextFade = 0.2f;

void ReportItemAction(bool correct)
{
    if (const std::shared_ptr<GameStatsCollector> stats = GamesBase::GetStatsCollector())
        stats->ReportItemAction(correct);
}

std::int32_t ClampToInt32(std::int64_t value)
{
    // Clamped before the cast, so 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a
    // negative score.
    return static_cast<std::int32_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(value, std::numeric_limits<std::int32_t>::min()),
        std::numeric_limits<std::int32_t>::max()));
}

// An effect has ended once it stopped emitting and its last particle died
// (an endless or paused one never ends by itself).
bool EffectEnded(const Clip& clip)
{
    const auto controller = boost::dynamic_pointer_cast<TParticleControler>(clip.GetContent());
    const FLARN::flarnParticleSystem* system = controller ? controller->GetSystem().get() : nullptr;
    // A clip without a particle system counts as ended, so the clean-up does not keep it for good.
    return !system || (system->GetAge() == -2.0f && system->GetParticlesAlive() == 0 && !system->IsInfinite() &&
                       !system->IsPaused());
}

}  // namespace

// Drops entries whose clip is already gone as well as those whose effect has ended. The list holds
// weak references, so it keeps no clip alive itself.
void TakeUseGamesBase::RemoveEndedPickEffects()
{
    mPickEffects.erase(std::remove_if(mPickEffects.begin(), mPickEffects.end(),
                                      [](const boost::weak_ptr<Clip>& entry) {
                                          const boost::shared_ptr<Clip> clip = entry.lock();
                                          if (clip && !EffectEnded(*clip))
                                              return false;
                                          // Erasing the entry alone would leave the finished clip
                                          // hanging in the scene tree.
                                          if (const auto parent = clip ? clip->GetParent() : nullptr)
                                              parent->RemoveChild(clip);
                                          return true;
                                      }),
                       mPickEffects.end());
}

// The division is whole, so the bonus grows in steps: with a combo of 7, a divider of 3, 50 combo
// points and 100 base points, 7 / 3 gives 2 and the action earns 2 * 50 + 100 = 200.
int TakeUseGamesBase::NextActionPoints() const
{
    // Wide arithmetic: the counter may come from a saved game and hold any
    // value; a divider of 0 gives no combo bonus.
    const std::int64_t bonus =
        mComboDivider == 0 ? 0 : static_cast<std::int64_t>(mCombo) / mComboDivider * mComboPoints;
    return ClampToInt32(bonus + mCorrectActionPoints);
}

void TakeUseGamesBase::ScoreAction()
{
    // Points come before the combo grows, so an action is paid for the ones before it: with a
    // divider of 3, combos 0, 1 and 2 earn no bonus and 3 is the first that does.
    AddPoints(NextActionPoints());
    mIdleTimer = kIdleTime;
    if (mCombo < std::numeric_limits<std::int32_t>::max())
        ++mCombo;
}

// Returns true once the time has run out, and on later calls too, until input, a scored action or
// something on show restarts the timer.
bool TakeUseGamesBase::CountDownIdleTimer(float seconds)
{
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    // Without an input manager the last count stands in for the new one, which reads as no input.
    const unsigned inputs = input ? input->GetPlayerInputCount() : mIdleInputSeen;
    if (inputs != mIdleInputSeen) {
        mIdleInputSeen = inputs;
        mIdleTimer = kIdleTime;
        return false;
    }
    // A locked HUD, a trophy pop-up, a message or a description is something
    // the player is looking at, not idleness: the countdown starts again.
    if ((mHud && (mHud->IsLocked() || mHud->IsTrophyPopupShown())) || IsMessageShown() || IsDescriptionShown()) {
        mIdleTimer = kIdleTime;
        return false;
    }
    mIdleTimer -= seconds;
    return mIdleTimer <= 0;
}

void TakeUseGamesBase::RefreshGears()
{
    if (mScene == nullptr)
        return;
    // A scene need not hold the clip.
    const LookupLog::Optional optional;
    if (const boost::shared_ptr<Clip> gears = mScene->FindClip("_root.Gears"))
        gears->Clear();
}

bool TakeUseGamesBase::PickItemById(int id)
{
    // Ids outside the object buttons' range name no object.
    if (id < kObjectButtonIdBase || id >= kObjectButtonIdBase + kBaseObjectTableSize)
        return false;
    // The cast gives null for an empty table entry and for an object that is not an item.
    Item* item = dynamic_cast<Item*>(GetBaseObject(id - kObjectButtonIdBase));
    return item != nullptr && PickItem(item);
}

bool TakeUseGamesBase::PickItem(Item* item)
{
    if (mCurrentSubGame == nullptr || item == nullptr || !item->mPickable)
        return false;
    // A held item can be swapped for another only while the bar is active to receive it.
    if (mHeldItem && !(mInventory && mInventory->mActive))
        return false;
    ReturnHeldItemToInventory();
    // An item the bar did not take back stays on the cursor: taking another
    // would lose it.
    if (mHeldItem)
        return false;

    // An item in a holder is only moved to the cursor: the score, the hint notice and the pick
    // effect belong to picks from the scene.
    if (const boost::shared_ptr<ItemContainer> holder = item->GetHolder()) {
        mHeldItem = holder->TakeItem(item->GetIndex());
        if (!mHeldItem)
            return false;
        mHeldItem->BringButtonToFront();
        mHeldItem->mHeld = true;
        OnItemTaken(true, false);
        return true;
    }

    const boost::shared_ptr<Item> picked =
        boost::dynamic_pointer_cast<Item>(mCurrentSubGame->mContainer->TakeObject(item->GetIndex()));
    if (!picked)
        return false;
    mHeldItem = picked;
    NotifyHintsPick(picked);
    if (const boost::shared_ptr<Clip> effect = AttachParticleToClip(kPickParticle, picked->mParentPath)) {
        const TesmiVector2 at = picked->GetTranslationAbsolute();
        effect->SetTranslationAbsolute(at.x, at.y);
        effect->SetGuiDraw(false);
        mPickEffects.push_back(effect);
    }
    // Hidden object lists are offered the item here and may take it, hence the test that follows.
    OnItemTaken(false, true);
    if (mHeldItem) {
        // With the bar active the pick scores and goes to the bar. If the bar does not accept it,
        // or is not active, the item stays on the cursor.
        if (mInventory && mInventory->mActive) {
            ScoreAction();
            mHeldItem->StartFloatingEffect();
            mHeldItem->PlayGatherSound();
            if (mInventory->PutItem(mHeldItem))
                return true;
        }
        mHeldItem->SetState(Item::kOnCursor);
        mHeldItem->BringButtonToFront();
        mHeldItem->mHeld = true;
    }
    return true;
}

// True means that the return was tried, not that the bar accepted the item; callers who need to
// know must look at mHeldItem.
bool TakeUseGamesBase::ReturnHeldItemToInventory()
{
    if (!mHeldItem || mCurrentSubGame == nullptr || !mItemUseEnabled)
        return false;
    mHeldItem->mHeld = false;
    mHeldItem->StartFloatingEffect();
    if (mInventory)
        mInventory->PutItem(mHeldItem);
    RefreshGears();
    return true;
}

// Switches the bar on for the return and then puts its former state back, so a hidden bar stays
// hidden afterwards.
void TakeUseGamesBase::ReturnHeldItemForced()
{
    if (!mInventory)
        return;
    const bool shown = mInventory->mActive;
    mInventory->mSetActive(true);
    ReturnHeldItemToInventory();
    mInventory->mSetActive(shown);
}

bool TakeUseGamesBase::ReleaseHeldItem()
{
    if (!mHeldItem || mCurrentSubGame == nullptr || !mItemUseEnabled)
        return false;
    RefreshGears();
    mHeldItem->mHeld = false;
    // Name and position are copied first, because a handler may take the held item away while the
    // hints still need its name.
    const std::string itemName = mHeldItem->GetName();
    const TesmiVector2 at = mHeldItem->GetTranslationAbsolute();

    // Handlers may add or remove objects, or switch the sub-location: the
    // walk keeps to the list it started on, reads its size at every step and
    // holds the offered object while it is asked.
    sSubGame& subGame = *mCurrentSubGame;
    bool hit = false;
    bool taken = false;
    // The walk runs from the end of the list, so later objects are asked before earlier ones.
    size_t index = subGame.mObjects.size();
    while (mHeldItem && index > 0) {
        // If a handler shrinks the list from 8 to 3 while index is 5, the walk resumes at 3 and
        // asks entry 2 next.
        index = std::min(index, subGame.mObjects.size());
        if (index == 0)
            break;
        --index;
        const boost::shared_ptr<ActiveObject> object = subGame.mObjects[index];
        if (!object || !object->ContainsPoint(at.x, at.y))
            continue;
        hit = true;
        int result = object->OnUseItem(mHeldItem);
        // An object with no use for the item counts as a wrong action in the statistics, but the
        // combo stays and the objects beneath are still asked.
        if (result == eUseNone) {
            ReportItemAction(false);
            continue;
        }
        // Any answer other than none or done is treated as a refusal, which ends the walk and
        // clears the combo.
        if (result != eUseDone)
            result = eUseRefused;
        taken = true;
        if (const boost::shared_ptr<ButtonEx> button = object->GetButton()) {
            if (button->mClickCallback)
                button->mClickCallback(button.get());
        }
        if (mHeldItem && result == eUseDone)
            mHeldItem->PlayUseAnimation();
        NotifyHintsUse(itemName, *object);
        ReportItemAction(result == eUseDone);
        if (result == eUseDone)
            ScoreAction();
        else
            mCombo = 0;
        OnItemDropped(true, false);
        break;
    }

    // The item was used up or handed on by a handler, so there is nothing left to place.
    if (!mHeldItem)
        return true;
    if (taken) {
        mHeldItem->BringButtonToFront();
        return true;
    }
    if (mInventory && mInventory->mActive && mInventory->ContainsPoint(at)) {
        ReturnHeldItemToInventory();
        OnItemDropped(false, true);
        return true;
    }
    // False tells the caller that the item was dropped on nothing: no object under it and not over
    // an active bar.
    if (!hit)
        return false;
    std::string text;
    if (mScene != nullptr && mScene->GetVariable("DefaultCantUse", text, ""))
        ShowDescriptionText(text, kTextFade);
    OnItemDropped(false, false);
    return true;
}

// Unlike ReturnHeldItemForced this also lifts the bar's disabled flag for the return; both flags
// are put back afterwards.
void TakeUseGamesBase::DropHeldItem()
{
    if (!mInventory)
        return;
    const bool active = mInventory->mActive;
    const bool disabled = mInventory->mDisabled;
    mInventory->mSetActive(true);
    mInventory->mDisabled = false;
    ReturnHeldItemToInventory();
    mInventory->mSetActive(active);
    mInventory->mDisabled = disabled;
}

void TakeUseGamesBase::UseHeldItem()
{
    if (!mInventory)
        return;
    // Handlers run during the release may show or hide the bar, so its state is kept and restored.
    const bool active = mInventory->mActive;
    ReleaseHeldItem();
    mInventory->mSetActive(active);
}

void TakeUseGamesBase::CheckHeldItemOnHOLists()
{
    if (!mHeldItem)
        return;
    // The walk uses a copy, so a list that registers or removes others while taking the item
    // cannot upset it. The first list to take the item ends the walk.
    const std::vector<std::weak_ptr<HiddenObjectsList>> lists = mHiddenObjectLists;
    for (const std::weak_ptr<HiddenObjectsList>& entry : lists) {
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock()) {
            if (list->TryTakeHeldItem(mHeldItem))
                return;
        }
    }
}

void TakeUseGamesBase::OnItemTaken(bool, bool)
{
    CheckHeldItemOnHOLists();
}

// Compares the item's type or its name, as byType says. A match returns true even when there is no
// scene or text key and the text shown is empty.
bool TakeUseGamesBase::WarnIfItem(const boost::shared_ptr<Item>& item, const std::string& name, const char* textKey,
                                  bool byType)
{
    if (!item || (byType ? item->GetType() : item->GetName()) != name)
        return false;
    const std::string text = mScene != nullptr && textKey != nullptr ? mScene->GetVarString(textKey, "") : "";
    ShowDescriptionText(text, kTextFade);
    return true;
}

}  // namespace Tesmi
