// Clip elements of a scene file that build plain clips, drawables and typed
// values.
#include "scene/SceneElements.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include <boost/make_shared.hpp>

#include "animation/TTimeAnimation.h"
#include "core/Color.h"
#include "core/MakeShared.h"
#include "core/System.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scene/SceneAttribs.h"
#include "scene/SceneVar.h"
#include "scene/TClipVar.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TImageCellRenderable.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TRectRenderable.h"
#include "scenegraph/TRenderableString.h"

namespace Tesmi {

namespace {

// The cast keeps the bits as they are: the default colour, held in the int as -1, reaches FromARGB
// as 0xFFFFFFFF.
Color ColorOf(int packed)
{
    return Color::FromARGB(static_cast<std::uint32_t>(packed));
}

void StoreDrawCenter(Clip& clip, const sSceneNodeAttribs& attribs)
{
    clip.SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
}

// Transform and pivot of a drawable clip; the clip joins the parent, then
// takes its content. Joining first hands the content its world matrix once,
// as it will be after joining, rather than once before and again on joining.
// The clip and its content are handed over, each moving to its holder with
// no count taken (every count is an atomic operation).
void PlaceDrawable(boost::shared_ptr<Clip> clip, const sSceneNodeAttribs& attribs, const TesmiVector2& pivot,
                   boost::shared_ptr<TClipContent> drawable, Clip& parent)
{
    // Taken before the clip is moved from, since `clip` is null after the move. The reference
    // holds no count, so it may be used after the adoption only where the parent has accepted the
    // clip; hence SetContent stands inside the branch.
    Clip& placed = *clip;
    ApplyNodeTransform(placed, attribs);
    TranslateUnlessUnchanged(placed, pivot);
    StoreDrawCenter(placed, attribs);
    // A clip made just now is never refused; from here the parent holds it.
    if (parent.AdoptChildAnyName(std::move(clip)))
        placed.SetContent(std::move(drawable));
}

// Builds the extended image drawable from the record alone; the caller places it on a clip.
boost::shared_ptr<TClipContent> MakeImageEx(Image* image, const sSceneNodeAttribs& attribs)
{
    const auto drawable = boost::make_shared<TImageExRenderable>(image);
    drawable->SetVisible(attribs.mVisible);
    // The colour is set below in either case; this flag tells the drawable whether the element
    // gave one, so the default white can be told from a white that was asked for.
    drawable->SetColorized(attribs.mColorGiven);
    drawable->SetReversed(attribs.mReversed);
    if (attribs.mAdditive)
        drawable->SetBlendMode(1);
    drawable->SetImageColor(ColorOf(attribs.mColor));
    // The frame is narrowed to 16 bits, so it arrives unchanged only from -32768 to 32767.
    drawable->Play(static_cast<std::int16_t>(attribs.mStartFrame));
    drawable->SetScrollSpeed(attribs.mUPan, attribs.mVPan);
    drawable->SetFiltering(attribs.mFiltering);
    drawable->SetUseAlpha(attribs.mUseAlpha);
    // Pausing comes after Play, which has by then been given the start frame.
    if (attribs.mPaused)
        drawable->Pause();
    return drawable;
}

// Shared by the plain and the extended image element. The clip is made before the image is looked
// up, because the children are parsed into it whether or not there is an image.
void ReadImage(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent, bool extended)
{
    sSceneNodeAttribs attribs;
    Scene::ReadImageAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    clip->SetLayerMask(attribs.mLayerMask);
    // An empty path is not looked up at all. The path is a view, so it is copied into a string for
    // the lookup.
    if (Image* image = attribs.mPath.empty() ? nullptr : FindResourceImage(std::string(attribs.mPath))) {
        // The extended form is tested first, so cell and row have no effect there. Otherwise
        // either flag gives the cell drawable, which is told only about mCell: a row alone passes
        // false, and both flags together pass true.
        boost::shared_ptr<TClipContent> drawable;
        if (extended)
            drawable = MakeImageEx(image, attribs);
        else if (attribs.mCell || attribs.mRow)
            drawable = boost::make_shared<TImageCellRenderable>(image, attribs.mCell, false);
        else
            drawable = boost::make_shared<TImageRenderable>(image, true);
        // The clip is passed as a copy, not moved, because ParseChildren still needs it
        // afterwards.
        PlaceDrawable(clip, attribs, attribs.GetPivotOffset(image), std::move(drawable), *parent);
    }
    // Without an image the clip never joins the parent, and its children
    // go with it.
    scene.ParseChildren(clip);
}

// Common end of the rectangle and frame readers. The caller builds the drawable from the same
// width and height that the pivot is worked out from here; the two must agree, or the drawable
// sits off its pivot.
template <class Drawable>
void ReadRectangle(Scene& scene, Clip& parent, boost::shared_ptr<Drawable> drawable, const sSceneNodeAttribs& attribs)
{
    drawable->SetVisible(attribs.mVisible);
    drawable->SetFillColor(ColorOf(attribs.mColor));
    // The new clip is a temporary that goes straight into PlaceDrawable, so once it has joined,
    // the parent is its holder.
    PlaceDrawable(scene.NewClip(attribs.mName), attribs,
                  attribs.GetPivotOffsetForSize(attribs.mWidth, attribs.mHeight), std::move(drawable), parent);
    // Stands where the image readers call ParseChildren: nested elements are passed over and build
    // no clips.
    scene.SkipElement();
}

// A typed value element whose attributes `attribs` holds, its value read.
template <class Value>
void AddValue(Scene& scene, const sSceneNodeAttribs& attribs, const boost::shared_ptr<Clip>& parent, Value value)
{
    boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    // As in PlaceDrawable, the reference is needed because `clip` is given away below.
    Clip& made = *clip;
    made.SetLayerMask(attribs.mLayerMask);
    // The clip serves as a named holder of the value, so it is hidden whatever the element's
    // "visible" said.
    made.SetVisible(false);
    // Joined first, so that the value is handed the world matrix once; the
    // parent holds the clip from here.
    if (parent->AdoptChildAnyName(std::move(clip)))
        made.SetContent(MakeShared<TClipVar>(std::move(value)));
    scene.SkipElement();
}

}  // namespace

// Builds a plain clip with its whole subtree and returns it. The parent may be null, in which case
// the clip joins nothing and the returned pointer, or mRoot for a root, is what keeps it alive.
boost::shared_ptr<Clip> Scene::CreateClip(const XMLElement& element, const boost::shared_ptr<Clip>& parent,
                                          bool isRoot)
{
    sSceneNodeAttribs attribs;
    ReadCommonAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = NewClip(attribs.mName);
    ApplyNodeTransform(*clip, attribs);
    StoreDrawCenter(*clip, attribs);
    clip->SetVisible(attribs.mVisible);
    clip->SetGuiDraw(attribs.mDrawAbsolute);
    clip->SetFollowZoom(attribs.mAbsoluteSize);
    // Recorded before the children are parsed, so that mRoot is already set while they are read.
    if (isRoot)
        mRoot = clip;
    // In the root, a clip takes the colours handed down before its children
    // are read, so that each of them is handed its parent's final colours
    // once, as it joins (see ParseChildren). Elsewhere colours are handed on
    // from each clip to the children it has.
    const bool colouredAsMade = mSection == kSectionRoot;
    // The section is looked at once and the answer kept, so the two colour steps around
    // ParseChildren exclude each other: the clip's own colour is set either before or after the
    // children, not twice.
    if (colouredAsMade) {
        // The parent's colour product has to be handed over by hand here, because this clip joins
        // its parent only after its children are read.
        if (parent)
            clip->SetColor(parent->GetColorProduct());
        clip->SetClipColorARGB(static_cast<unsigned int>(attribs.mColor));
    }
    ParseChildren(clip);
    if (!colouredAsMade)
        clip->SetClipColorARGB(static_cast<unsigned int>(attribs.mColor));
    clip->SetLayerMask(attribs.mLayerMask);
    // The clip joins with its subtree complete. mColouredAsMade takes the bare address and adds no
    // ownership.
    if (parent) {
        parent->AdoptChildAnyName(clip);
        if (colouredAsMade)
            mColouredAsMade = clip.get();
    }
    return clip;
}

// The returned pointer can be dropped, as the parent took the clip inside CreateClip.
void ReadClipElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    scene.CreateClip(element, parent, false);
}

