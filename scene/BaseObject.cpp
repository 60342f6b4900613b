#include "scene/BaseObject.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "core/LookupLog.h"
#include "core/StringUtils.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TTransformTree.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::BaseObject::BaseRenderDelegate)

namespace Tesmi {

namespace {

std::array<BaseObject*, kBaseObjectTableSize> gObjectTable{};

// The button whose event is running, and buttons dropped during such an
// event: they live until the next event starts, so that the button's own
// handling after the object's handler never runs on a freed widget.
ButtonEx* gDispatchingButton = nullptr;
std::vector<boost::shared_ptr<ButtonEx>> gRetiredButtons;

bool InTable(int index)
{
    return index >= 0 && index < kBaseObjectTableSize;
}

}  // namespace

BaseObject* GetBaseObject(int index)
{
    return InTable(index) ? gObjectTable[static_cast<size_t>(index)] : nullptr;
}

BaseObjectRef FindBaseObjectAfter(int start, const char* name)
{
    if (name == nullptr)
        return {};
    for (int i = start < 0 ? 0 : start + 1; i < kBaseObjectTableSize; ++i) {
        const BaseObject* object = gObjectTable[static_cast<size_t>(i)];
        if (object != nullptr && object->mName == name)
            return BaseObjectRef(object->mIndex);
    }
    return {};
}

int BaseObject::Register(BaseObject* object)
{
    for (int i = 0; i < kBaseObjectTableSize; ++i) {
        if (gObjectTable[static_cast<size_t>(i)] == nullptr) {
            gObjectTable[static_cast<size_t>(i)] = object;
            return i;
        }
    }
    return -1;
}

bool BaseObject::RegisterAt(BaseObject* object, int index)
{
    if (!InTable(index) || gObjectTable[static_cast<size_t>(index)] != nullptr)
        return false;
    gObjectTable[static_cast<size_t>(index)] = object;
    return true;
}

void BaseObject::BaseRenderDelegate::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (BaseObject* object = GetBaseObject(mIndex))
        object->Draw(g, matrix);
}

void BaseObject::BaseRenderDelegate::SetTransform(const TesmiTransform2D& world)
{
    if (!mFollow)
        return;
    if (BaseObject* object = GetBaseObject(mIndex)) {
        const TesmiVector2 at = world.GetTranslation();
        object->SetPosition(at.x, at.y);
    }
}

BaseObject::BaseObject() : mTransform(boost::make_shared<TTransformTree>()) {}

BaseObject::BaseObject(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene)
    : mTransform(boost::make_shared<TTransformTree>())
{
    mIndex = Register(this);
    mScene = scene;
    if (name != nullptr && *name != '\0') {
        mName = name;
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "BaseObject%02d", mIndex);
        mName = buffer;
    }
    if (parentPath != nullptr && *parentPath != '\0')
        mParentPath = parentPath;
    AttachToScene();
}

BaseObject::~BaseObject()
{
    if (InTable(mIndex) && gObjectTable[static_cast<size_t>(mIndex)] == this)
        gObjectTable[static_cast<size_t>(mIndex)] = nullptr;
    if (!mOriginal.original)
        return;
    DetachFromScene();
    DestroyButton();
}

