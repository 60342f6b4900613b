/*
 * Puts an indicator clip on a location's exit and ties its hover behaviour to an exit object.
 * SetUp swaps the placeholder for the library clip, stores clip, object and position, then hands
 * over to Enable. Enable reaches the scene only through the locked owner and does nothing once the
 * owner is gone. Reset switches the spot off and drops the object and clip, after which SetUp can
 * run again.
 */
#include "game/ChangeLocationPtr.h"

#include <boost/serialization/shared_ptr.hpp>

#include "game/HotSpotIndicator.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"

namespace Tesmi {

int ChangeLocationPtr::mHoverCursor = -1;

ChangeLocationPtr::ChangeLocationPtr()
{
    Reset();
}

ChangeLocationPtr::ChangeLocationPtr(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name,
                                     const char* kind, const char* sound)
    : mOwner(owner), mName(name ? name : ""), mKind(kind ? kind : ""), mSound(sound ? sound : "")
{
    Reset();
}

ChangeLocationPtr::~ChangeLocationPtr() = default;

bool ChangeLocationPtr::SetUp(const boost::shared_ptr<ActiveObject>& object, bool enable)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner || !owner->GetScene())
        return false;
    Scene* scene = owner->GetScene();
    // With mName "exit" and mKind "arrow", "_library.arrow" takes the place of "_root.exit".
    mPath = "_root." + mName;
    const boost::shared_ptr<ClipBase> indicator =
        HotSpotIndicator::Replace(*scene, mPath, mName, "_library." + mKind);
    // A failure here leaves the previous mIndicator and mObject in place.
    if (!indicator)
        return false;
    mIndicator = indicator;
    mObject = object;
    if (mObject)
        if (const auto button = mObject->GetButton())
            button->SetHandCursorOnHover(true);
    mPosition = HotSpotIndicator::Settle(*mIndicator);
    // Comes last because Enable reads mObject, mPath and mIndicator.
    Enable(enable);
    return true;
}

void ChangeLocationPtr::Enable(bool enable)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner)
        return;
    if (enable) {
        owner->AttachArrowHover(mObject, mPath, owner->GetScene());
        if (!mSound.empty())
            owner->PlaySoundByName(mSound.c_str(), 0, 1.0, false, 0, false);
        if (mObject)
            if (const auto button = mObject->GetButton())
                button->SetHoverCursor(mHoverCursor);
        if (mIndicator)
            mSlide = HotSpotIndicator::SlideIn(*owner, mIndicator);
    } else if (mObject) {
        // Empties both hover handlers entirely; the click handler is untouched.
        mObject->mLeaveHandler.clear();
        mObject->mEnterHandler.clear();
    }
    owner->mEnableImageA(mPath, enable);
}

void ChangeLocationPtr::save(SaveOArchive& ar, unsigned int) const
{
    mOwner.Save(ar);
    ar << mName << mPath << mKind << mSound << mObject << mIndicator << mPosition;
}

void ChangeLocationPtr::load(SaveIArchive& ar, unsigned int)
{
    mOwner.Load(ar);
    // Must read in exactly the order save writes.
    ar >> mName >> mPath >> mKind >> mSound >> mObject >> mIndicator >> mPosition;
}

void ChangeLocationPtr::Reset()
{
    // Goes first, since Enable needs mObject to clear its handlers.
    Enable(false);
    mObject.reset();
    mIndicator.reset();
}

}  // namespace Tesmi