// Unlike CreateClip, this sets the clip up fully and joins it to the parent before any child is
// read.
void ReadAnimationElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    ApplyNodeTransform(*clip, attribs);
    StoreDrawCenter(*clip, attribs);
    clip->SetVisible(attribs.mVisible);
    clip->SetGuiDraw(attribs.mDrawAbsolute);
    clip->SetClipColorARGB(static_cast<unsigned int>(attribs.mColor));
    clip->SetLayerMask(attribs.mLayerMask);
    parent->AdoptChildAnyName(clip);
    const auto animation = boost::make_shared<TTimeAnimation>();
    // The clip and the animation are linked both ways before ParseChildren. That call is handed
    // only the clip, so the animation must already be its content for the "Timelines" children to
    // reach it.
    animation->SetClip(clip);
    clip->SetContent(animation);
    // "Timelines" children fill the animation; clip elements become
    // children of the animated clip.
    scene.ParseChildren(clip);
}

void ReadImageElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    ReadImage(scene, element, parent, false);
}

void ReadImageExElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    ReadImage(scene, element, parent, true);
}

// Without a resource manager or a font no clip is made, and the element is just passed over.
void ReadTextElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadTextAttribs(element, attribs);
    // Held in a local so that the manager stays alive while its font is being used below.
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    if (Font* font = resources ? resources->FindFont(std::string(attribs.mFont)) : nullptr) {
        const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
        clip->SetLayerMask(attribs.mLayerMask);
        ApplyNodeTransform(*clip, attribs);
        // mText is a view into the reader's text; StripLocalizedPrefix works on this copy in
        // place.
        std::string textId(attribs.mText);
        StripLocalizedPrefix(textId);
        const auto text = boost::make_shared<TRenderableString>(textId, font);
        // Zero, the default, and negative values leave the width unset.
        if (attribs.mWordWrap > 0)
            text->SetWidth(static_cast<float>(attribs.mWordWrap));
        const Color color = ColorOf(attribs.mColor);
        text->SetTextColorRGBA(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
        // Any value other than 1 or 2 ends up centred.
        text->SetAlignment(attribs.mAlign == 1   ? TRenderableString::kLeft
                           : attribs.mAlign == 2 ? TRenderableString::kRight
                                                 : TRenderableString::kCentre);
        // Read again as text, because mVAlign starts at 0, which also means centre. This way an
        // absent or unknown "valign" leaves the drawable's own setting untouched.
        std::string valign;
        if (Scene::ReadStringAttrib(element, "valign", valign)) {
            if (valign == "top")
                text->SetVerticalAlignment(TRenderableString::kAbove);
            else if (valign == "bottom")
                text->SetVerticalAlignment(TRenderableString::kBelow);
            else if (valign == "center")
                text->SetVerticalAlignment(TRenderableString::kMiddle);
        }
        clip->SetContent(text);
        StoreDrawCenter(*clip, attribs);
        clip->SetVisible(attribs.mVisible);
        parent->AdoptChildAnyName(clip);
    }
    scene.SkipElement();
}

void ReadFilledRectElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadRectAttribs(element, attribs);
    ReadRectangle(scene, *parent, MakeShared<TRectRenderable>(attribs.mWidth, attribs.mHeight), attribs);
}

void ReadFrameElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadFrameAttribs(element, attribs);
    // The image names are views and are copied for the drawable; a name that was not given arrives
    // as an empty string.
    ReadRectangle(scene, *parent,
                  boost::make_shared<TFrameRenderable>(attribs.mWidth, attribs.mHeight, std::string(attribs.mBorderImage),
                                                       std::string(attribs.mCornerImage)),
                  attribs);
}

void ReadIntElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    int value = 0;
    Scene::ReadIntText(attribs.mValueText, value, 0);
    // The type of `value` selects the AddValue instance and so what TClipVar is built from;
    // changing it to float would store another kind of value.
    AddValue(scene, attribs, parent, value);
}

void ReadFloatElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    float value = 0.0f;
    Scene::ReadFloatText(attribs.mValueText, value, 0.0f);
    AddValue(scene, attribs, parent, value);
}

void ReadBoolElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    bool value = false;
    Scene::ReadBoolText(attribs.mValueText, value, false);
    AddValue(scene, attribs, parent, value);
}

void ReadStringElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    std::string value;
    Scene::ReadStringText(attribs.mValueText, value);
    // Moved here and again inside AddValue, so the text is not copied on its way into the
    // TClipVar.
    AddValue(scene, attribs, parent, std::move(value));
}

}  // namespace Tesmi
