/*
 * Swaps a placeholder clip for a library indicator, lays a clickable object over it and switches
 * the pair on and off. SetUp builds everything once and then hands over to mMinigamePointerEnable,
 * which also lends the linked object the shared cursor and text and gives its own back on disable.
 * Reset goes through the same disable before it drops the objects, after which SetUp can run
 * again. The owner is held through mOwner and locked at each use, so the calls do nothing once it
 * is gone.
 */
#include "game/MinigamePointer.h"

#include <algorithm>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "game/HotSpotIndicator.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scenegraph/Clip.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::MinigamePointer)

namespace Tesmi {

// Shared by all pointers and read only while enabling, so a change reaches a pointer at its next
// enable.
int MinigamePointer::mHoverCursor = -1;
std::string MinigamePointer::mContextText;

namespace {

constexpr int kNarrowSide = 64;
constexpr int kLongSide = 104;

// The "Dir" variable of the placeholder, 0 to 3.
int DirectionOf(const Scene* scene, const std::string& path)
{
    // A missing variable gives 0, and a value out of range is clamped: 7 becomes 3.
    const boost::shared_ptr<TClipVar> dir = FindSceneObject<TClipVar>(scene, path + ".Dir");
    return dir ? std::clamp(dir->GetInt(), 0, 3) : 0;
}

}  // namespace

MinigamePointer::MinigamePointer()
{
    Reset();
}

MinigamePointer::MinigamePointer(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name)
    : mOwner(owner), mName(name ? name : "")
{
    Reset();
}

MinigamePointer::~MinigamePointer() = default;

bool MinigamePointer::SetUp(const boost::shared_ptr<ActiveObject>& linked, bool enable)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner || !owner->GetScene() || !owner->GetCurrentSubGame() || mObject)
        return false;
    Scene* scene = owner->GetScene();
    mPath = "_root." + mName;
    if (!scene->FindClip(mPath))
        return false;
    // Read before Replace, which puts the indicator in the placeholder's place. Direction 2 picks
    // "_library.Minigame2".
    const int direction = DirectionOf(scene, mPath);
    mIndicator = HotSpotIndicator::Replace(*scene, mPath, mName, "_library.Minigame" + std::to_string(direction));
    if (!mIndicator)
        return false;

    // Directions 0 and 2 give an object 64 wide and 104 high, 1 and 3 one 104 wide and 64 high.
    const bool upright = direction == 0 || direction == 2;
    const int width = upright ? kNarrowSide : kLongSide;
    const int height = upright ? kLongSide : kNarrowSide;
    mObject = owner->CreateActiveObjectWithCallback("_root", mName.c_str(), 0, 0, width, height, "", {});
    if (mObject) {
        mObject->SetSize(width, height, false);
        if (const auto button = mObject->GetButton())
            button->SetHandCursorOnHover(true);
        mObject->SetFollowClip(true);
        mObject->mGlimmering = false;
    }
    mLinkedObject = linked;
    owner->AttachArrowHover(mObject, mPath, scene);
    mPosition = HotSpotIndicator::Settle(*mIndicator);
    mSubScene = owner->GetCurrentSubGame()->mScene;
    // The linked object's own cursor and text are noted even when enable is false, because the
    // disable branch writes both back without an enable before it. Otherwise it would write the
    // defaults, -1 and an empty text.
    if (mLinkedObject) {
        if (const auto button = mLinkedObject->GetButton()) {
            mLinkedCursor = button->mHoverCursor;
            button->SetHandCursorOnHover(true);
        }
        mLinkedContext = mLinkedObject->mContext;
    }
    mMinigamePointerEnable(enable);
    return true;
}

bool MinigamePointer::SetUpWithCallback(const ActiveObject::ClickHandler& onClick, bool enable)
{
    // Stored before SetUp, since the enable at its end already reads it. With no linked object,
    // this is the handler the hot spot gets.
    mOnClick = onClick;
    return SetUp({}, enable);
}

void MinigamePointer::mMinigamePointerEnable(bool enable)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner)
        return;
    if (enable) {
        owner->AttachArrowHover(mLinkedObject, mPath, owner->GetScene());
        if (mObject) {
            if (!mContextText.empty())
                mObject->SetContext(mContextText);
            if (const auto button = mObject->GetButton())
                button->SetHoverCursor(mHoverCursor);
            // A click handler is never replaced by an empty one.
            const ActiveObject::ClickHandler& click = mLinkedObject ? mLinkedObject->mClickHandler : mOnClick;
            if (click)
                mObject->mClickHandler = click;
        }
        // What the linked object had is taken once: a second enable would
        // take what the first one lent.
        const bool lend = !mLending;
        if (mLinkedObject) {
            if (const auto button = mLinkedObject->GetButton()) {
                // Say the object's own cursor is 2 and the lent one 5: the first enable notes 2,
                // while a second one would note 5 and the disable could never bring 2 back.
                if (lend)
                    mLinkedCursor = button->mHoverCursor;
                button->SetHoverCursor(mHoverCursor);
            }
            if (!mContextText.empty()) {
                if (lend)
                    mLinkedContext = mLinkedObject->mContext;
                mLinkedObject->SetContext(mContextText);
            }
        }
        mLending = true;
        owner->PlaySoundByName(kEnableSound, 0, 1.0, false, 0, false);
        if (mIndicator)
            mSlide = HotSpotIndicator::SlideIn(*owner, mIndicator);
    } else {
        // Text and cursor return to the noted values, but the enter and leave handlers are
        // emptied, not set back to earlier ones.
        if (mLinkedObject) {
            mLinkedObject->SetContext(mLinkedContext);
            mLinkedObject->mLeaveHandler.clear();
            mLinkedObject->mEnterHandler.clear();
            if (const auto button = mLinkedObject->GetButton())
                button->SetHoverCursor(mLinkedCursor);
        }
        mLending = false;
    }
    if (mObject)
        mObject->mSetActive(enable);
    owner->mEnableImageB(mPath, mSubScene, enable);
}

void MinigamePointer::Reset()
{
    // Must come first: the disable needs the linked object and the hot spot's object, which the
    // lines below let go.
    mMinigamePointerEnable(false);
    mLinkedObject.reset();
    mIndicator.reset();
    mObject.reset();
}

void MinigamePointer::save(SaveOArchive& ar, unsigned int) const
{
    // load reads in this same order, with the click callback last; change both together.
    mOwner.Save(ar);
    ar << mName << mPath << mLinkedContext << mLinkedCursor << mObject << mLinkedObject << mIndicator
       << mPosition << mSlide << mSubScene;
    SaveCallback(ar, mOnClick);
}

void MinigamePointer::load(SaveIArchive& ar, unsigned int)
{
    mOwner.Load(ar);
    ar >> mName >> mPath >> mLinkedContext >> mLinkedCursor >> mObject >> mLinkedObject >> mIndicator >>
        mPosition >> mSlide >> mSubScene;
    LoadCallback(ar, mOnClick);
    // The flag is not in the record but derived: an active object means the values were already
    // lent, so the next enable must not note them as the linked object's own.
    mLending = mObject && mObject->mActive;
}

bool MinigamePointer::IsActive() const
{
    return mObject && mObject->mActive;
}

TESMI_REGISTER_CALLBACK(MinigamePointer, mMinigamePointerEnable);

}  // namespace Tesmi
