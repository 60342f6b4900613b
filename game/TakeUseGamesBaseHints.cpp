// The hints of a take-and-use screen: the kinds, their matching and
// showing, registration, the hint button and the start hint.
#include "scenegraph/SaveArchive.h"
#include "game/TakeUseGamesBaseHints.h"

#include <boost/make_shared.hpp>

#include "game/Inventory.h"
#include "game/Item.h"
#include "scene/BaseObject.h"
#include "shell/TMenuIntereface.h"

// Keeps the list of hints in step with what the player does and draws the one asked for. Picks,
// clicks and uses are offered by name to the hints in registration order until one accepts and
// counts down. A hint that reaches zero is done, which is mirrored in the owner's HintDoneFlags;
// conditions of other hints are evaluated on those flags, so finishing one can open the next.
// UseHint walks the same list and stops at the first hint able to show itself. Hints hold their
// owner and scene weakly, so both are checked at the time of use.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TakeUseGamesBase::cPickHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TakeUseGamesBase::cClickHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TakeUseGamesBase::cUseHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TakeUseGamesBase::cLocationHint)

namespace Tesmi {

namespace {

constexpr float kStartHintFade = 0.2f;
constexpr float kUseHintRadius = 35;
constexpr float kUseHintSpeed = 100;
constexpr float kUseHintTurns = 3;

bool IsValidHintId(int id)
{
    return id >= 0 && id < TakeUseGamesBase::kHintIdCount;
}

boost::weak_ptr<Scene> SceneOf(TakeUseGamesBase::sSubGame* subGame)
{
    // A null sub-location gives an empty pointer, which most hints match only against a screen
    // without a scene, but which a location hint takes as no restriction.
    return subGame != nullptr ? boost::weak_ptr<Scene>(subGame->mScene) : boost::weak_ptr<Scene>();
}

// The first object named `name` in table order, or null.
BaseObject* FirstObjectNamed(const std::string& name)
{
    return FindBaseObject(name.c_str()).Get();
}

// Walks the objects named `name` in table order and answers the first item
// that is active, enabled and accepted by `accept`.
template <class Accept>
Item* FindShowableItem(const std::string& name, Accept accept)
{
    // Starting at -1 puts the search before the first table entry.
    int index = -1;
    for (;;) {
        const BaseObjectRef ref = FindBaseObjectAfter(index, name.c_str());
        BaseObject* object = ref.Get();
        if (object == nullptr)
            return nullptr;
        // The index must move on before the tests below; otherwise a skipped object would be found
        // again and the loop would not end.
        index = ref.GetIndex();
        if (!object->mActive || !object->mEnabled)
            continue;
        Item* item = dynamic_cast<Item*>(object);
        if (item != nullptr && accept(*item))
            return item;
    }
}

}  // namespace

// --- cHintBase ---

TakeUseGamesBase::cHintBase::cHintBase(std::int32_t kind, TakeUseGamesBase* owner, int id, int count,
                                       sSubGame* subGame)
    : mId(IsValidHintId(id) ? id : kHintIdCount - 1),
      mCount(count),
      mScene(SceneOf(subGame)),
      mOwner(owner != nullptr ? owner->GetHintOwner() : boost::weak_ptr<TakeUseGamesBase>()),
      mKind(kind)
{
}

TakeUseGamesBase::cHintBase::~cHintBase() = default;

// The base declines every action, so a kind overrides only the one it reacts to. cLocationHint
// overrides none and is therefore never counted down by the player's actions.
bool TakeUseGamesBase::cHintBase::OnPick(const char*)
{
    return false;
}

bool TakeUseGamesBase::cHintBase::OnClick(const char*)
{
    return false;
}

bool TakeUseGamesBase::cHintBase::OnUse(const char*, const char*)
{
    return false;
}

void TakeUseGamesBase::cHintBase::SetCount(int n)
{
    mCount = n;
    SetDone(n < 1);
}

bool TakeUseGamesBase::cHintBase::IsConditionMet() const
{
    if (!mCondition)
        return true;
    // The flags that a condition is evaluated on live in the owner, so without an owner a
    // condition counts as unmet.
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return false;
    return mCondition->Evaluate(owner->GetHintDoneFlags());
}

bool TakeUseGamesBase::cHintBase::IsInCurrentScene() const
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return false;
    // Null equals null here: a hint whose scene has been destroyed also matches when the owner
    // shows no scene.
    return mScene.lock().get() == owner->GetScene();
}

