/*
 * Keeps an item's picture, size, button, coordinate space and glimmer in step with the one number
 * that says where it is. SetState and EnterList both go through ApplyStateImage, which compares
 * the new state with the old one in mState, so mState is written only after it returns;
 * SetGlimmering reads the new mState and comes last. DrawObject then draws the chosen picture with
 * the effects that follow the item. Sounds and hints go through mGame and are skipped while it is
 * null. Loading reuses ApplyStateImage with the position mapping turned off.
 */
#include "scenegraph/SaveArchive.h"
#include "game/Item.h"

#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include "animation/flarnParticleSystem.h"
#include "core/IZoomManager.h"
#include "core/ShownTextLog.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/ItemContainer.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/ParticleSystemRef.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TTransformTree.h"

// Boost generates the code for saving through base pointers here, for the archive types declared
// so far, so the archive header has to be included above.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::Item)

namespace Tesmi {

namespace {

// States whose position is kept in window coordinates.
bool InWindowSpace(int state)
{
    return state == Item::kInInventory || state == Item::kInList;
}

bool HasGlimmerSlot(int state)
{
    // States 0 to 3 have an entry in mGlimmerImages; 4, 5 and a damaged number read from a file
    // have none, so this test must come before any indexing by state.
    return state >= 0 && state < Item::kGlimmerStates;
}

constexpr float kHoverSeconds = 4.0f;
constexpr float kHintFade = 0.2f;

}  // namespace

const std::string Item::PARTICLE_ITEM_FLOATING = "PARTICLE_ITEM_FLOATING";

boost::shared_ptr<Item> Item::Create(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene,
                                     Image* layImage, Image* iconImage, Image* texImage,
                                     const std::string& pickSound, const std::string& dropSound)
{
    boost::shared_ptr<Item> item(
        new Item(name, parentPath, scene, layImage, iconImage, texImage, pickSound, dropSound));
    // A shared pointer to the item exists only from here on, so the self link cannot be set inside
    // the constructor.
    item->SetSelf(item);
    return item;
}

Item::RenderablePtr Item::MakeRenderable(Image* image)
{
    RenderablePtr renderable = boost::make_shared<TImageExRenderable>(image);
    renderable->SetColorized(true);
    return renderable;
}

Item::Item()
{
    // mState already starts as kInScene and there are no pictures yet, so this plays no sound,
    // maps nothing and leaves the width at 1 until load fills the item.
    SetState(kInScene);
}

Item::Item(const char* name, const char* parentPath, const boost::shared_ptr<Scene>& scene, Image* layImage,
           Image* iconImage, Image* texImage, const std::string& pickSound, const std::string& dropSound)
    : BaseObject(name, parentPath, scene),
      mSlotRenderable(MakeRenderable(texImage)),
      mIconRenderable(MakeRenderable(iconImage)),
      mSceneRenderable(MakeRenderable(layImage)),
      PickSound(pickSound),
      DropSound(dropSound),
      mState(kNoState)
{
    // The old state is kNoState here, so no sound is played, the cursor is left alone and the
    // position is not mapped; the scene picture and its size are taken.
    SetState(kInScene);
}

Item::~Item()
{
    // Only a held item stands in for the system cursor; other items leave
    // the cursor to whatever is held now.
    if (mState == kOnCursor) {
        if (TesmiAppBase* app = App())
            app->SetCursorVisible(true);
    }
    DestroyButton();
}

TesmiAppBase* Item::App() const
{
    if (mGame != nullptr && mGame->GetApp() != nullptr)
        return mGame->GetApp();
    // The cast gives null when there is no application or it is of another type, so callers test
    // the result.
    return dynamic_cast<TesmiAppBase*>(System::GetApplication().get());
}

// ---------------------------------------------------------------- state

void Item::SetState(int state)
{
    // Only a real crossing into or out of kOnCursor plays a sound and switches the system cursor.
    // Going from 1 to 2 plays PickSound and hides it, 2 to 3 plays DropSound and shows it, and 2
    // to 2 does neither.
    const int old = mState;
    if (old != kOnCursor && state == kOnCursor) {
        PlayPickSound();
        if (TesmiAppBase* app = App())
            app->SetCursorVisible(false);
    } else if (old == kOnCursor && state != kOnCursor) {
        PlayDropSound();
        if (TesmiAppBase* app = App())
            app->SetCursorVisible(true);
    }
    // Must run before mState is written, because it reads the old state there. With mState already
    // 1, a move from 0 to 1 would look like no crossing and the position would stay in game
    // coordinates.
    ApplyStateImage(state, true);
    mState = state;
    mDrawnByContainer = state == kInInventory || state == kInSlot || state == kInList;
    // Follows the assignment because it picks the picture by the new mState. An item in a slot
    // glimmers only if that state has a picture of its own.
    SetGlimmering(state == kInScene || (state == kInSlot && mGlimmerImages[kInSlot] != nullptr));
}

// Differs from SetState(kInList) in that an item leaving the cursor plays no drop sound.
void Item::EnterList()
{
    ApplyStateImage(kInList, true);
    if (mState == kOnCursor) {
        if (TesmiAppBase* app = App())
            app->SetCursorVisible(true);
    }
    mState = kInList;
    mDrawnByContainer = true;
    SetGlimmering(false);
}

// Works from the state in mState to the one passed in, and does not store the new one; that is
// left to the caller.
void Item::ApplyStateImage(int state, bool convert)
{
    switch (state) {
    case kInScene:
        mCurrentRenderable = mSceneRenderable;
        break;
    case kInInventory:
    case kOnCursor:
        mCurrentRenderable = mIconRenderable;
        break;
    case kInSlot:
    case kInList:
        mCurrentRenderable = mSlotRenderable;
        break;
    default:
        mCurrentRenderable.reset();
        break;
    }

    if (mCurrentRenderable) {
        mWidth = mCurrentRenderable->GetCellWidth();
        mHeight = mCurrentRenderable->GetCellHeight();
    } else {
        mWidth = 1;
    }
    if (mCurrentRenderable && mButton)
        mButton->mUpImage = mCurrentRenderable->GetImage();

    const bool wasWindow = InWindowSpace(mState);
    const bool toWindow = InWindowSpace(state);
    // The position is mapped only when the two spaces are crossed: 0 to 1 maps to the window, 1 to
    // 2 maps back to the game, while 1 to 4 and 0 to 3 move nothing. kNoState belongs to neither
    // side, so entering it changes no position.
    const bool toGame = state == kInScene || state == kOnCursor || state == kInSlot;
    if (toWindow && !wasWindow) {
        if (convert) {
            if (const auto zoom = System::GetZoomManager())
                mTransform->SetTranslationV(zoom->GameToWindow(mTransform->GetTranslation()));
        }
        if (mButton)
            mButton->SetGuiLayer(true);
    } else if (toGame && wasWindow) {
        if (convert) {
            if (const auto zoom = System::GetZoomManager())
                mTransform->SetTranslationV(zoom->WindowToGame(mTransform->GetTranslation()));
        }
        if (mButton)
            mButton->SetGuiLayer(false);
    }
    // The button takes the size, and the position the mapping gave.
    UpdateButtonRect();
    // Acts on the picture chosen above, so it has to come after the switch: filtering is off in
    // states 0 and 1 and on in 2, 3 and 4.
    SetSmoothing(state != kInScene && state != kInInventory);
}

void Item::SetStateGlimmerImage(int state, Image* image)
{
    if (!HasGlimmerSlot(state))
        return;
    mGlimmerImages[static_cast<size_t>(state)] = image;
    // A picture for another state waits in the array until SetGlimmering runs in that state.
    if (state == mState)
        SetGlimmerImage(image);
}

Image* Item::GetStateGlimmerImage(int state) const
{
    return HasGlimmerSlot(state) ? mGlimmerImages[static_cast<size_t>(state)] : nullptr;
}

void Item::SetGlimmering(bool on)
{
    // The flag is stored whatever the state, but the picture is replaced only when the state has
    // one; otherwise the former picture stays.
    mGlimmering = on;
    if (HasGlimmerSlot(mState) && mGlimmerImages[static_cast<size_t>(mState)] != nullptr)
        SetGlimmerImage(mGlimmerImages[static_cast<size_t>(mState)]);
}

void Item::SetSmoothing(bool on)
{
    if (mCurrentRenderable)
        mCurrentRenderable->SetFiltering(on);
}

void Item::UseIconHitImage()
{
    SetHitImage(mIconRenderable ? mIconRenderable->GetImage() : nullptr, false);
}

void Item::SetUseHitMapFromState(bool use, bool)
{
    SetUseHitMap(use);
    BuildHitMap(mCurrentRenderable ? mCurrentRenderable->GetImage() : nullptr);
}

bool Item::CreateButton(bool recreate)
{
    return SetHitImage(mSlotRenderable ? mSlotRenderable->GetImage() : nullptr, recreate);
}

// ---------------------------------------------------------------- position and effects

void Item::SetItemPosition(float x, float y)
{
    BaseObject::SetPosition(x, y);
    const TesmiTransform2D at = TesmiTransform2D::MakeTranslation(x, y);
    if (mEffect)
        mEffect->SetTransform(at, false);
    if (mUnderEffect)
        mUnderEffect->SetTransform(at, false);
}

// Goes through SetItemPosition so that the attached effects move along with the item.
void Item::MoveBy(float dx, float dy)
{
    const TesmiVector2 at = mTransform->GetTranslation();
    SetItemPosition(at.x + dx, at.y + dy);
}

void Item::AttachEffect(const std::string& particleId)
{
    // The old system is stopped before its pointer is overwritten, while the item can still reach
    // it.
    StopEffect();
    mEffect = SpawnParticles(particleId, false);
}

void Item::StopEffect()
{
    if (!mEffect)
        return;
    // The pointer is kept, so DrawObject goes on rendering the stopped system until AttachEffect
    // replaces it.
    mEffect->Stop(false);
    mEffect->SetInfinite(false);
}

void Item::StartFloatingEffect()
{
    if (mEnabled)
        AttachEffect(PARTICLE_ITEM_FLOATING);
}

void Item::SpawnUnderEffect(const std::string& particleId)
{
    if (mGame == nullptr)
        return;
    // The absolute position is needed for an item under a moved parent; the local one would leave
    // out the parent's offset.
    const TesmiVector2 at = GetTranslationAbsolute();
    mUnderEffect = mGame->SpawnParticle(particleId, at.x, at.y, false);
}

// ---------------------------------------------------------------- sounds and animation

void Item::PlaySoundId(const std::string& id)
{
    if (!id.empty() && mGame != nullptr)
        mGame->PlaySoundByName(id.c_str(), 0, 1.0, false, 0.0f, false);
}

void Item::PlayPickSound() { PlaySoundId(PickSound); }
void Item::PlayDropSound() { PlaySoundId(DropSound); }
void Item::PlayGatherSound() { PlaySoundId(GatherSound); }

void Item::PlayUseAnimation()
{
    if (mUseAnimation && mGame != nullptr)
        mUseAnimation(mTransform, &mGame->GetCommandManager());
}

// ---------------------------------------------------------------- drawing and pointer

void Item::DrawObject(Graphics* g)
{
    if (!mDrawEnabled || !mEnabled || !mActive || g == nullptr)
        return;
    // From here on g is the interface graphics for states 1 and 2, for the base drawing as well as
    // for the picture and effects.
    if (mState == kInInventory || mState == kOnCursor)
        g = GetGuiGraphics(g);
    BaseObject::DrawObject(g);

    // Use animations hang their nodes under the item's own: the deepest
    // first child carries the matrix the item is drawn with.
    boost::shared_ptr<TTransformTree> node = mTransform;
    while (node->GetChildCount() > 0)
        node = node->GetChild(0);
    // The two scales multiply: 0.5 and 3 draw the item at 1.5 times its size.
    const float scale = mScale * mScale2;
    TesmiTransform2D matrix = TesmiTransform2D::MakeScale(scale, scale).Multiply(node->GetWorldMatrix());
    // A carried item keeps its position in game coordinates but is drawn on the interface
    // graphics, so only this local matrix is mapped. In state 1 the stored position was already
    // mapped by ApplyStateImage, and mapping it here would do so twice.
    if (mState == kOnCursor) {
        if (const auto zoom = System::GetZoomManager())
            matrix.SetTranslation(zoom->GameToWindow(matrix.GetTranslation()));
    }

    // The order sets the layers: this effect lies under the picture, then come the glimmer and the
    // other effect on top.
    if (mUnderEffect) {
        mUnderEffect->SetTransform(matrix, true);
        mUnderEffect->Render(g);
    }
    if (mCurrentRenderable) {
        mCurrentRenderable->SetColor(mColor);
        mCurrentRenderable->Draw(g, &matrix);
    }
    DrawGlimmer(g, matrix);
    if (mEffect) {
        mEffect->SetTransform(matrix, true);
        mEffect->Render(g);
    }
}

void Item::OnMouseDown()
{
    if (!mHint.empty() && mGame != nullptr) {
        mHintTime = -1;
        const ShownTextLog::Owner owner(GetName());
        mGame->ShowDescriptionText(mHint, kHintFade);
    }
    BaseObject::OnMouseDown();
}

void Item::OnMouseEnter()
{
    if (!mActive)
        return;
    // The link is weak, so an item whose container is gone simply reports to nobody.
    if (const boost::shared_ptr<ItemContainer> holder = mHolder.lock())
        holder->OnItemMouseOver(this);
    if (!mContext.empty() && mState != kOnCursor && !mHeld && mGame != nullptr) {
        if (const std::shared_ptr<Hint> hint = mGame->GetHoverHint()) {
            const ShownTextLog::Owner owner(GetName());
            hint->SetText(mContext);
            hint->Show(kHoverSeconds);
            // Remembers which hint this item opened, so that OnMouseLeave can tell it from
            // another.
            mShownHint = hint.get();
        }
    }
    BaseObject::OnMouseEnter();
}

void Item::OnMouseLeave()
{
    if (!mActive)
        return;
    if (const boost::shared_ptr<ItemContainer> holder = mHolder.lock())
        holder->OnItemMouseLeave(this);
    if (mShownHint != nullptr && mGame != nullptr) {
        const std::shared_ptr<Hint> hint = mGame->GetHoverHint();
        // The remembered pointer is only compared, and the call goes through the hint the game
        // holds now. If that is null or another hint, nothing is closed.
        if (hint.get() == mShownHint) {
            hint->FinishShow(false);
            mShownHint = nullptr;
        }
    }
    BaseObject::OnMouseLeave();
}

// ---------------------------------------------------------------- record

void Item::save(SaveOArchive& ar, unsigned int) const
{
    // load reads the fields in exactly this order; a field added, removed or moved here needs the
    // same change there.
    ar << boost::serialization::base_object<BaseObject>(*this);
    ar << mSlotRenderable << mIconRenderable << mSceneRenderable;
    SaveParticleSystemRef(ar, mUnderEffect);
    SaveParticleSystemRef(ar, mEffect);
    ar << mCurrentRenderable;
    ar << mType << mHeld << mPickable;
    // Written with a fixed width so that the record does not depend on the size of int; load reads
    // the same type.
    const std::int32_t state = mState;
    ar << state;
    for (Image* image : mGlimmerImages)
        SaveImageRef(ar, image);
    ar << PickSound << DropSound << GatherSound;
    ar << mScale << mScale2 << mColor;
    SaveCallback(ar, mUseAnimation);
}

void Item::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<BaseObject>(*this);
    ar >> mSlotRenderable >> mIconRenderable >> mSceneRenderable;
    LoadParticleSystemRef(ar, mUnderEffect);
    LoadParticleSystemRef(ar, mEffect);
    ar >> mCurrentRenderable;
    ar >> mType >> mHeld >> mPickable;
    std::int32_t state = kInScene;
    ar >> state;
    for (Image*& image : mGlimmerImages)
        LoadImageRef(ar, image);
    ar >> PickSound >> DropSound >> GatherSound;
    ar >> mScale >> mScale2 >> mColor;
    LoadCallback(ar, mUseAnimation);

    // A state outside 0..4 (a damaged file) has no picture and no glimmer
    // picture; the item keeps it so that nothing else guesses a place.
    mState = kNoState;
    // The stored position already belongs to the stored state's space, so mapping it again would
    // shift the item. Coming from kNoState still counts as entering window space, so for states 1
    // and 4 a button is put on the interface layer.
    ApplyStateImage(state, false);
    mState = state;
    // Passes the flag its own value: the call is there to choose the glimmer picture, which
    // depends on the mState just restored.
    SetGlimmering(mGlimmering);
}

}  // namespace Tesmi
