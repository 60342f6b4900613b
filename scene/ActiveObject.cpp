/*
 * Turns mouse and item events on a scene object into hint texts, sounds and calls of its stored
 * handlers. The event methods that run a handler first lock mSelf, so the object outlives a
 * handler that drops its other owners, and they run a copy of the handler. Entering and leaving
 * share two file-level variables that record which object filled the hover bubble last and with
 * what text. Saving and loading walk the same fields in the same order, so a change to one needs
 * the same change in the other.
 */
#include "scene/ActiveObject.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "core/ShownTextLog.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/cImageHitMap.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/ResourceRefs.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ActiveObject)

namespace Tesmi {

bool ActiveObject::sSharedFlag = true;

namespace {

// The object that filled the hover bubble last, and the text the bubble
// took from it; compared, never used.
const ActiveObject* gBubbleFiller = nullptr;
std::string gBubbleText;

}  // namespace

ActiveObject::ActiveObject()
{
    // The flag belongs to the class, so default-constructing one object clears it for all; load
    // then sets it from the record.
    sSharedFlag = false;
}

ActiveObject::ActiveObject(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene)
    : BaseObject(name, parentPath, scene)
{
}

ActiveObject::~ActiveObject()
{
    // A later object could be allocated at this address and would then pass for the one that
    // filled the bubble.
    if (gBubbleFiller == this)
        gBubbleFiller = nullptr;
}

boost::shared_ptr<ActiveObject> ActiveObject::Create(const char* name, const char* parentPath,
                                                     const boost::shared_ptr<Scene>& scene)
{
    const auto object = boost::make_shared<ActiveObject>(name, parentPath, scene);
    // The constructor cannot know its owning pointer, so the self reference is set here; without
    // it the locks in the event methods would hold nothing.
    object->SetSelf(object);
    return object;
}

bool ActiveObject::SetHitImage(Image* image, bool recreate)
{
    if (!BaseObject::SetHitImage(image, recreate))
        return false;
    // A map built for an earlier image would test the old picture.
    if (mButton->mHitMap && mButton->mHitMapImage != mButton->mUpImage)
        mButton->BuildHitMap(mButton->mUpImage);
    mButton->SetUseHitMap(true);
    // Kept in the object too, so that a saved game brings the alpha test back.
    mUseHitMap = true;
    return true;
}

bool ActiveObject::CreateButton(bool recreate)
{
    return SetSize(kDefaultSize, kDefaultSize, recreate);
}

void ActiveObject::DrawObject(Graphics* g)
{
    if (mDrawEnabled && mActive)
        BaseObject::DrawObject(g);
}

bool ActiveObject::SetHitImageByName(const std::string& imageId, bool recreate)
{
    return SetHitImage(imageId.empty() ? nullptr : FindResourceImage(imageId), recreate);
}

void ActiveObject::OnMouseDown()
{
    // OnClick's own hold ends when it returns, while the sound and the base call below still use
    // the object.
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    OnClick();
    // Tested after the handler has run, so a click that disables or deactivates the object makes
    // no sound.
    if (!mClickSound.empty() && mEnabled && mActive && mGame != nullptr)
        mGame->PlaySoundByName(mClickSound.c_str(), 0, 1.0, false, 0.0f, false);
    BaseObject::OnMouseDown();
}

void ActiveObject::OnRightMouseDown()
{
    OnRightClick();
}

// True only when a click handler ran; showing the hint text alone still gives false.
bool ActiveObject::OnClick()
{
    if (!mActive)
        return false;
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    if (mGame != nullptr) {
        const ShownTextLog::Owner owner(GetName());
        if (mShowHintOnClick && !mHint.empty()) {
            // A time of -1 selects the call that takes no display time.
            if (mHintTime == -1)
                mGame->ShowDescriptionText(mHint, kHintFadeTime);
            else
                mGame->ShowDescriptionEx(mHint, mHintTime, kHintFadeTime);
        }
        mGame->NotifyHintsClick(*this);
    }
    if (mClickHandler.empty())
        return false;
    // A copy runs, so that the handler may replace itself.
    const ClickHandler handler = mClickHandler;
    handler(*this);
    return true;
}

bool ActiveObject::OnRightClick()
{
    if (!mActive || mRightClickHandler.empty())
        return false;
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    const ClickHandler handler = mRightClickHandler;
    handler(*this);
    return true;
}

void ActiveObject::OnMouseEnter()
{
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    if (!mContext.empty() && mGame != nullptr) {
        const ShownTextLog::Owner owner(GetName());
        if (const std::shared_ptr<Hint> bubble = mGame->GetHoverHint()) {
            bubble->SetText(mContext);
            bubble->Show(mHoverTime);
            mShownHint = bubble.get();
            gBubbleFiller = this;
            // Read back from the bubble rather than copied from mContext, so that the comparison
            // on leaving is with the text as the bubble holds it.
            gBubbleText = bubble->GetText();
        }
    }
    BaseObject::OnMouseEnter();
    if (!mEnterHandler.empty()) {
        const HoverHandler handler = mEnterHandler;
        handler();
    }
    if (!mHoverClip.empty() && mGame != nullptr)
        mGame->mEnableImageA(mHoverClip, true);
}

void ActiveObject::OnMouseLeave()
{
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    if (mShownHint != nullptr) {
        // The screen has one bubble: leave it alone when another owner has
        // filled it since.
        const std::shared_ptr<Hint> bubble = mGame != nullptr ? mGame->GetHoverHint() : nullptr;
        // A null bubble fails the first test, as mShownHint is not null here, so GetText is never
        // reached through it.
        if (bubble.get() == mShownHint && gBubbleFiller == this && bubble->GetText() == gBubbleText) {
            bubble->FinishShow(false);
            gBubbleFiller = nullptr;
        }
        mShownHint = nullptr;
    }
    BaseObject::OnMouseLeave();
    if (!mLeaveHandler.empty()) {
        const HoverHandler handler = mLeaveHandler;
        handler();
    }
    if (!mHoverClip.empty() && mGame != nullptr)
        mGame->mEnableImageA(mHoverClip, false);
}

eUseResult ActiveObject::OnUseItem(boost::shared_ptr<Item>& item)
{
    if (!mActive || mUseHandler.empty())
        return eUseNone;
    const boost::shared_ptr<BaseObject> hold = mSelf.lock();
    const UseHandler handler = mUseHandler;
    // The item goes on by reference, so the handler can reset or replace the caller's pointer.
    return handler(*this, item);
}

cImageHitMap* ActiveObject::GetHitMap() const
{
    // A map without data counts as no map, which leaves ContainsPoint with the rectangle test
    // alone.
    if (!mButton || !mButton->mHitMap || mButton->mHitMap->mData.empty())
        return nullptr;
    return mButton->mHitMap.get();
}

bool ActiveObject::ContainsPoint(float x, float y) const
{
    if (!mActive)
        return false;
    const TesmiVector2 at = GetTranslationAbsolute();
    // The halving is done in integers: a width of 15 reaches 7 to either side of the centre, a
    // width of 16 reaches 8.
    const float halfWidth = static_cast<float>(mWidth / 2);
    const float halfHeight = static_cast<float>(mHeight / 2);
    if (x < at.x - halfWidth || x > at.x + halfWidth || y < at.y - halfHeight || y > at.y + halfHeight)
        return false;
    const cImageHitMap* map = GetHitMap();
    if (map == nullptr)
        return true;
    auto clamp = [](int value, int size) { return value < 0 ? 0 : (value > size - 1 ? size - 1 : value); };
    // The right and bottom edges count as inside but lie one past the last pixel. With width 16
    // centred on 100, x = 92 gives column 0 and x = 108 gives 16, which is clamped to 15.
    const int column = clamp(static_cast<int>(x - at.x + halfWidth), mWidth);
    const int row = clamp(static_cast<int>(y - at.y + halfHeight), mHeight);
    return map->HitTest(column, row, 128);
}

void ActiveObject::save(SaveOArchive& ar, unsigned int) const
{
    // The same marker stands before the base part, between it and this class's fields, and at the
    // end; load reads one at each of these places.
    const std::int32_t sentinel = kRecordSentinel;
    ar << sentinel;
    ar << boost::serialization::base_object<BaseObject>(*this);
    ar << sentinel;
    ar << mSpareFlag << mShowHintOnClick;
    ar << mClickSound;
    ar << sSharedFlag;
    SaveCallback(ar, mUseHandler);
    SaveCallback(ar, mClickHandler);
    SaveCallback(ar, mRightClickHandler);
    SaveCallback(ar, mEnterHandler);
    SaveCallback(ar, mLeaveHandler);
    ar << sentinel;
}

void ActiveObject::load(SaveIArchive& ar, unsigned int)
{
    ReadObjectSentinel(ar);
    ar >> boost::serialization::base_object<BaseObject>(*this);
    ReadObjectSentinel(ar);
    ar >> mSpareFlag >> mShowHintOnClick;
    ar >> mClickSound;
    // Every record carries the class-wide flag, so the object loaded last decides its value.
    ar >> sSharedFlag;
    LoadCallback(ar, mUseHandler);
    LoadCallback(ar, mClickHandler);
    LoadCallback(ar, mRightClickHandler);
    LoadCallback(ar, mEnterHandler);
    LoadCallback(ar, mLeaveHandler);
    ReadObjectSentinel(ar);
    // The hover clip is not in the record, so it is emptied here and must be set again after
    // loading.
    mHoverClip.clear();
}

}  // namespace Tesmi