Scene* TakeUseGamesBase::cHintBase::GetScene() const
{
    // The lock ends with this statement, so the returned pointer does not keep the scene alive and
    // should not be stored.
    return mScene.lock().get();
}

// mDone belongs to the hint, but the flag belongs to the id: hints that share an id write the same
// flag, and the last write stands.
void TakeUseGamesBase::cHintBase::SetDone(bool done)
{
    mDone = done;
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    // A default-constructed hint has id -1, which must not index the flags.
    if (owner && IsValidHintId(mId))
        owner->HintDoneFlags[static_cast<size_t>(mId)] = done ? 1 : 0;
}

bool TakeUseGamesBase::cHintBase::IsShowable() const
{
    return !mDone && IsConditionMet() && IsInCurrentScene();
}

// With a count of 2, the first match leaves 1 and the hint stays pending; the second leaves 0 and
// marks it done. Both answer true, which ends the caller's search.
bool TakeUseGamesBase::cHintBase::CountDownIfAvailable()
{
    if (!IsShowable())
        return false;
    --mCount;
    SetDone(mCount < 1);
    return true;
}

// --- the kinds ---

TakeUseGamesBase::cPickHint::cPickHint(TakeUseGamesBase* owner, const std::string& itemName, int id, int count,
                                       sSubGame* subGame)
    : cHintBase(kKindPick, owner, id, count, subGame), mItemName(itemName)
{
}

bool TakeUseGamesBase::cPickHint::OnPick(const char* itemName)
{
    // The name is compared first because CountDownIfAvailable changes the count; it must run only
    // for a match.
    return itemName != nullptr && mItemName == itemName && CountDownIfAvailable();
}

bool TakeUseGamesBase::cPickHint::Show()
{
    if (!IsShowable())
        return false;
    // No null test is needed: IsShowable is true only with a live owner.
    const boost::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    const boost::shared_ptr<ItemContainer> inventory = owner->GetInventory();
    // Several items may share the name. Those already in the inventory are passed over, while an
    // item without a holder or in another container still qualifies.
    Item* item = FindShowableItem(mItemName, [&](Item& candidate) {
        const boost::shared_ptr<ItemContainer> holder = candidate.GetHolder();
        return candidate.mPickable && !(holder && holder == inventory);
    });
    if (item == nullptr)
        return false;
    const TesmiVector2 at = item->GetTranslationAbsolute();
    owner->ShowHintEffect(sPickHintParticle, at.x, at.y);
    return true;
}

TakeUseGamesBase::cClickHint::cClickHint(TakeUseGamesBase* owner, const std::string& objectName, int id, int count,
                                         sSubGame* subGame)
    : cHintBase(kKindClick, owner, id, count, subGame), mObjectName(objectName)
{
}

bool TakeUseGamesBase::cClickHint::OnClick(const char* objectName)
{
    return objectName != nullptr && mObjectName == objectName && CountDownIfAvailable();
}

bool TakeUseGamesBase::cClickHint::Show()
{
    if (!IsShowable())
        return false;
    BaseObject* object = FirstObjectNamed(mObjectName);
    // Only the first object of the name is considered: if it is inactive the hint fails, whereas
    // the item search goes on to the next. mEnabled plays no part here.
    if (object == nullptr || !object->mActive)
        return false;
    const TesmiVector2 at = object->GetTranslationAbsolute();
    GetOwner()->ShowHintEffect(sClickHintParticle, at.x, at.y);
    return true;
}

TakeUseGamesBase::cUseHint::cUseHint(TakeUseGamesBase* owner, const std::string& itemName,
                                     const std::string& targetName, int id, int count, sSubGame* subGame)
    : cHintBase(kKindUse, owner, id, count, subGame), mItemName(itemName), mTargetName(targetName)
{
}