void BaseObject::Draw(Graphics* g, const TesmiTransform2D*)
{
    if (!mDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawInContainer(Graphics* g)
{
    if (mDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawObject(Graphics*) {}

void BaseObject::SetGlimmerImage(Image* image)
{
    if (image != nullptr && mButton)
        mButton->mGlimmerImage = image;
}

Image* BaseObject::GetGlimmerImage() const { return mButton ? mButton->mGlimmerImage : nullptr; }

void BaseObject::DrawGlimmer(Graphics* g, const TesmiTransform2D& matrix) const
{
    Image* image = GetGlimmerImage();
    if (!mGlimmering || image == nullptr || g == nullptr)
        return;
    g->DrawImageTransformed(image, matrix, 0, 0);
}

void BaseObject::OnMouseDown() { mPressed = true; }
void BaseObject::OnRightMouseDown() {}
void BaseObject::OnMouseUp() { mPressed = false; }
void BaseObject::OnMouseEnter() { mHovered = true; }
void BaseObject::OnMouseLeave() { mHovered = false; }

bool BaseObject::AttachToScene()
{
    if (mScene.expired())
        return false;
    if (!mDelegate)
        mDelegate = boost::make_shared<BaseRenderDelegate>(mIndex, false);
    // An object is shown through a clip of its name only when the scene file
    // has one; without it the container draws it (an item made straight into
    // the bar, for one, has none).
    const LookupLog::Optional optional;
    DetachFromScene();
    const boost::shared_ptr<Clip> clip = GetClip();
    if (!clip || clip->GetContent())
        return false;
    clip->SetContent(mDelegate);
    return true;
}

void BaseObject::DetachFromScene()
{
    if (!mDelegate)
        return;
    // A scene being cleared has let its clips go (the object goes with
    // them): there is no clip left to look up.
    const boost::shared_ptr<Scene> scene = mScene.lock();
    if (!scene || !scene->GetRoot())
        return;
    // Not attached when the scene file has no clip of its name.
    const LookupLog::Optional optional;
    const boost::shared_ptr<Clip> clip = GetClip();
    if (clip && clip->GetContent() == mDelegate)
        clip->SetContent({});
}

boost::shared_ptr<Clip> BaseObject::GetClip() const
{
    const boost::shared_ptr<Scene> scene = mScene.lock();
    return scene ? scene->FindClip(mParentPath + "." + mName) : boost::shared_ptr<Clip>();
}

bool BaseObject::SetName(const std::string& name)
{
    DetachFromScene();
    mName = name;
    return AttachToScene();
}

void BaseObject::SetFollowClip(bool follow)
{
    if (mDelegate)
        mDelegate->mFollow = follow;
}

bool BaseObject::CreateButton(bool recreate)
{
    return MakeButton(recreate);
}

bool BaseObject::MakeButton(bool recreate)
{
    if (recreate || !mButton) {
        DestroyButton();
        if (mGame == nullptr)
            return false;
        mButton = boost::make_shared<ButtonEx>(kObjectButtonIdBase + mIndex, mGame);
    }
    mButton->SetFont(mGame->GetButtonFont());
    mButton->SetVisible(false);
    mButton->SetUseHitMap(mUseHitMap);
    mButton->SetHandCursorOnHover(false);
    mWidth = 1;
    mHeight = 1;
    if (mButton->GetParent() == nullptr)
        mGame->AddOwnedWidget(mButton.get(), mGame->GetManager());
    ApplyButtonState();

    // Each event holds the object while it runs, so a handler may drop the
    // last owner of the object (or destroy its button) safely. The weak self
    // reference is empty for objects not owned through a shared pointer;
    // those are called directly.
    const boost::weak_ptr<BaseObject> self = mSelf;
    const bool owned = !(self.owner_before(boost::weak_ptr<BaseObject>()) ||
                         boost::weak_ptr<BaseObject>().owner_before(self));
    BaseObject* raw = this;
    ButtonEx* button = mButton.get();
    auto bind = [self, owned, raw, button](void (BaseObject::*event)()) {
        return [self, owned, raw, button, event] {
            ButtonEx* const outer = gDispatchingButton;
            if (outer == nullptr)
                gRetiredButtons.clear();
            gDispatchingButton = button;
            if (!owned) {
                (raw->*event)();
            } else if (const boost::shared_ptr<BaseObject> hold = self.lock()) {
                ((*hold).*event)();
            }
            gDispatchingButton = outer;
        };
    };
    mButton->SetMouseDownCallback(bind(&BaseObject::OnMouseDown));
    mButton->SetRightMouseDownCallback(bind(&BaseObject::OnRightMouseDown));
    mButton->SetClickCallback(bind(&BaseObject::OnMouseUp));
    mButton->SetMouseEnterCallback(bind(&BaseObject::OnMouseEnter));
    mButton->SetMouseLeaveCallback(bind(&BaseObject::OnMouseLeave));
    return true;
}

void BaseObject::CentreButton()
{
    if (!mButton)
        return;
    const TesmiVector2 at = GetTranslationAbsolute();
    mButton->Move(at.x - static_cast<float>(mWidth / 2), at.y - static_cast<float>(mHeight / 2));
}

bool BaseObject::SetSize(int width, int height, bool recreate)
{
    if (!MakeButton(recreate))
        return false;
    mButton->ResizeWithHitRect(0, 0, width, height);
    mWidth = width;
    mHeight = height;
    CentreButton();
    return true;
}

bool BaseObject::SetHitImage(Image* image, bool recreate)
{
    if (!MakeButton(recreate))
        return false;
    mButton->mUpImage = image;
    if (image != nullptr) {
        mButton->ResizeWithHitRect(0, 0, image->GetWidth(), image->GetHeight());
        mWidth = static_cast<int>(GetImageWidth(image));
        mHeight = static_cast<int>(GetImageHeight(image));
    }
    CentreButton();
    return true;
}

void BaseObject::SetUseHitMap(bool use)
{
    mUseHitMap = use;
    if (mButton && (!use || mButton->mUpImage != nullptr))
        mButton->SetUseHitMap(use);
}

void BaseObject::SetPosition(float x, float y)
{
    mTransform->SetTranslation(x, y);
    CentreButton();
}

void BaseObject::UpdateButtonRect()
{
    if (!mButton)
        return;
    mButton->SetHitRect(TRect<int>(0, 0, mWidth, mHeight));
    CentreButton();
}

void BaseObject::BuildHitMap(Image* image)
{
    if (image != nullptr && mButton)
        mButton->BuildHitMap(image);
}

void BaseObject::BringButtonToFront()
{
    if (mButton && mButton->GetParent() != nullptr)
        mButton->GetParent()->BringToFront(mButton.get());
}

void BaseObject::DestroyButton()
{
    if (!mButton)
        return;
    if (mButton->GetParent() != nullptr)
        mButton->GetParent()->RemoveWidget(mButton.get());
    if (mButton.get() == gDispatchingButton)
        gRetiredButtons.push_back(mButton);
    mButton.reset();
}

void BaseObject::ApplyButtonState()
{
    if (!mButton)
        return;
    mButton->SetDisabled(!(mVisible && mEnabled && mActive));
    mButton->SetHitWhenHidden(mVisible);
}

void BaseObject::SetHidden(bool hide)
{
    if (mVisible == !hide)
        return;
    mVisible = !hide;
    ApplyButtonState();
}

void BaseObject::SetDisabled(bool disabled)
{
    mEnabled = !disabled;
    ApplyButtonState();
}

void BaseObject::mSetActive(bool active)
{
    if (mHovered)
        OnMouseLeave();
    mActive = active;
    ApplyButtonState();
}

TesmiVector2 BaseObject::GetTranslationAbsolute() const
{
    return mTransform->GetTranslationAbsolute();
}

TGameBaseWidget::SystemPtr BaseObject::SpawnParticles(const std::string& id, bool drawnByManager)
{
    if (id.empty() || mGame == nullptr)
        return {};
    const TesmiVector2 at = GetTranslationAbsolute();
    return mGame->SpawnParticle(id, at.x, at.y, drawnByManager);
}

void ReadObjectSentinel(SaveIArchive& ar)
{
    std::int32_t sentinel = 0;
    ar >> sentinel;
    if (sentinel != BaseObject::kRecordSentinel)
        throw 0;
}

void BaseObject::BaseRenderDelegate::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TUpdatable>(*this);
    const std::int32_t index = mIndex;
    ar << index << mFollow;
}

void BaseObject::BaseRenderDelegate::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TUpdatable>(*this);
    std::int32_t index = -1;
    ar >> index >> mFollow;
    mIndex = index;
}

void BaseObject::save(SaveOArchive& ar, unsigned int) const
{
    const std::int32_t sentinel = kRecordSentinel;
    ar << sentinel;
    ar << boost::serialization::base_object<TRenderable>(*this);
    ar << sentinel << sentinel;
    const std::int32_t width = mWidth, height = mHeight, hintTime = mHintTime;
    ar << width << height << hintTime;
    ar << mHint << mContext;
    ar << mHoverTime << mReservedValue;
    const TesmiVector2 position = GetTranslationAbsolute();
    ar << position;
    ar << mDrawnByContainer << mReservedFlag << mDrawEnabled << mPressed << mHovered << mVisible << mEnabled
       << mActive << mUseHitMap << mGlimmering;
    ar << mName << mParentPath;
    ar << mDelegate;
    const std::int32_t index = mIndex;
    ar << index;
    ar << mScene << mSelf;
    const std::uint8_t hasButton = mButton ? 1 : 0;
    ar << hasButton;
    if (mButton) {
        const bool disabled = mButton->mDisabled;
        const std::int32_t cursor = mButton->mHoverCursor;
        ar << disabled << cursor;
        SaveImageRef(ar, mButton->mUpImage);
    }
    ar << sentinel;
}

void BaseObject::load(SaveIArchive& ar, unsigned int)
{
    ReadObjectSentinel(ar);
    ar >> boost::serialization::base_object<TRenderable>(*this);
    ReadObjectSentinel(ar);
    ReadObjectSentinel(ar);
    std::int32_t width = 1, height = 1, hintTime = -1;
    ar >> width >> height >> hintTime;
    mWidth = width, mHeight = height, mHintTime = hintTime;
    ar >> mHint >> mContext;
    ar >> mHoverTime >> mReservedValue;
    TesmiVector2 position;
    ar >> position;
    ar >> mDrawnByContainer >> mReservedFlag >> mDrawEnabled >> mPressed >> mHovered >> mVisible >> mEnabled >>
        mActive >> mUseHitMap >> mGlimmering;
    ar >> mName >> mParentPath;
    ar >> mDelegate;
    std::int32_t index = -1;
    ar >> index;
    ar >> mScene >> mSelf;
    std::uint8_t hasButton = 0;
    bool disabled = false;
    std::int32_t cursor = -1;
    Image* image = nullptr;
    ar >> hasButton;
    if (hasButton) {
        ar >> disabled >> cursor;
        LoadImageRef(ar, image);
    }
    ReadObjectSentinel(ar);

    // The table entry before anything else, so that a refused object has
    // made no button. An index outside the table (an object saved while
    // unregistered, or a damaged file) leaves the object unregistered.
    if (InTable(index)) {
        if (!RegisterAt(this, index))
            throw 0;
        mIndex = index;
    } else {
        mIndex = -1;
    }

    mGame = dynamic_cast<TakeUseGamesBase*>(GamesBase::GetCurrentGame());
    if (hasButton) {
        // Making the button may switch the alpha test on; the stored choice wins.
        const bool useHitMap = mUseHitMap;
        if (image != nullptr)
            SetHitImage(image, true);
        else
            SetSize(mWidth, mHeight, true);
        mUseHitMap = useHitMap;
        if (mButton) {
            mButton->SetDisabled(disabled);
            mButton->SetHoverCursor(cursor);
            // As SetUseHitMap: an alpha test without an image would refuse every point.
            if (!mUseHitMap || mButton->mUpImage != nullptr)
                mButton->SetUseHitMap(mUseHitMap);
        }
    }
    SetPosition(position.x, position.y);
}

TESMI_REGISTER_CALLBACK(BaseObject, mSetActive);

}  // namespace Tesmi