bool TakeUseGamesBase::cUseHint::OnUse(const char* itemName, const char* targetName)
{
    return itemName != nullptr && targetName != nullptr && mItemName == itemName && mTargetName == targetName &&
           CountDownIfAvailable();
}

bool TakeUseGamesBase::cUseHint::Show()
{
    if (!IsShowable())
        return false;
    const boost::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    const boost::shared_ptr<ItemContainer> inventory = owner->GetInventory();
    // In the bar or on the cursor; an item lying in a slot is not offered.
    Item* item = FindShowableItem(mItemName, [&](Item& candidate) {
        const boost::shared_ptr<ItemContainer> holder = candidate.GetHolder();
        return !holder || holder == inventory;
    });
    if (item == nullptr)
        return false;
    // The target is looked up before anything is drawn, so a missing target does not leave a lone
    // circle around the item.
    BaseObject* target = FirstObjectNamed(mTargetName);
    if (target == nullptr || !target->mActive)
        return false;
    const TesmiVector2 itemAt = item->GetTranslationAbsolute();
    // The last argument puts this circle on the GUI layer. It does not pan the view; the effect on
    // the target below does.
    owner->ShowCirclingHint(sInventoryHintParticle, itemAt.x, itemAt.y, kUseHintRadius, kUseHintSpeed,
                            kUseHintTurns, false, true);
    const TesmiVector2 targetAt = target->GetTranslationAbsolute();
    owner->ShowHintEffect(sClickHintParticle, targetAt.x, targetAt.y);
    return true;
}

// kId lies outside the valid range, so the base constructor stores the last id, and all location
// hints share that one flag.
TakeUseGamesBase::cLocationHint::cLocationHint(TakeUseGamesBase* owner, const std::string& exitName,
                                               sSubGame* subGame, sSubGame* targetSubGame)
    : cHintBase(kKindLocation, owner, kId, kCount, subGame), mExitName(exitName), mTargetScene(SceneOf(targetSubGame))
{
}

bool TakeUseGamesBase::cLocationHint::Show()
{
    // IsShowable is not used because it would reject a hint registered without a scene, which may
    // show from any sub-location.
    if (mDone || !IsConditionMet())
        return false;
    const boost::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner)
        return false;
    // The scene is compared only while it exists; an expired pointer looks the same as one never
    // set.
    if (!mScene.expired() && !IsInCurrentScene())
        return false;
    const boost::shared_ptr<Scene> target = mTargetScene.lock();
    bool pending = false;
    for (const HintPtr& hint : owner->mHints) {
        // Location hints are left out, so two exits leading to each other cannot keep one another
        // pending.
        if (!hint || hint->mKind == kKindLocation)
            continue;
        // Without a target scene, a pending hint of any scene is enough.
        if (target && hint->mScene.lock() != target)
            continue;
        // IsShowable would fail here, since the hint sought usually belongs to the scene behind
        // the exit and not to the current one.
        if (hint->IsConditionMet() && !hint->mDone) {
            pending = true;
            break;
        }
    }
    if (!pending)
        return false;
    // A missing exit object only costs the particle; the answer is still true, so UseHint stops at
    // this hint.
    if (BaseObject* exit = FirstObjectNamed(mExitName)) {
        const TesmiVector2 at = exit->GetTranslationAbsolute();
        owner->ShowHintEffect(sClickHintParticle, at.x, at.y);
    }
    return true;
}

// --- TakeUseGamesBase ---

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddPickHint(int id, sSubGame* subGame, const std::string& itemName,
                                                        int count, const HintConditionPtr& condition)
{
    // The caller receives the same object the list holds, so a later SetCount on it changes the
    // registered hint.
    const HintPtr hint = boost::make_shared<cPickHint>(this, itemName, id, count, subGame);
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddClickHint(int id, sSubGame* subGame, const std::string& objectName,
                                                         int count, const HintConditionPtr& condition)
{
    const HintPtr hint = boost::make_shared<cClickHint>(this, objectName, id, count, subGame);
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddUseHint(int id, sSubGame* subGame, const std::string& itemName,
                                                       const std::string& targetName, int count,
                                                       const HintConditionPtr& condition)
{
    const HintPtr hint = boost::make_shared<cUseHint>(this, itemName, targetName, id, count, subGame);
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddLocationHint(sSubGame* subGame, const std::string& exitName,
                                                            sSubGame* targetSubGame,
                                                            const HintConditionPtr& condition)
{
    const HintPtr hint = boost::make_shared<cLocationHint>(this, exitName, subGame, targetSubGame);
    AddHint(hint, condition);
    return hint;
}

void TakeUseGamesBase::AddHint(const HintPtr& hint, const HintConditionPtr& condition)
{
    if (!hint)
        return;
    // This replaces any condition the hint had, and an empty one makes it unconditional.
    hint->SetCondition(condition);
    // The position in the list is the priority, both for showing and for receiving the player's
    // actions.
    mHints.push_back(hint);
}

void TakeUseGamesBase::RebuildHintDoneFlags()
{
    // Clearing first drops flags whose hints are no longer listed. Where ids repeat, the later
    // hint decides: if the first of two hints with id 7 is done and the second is not, flag 7 ends
    // as 0.
    HintDoneFlags.fill(0);
    for (const HintPtr& hint : mHints) {
        if (hint && IsValidHintId(hint->mId))
            HintDoneFlags[static_cast<size_t>(hint->mId)] = hint->mDone ? 1 : 0;
    }
}

bool TakeUseGamesBase::NotifyHintsClick(ActiveObject& object)
{
    const std::string name = object.GetName();
    // Looping by index with a copied pointer stays valid even if the list grows during the call.
    for (size_t i = 0; i < mHints.size(); ++i) {
        const HintPtr hint = mHints[i];
        // One click counts down one hint at most. A hint that is done or unavailable answers
        // false, so a later hint for the same object can take the click.
        if (hint && hint->OnClick(name.c_str()))
            return true;
    }
    return false;
}

void TakeUseGamesBase::NotifyHintsPick(const boost::shared_ptr<Item>& item)
{
    if (!item)
        return;
    const std::string name = item->GetName();
    for (size_t i = 0; i < mHints.size(); ++i) {
        const HintPtr hint = mHints[i];
        if (hint && hint->OnPick(name.c_str()))
            return;
    }
}

void TakeUseGamesBase::NotifyHintsUse(const std::string& itemName, ActiveObject& target)
{
    const std::string targetName = target.GetName();
    for (size_t i = 0; i < mHints.size(); ++i) {
        const HintPtr hint = mHints[i];
        // Both names must match, so a use of the right item on another object leaves the hint
        // untouched.
        if (hint && hint->OnUse(itemName.c_str(), targetName.c_str()))
            return;
    }
}

bool TakeUseGamesBase::UseHint()
{
    for (size_t i = 0; i < mHints.size(); ++i) {
        const HintPtr hint = mHints[i];
        // Show both tests and draws, so a true answer means the hint has been served and the
        // search must stop.
        if (!hint || !hint->Show())
            continue;
        if (hint->mKind == cHintBase::kKindLocation) {
            if (mHud)
                mHud->PlayHintEffect();
            // A location hint answers false although it was shown, so false does not tell the
            // caller that nothing happened.
            return false;
        }
        return true;
    }
    return false;
}

void TakeUseGamesBase::ShowLocationStartHint()
{
    // The text decides: when it is empty, the sound is not played either.
    if (mCurrentSubGame == nullptr || mCurrentSubGame->LocationStartHint.empty())
        return;
    const sSubGame& subGame = *mCurrentSubGame;
    if (!subGame.MajorHintSnd.empty())
        PlaySoundByName(subGame.MajorHintSnd.c_str(), 0, 1.0, false, -1.0f, false);
    if (subGame.MajorHintHighlight)
        ShowMessageAt(subGame.HighlightPos.x, subGame.HighlightPos.y, subGame.LocationStartHint, kStartHintFade);
    else
        ShowMessage(subGame.LocationStartHint, kStartHintFade);
}

}  // namespace Tesmi
