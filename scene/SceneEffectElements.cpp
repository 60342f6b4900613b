/*
 * Turns the effect and game-object elements of a scene file into clips: motion modifiers, fading
 * images, Bezier paths, particle systems and items reported to the screen that owns the scene. An
 * element reader fills a record derived from sSceneNodeAttribs, builds the modifier or content
 * from it and gives a new clip to the parent. The three modifier elements end in
 * ReadModifierElement, which parses their children; the others pass over whatever is nested in
 * them with SkipElement. A fader without an image and a particle element without a particle
 * manager add nothing to the parent. One piece of state outlives a scene: the flag that lets a
 * single "HoItem" name the list, cleared by ResetHoListNameFlag.
 */
#include "scene/SceneEffectElements.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "animation/TFader.h"
#include "animation/TFaderInf.h"
#include "animation/TRotator.h"
#include "animation/TScaler.h"
#include "animation/TWaver.h"
#include "animation/cBezierPath.h"
#include "animation/flarnParticleSystem.h"
#include "core/Color.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scene/SceneAttribs.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

// Deriving from the common record lets the shared readers fill the base part and lets the whole be
// passed on to ApplyNodeTransform. The defaults are the same as the fallbacks ReadWaverAttribs
// passes, so keep the two in step.
struct sWaverAttribs : sSceneNodeAttribs {
    float mWaveSpeedX = 0, mWaveSpeedY = 0, mWaveScaleX = 0, mWaveScaleY = 0;
    float mXDamping = 0, mYDamping = 0, mRotDamping = 0, mRotateSpeed = 0, mRotateScale = 0;
    bool mEnabled = true;
};

struct sRotatorAttribs : sSceneNodeAttribs {
    float mDamping = 0, mSpeed = 0, mMinSpeed = 0;
    bool mEnabled = true;
};

// mScaleX and mScaleY here hide the base members of the same names. Through an sScalerAttribs they
// are the scaler's amplitudes; through an sSceneNodeAttribs reference, as in ApplyNodeTransform,
// they are the element's own scale. With "fScaleX" at 1.5 the amplitude is 1.5, while the base
// scale keeps what ReadCommonAttribs gave it.
struct sScalerAttribs : sSceneNodeAttribs {
    float mSpeedX = 0, mSpeedY = 0, mScaleX = 1, mScaleY = 1, mXDamping = 0, mYDamping = 0;
    bool mEnabled = true;
};

// Serves both fader elements; the simple one uses just the fade limits, and the times, waits and
// cycles go to TFaderInf.
struct sFaderAttribs : sSceneNodeAttribs {
    float mFadeInTime = 1, mFadeOutTime = 1, mWaitTimeLow = 0, mWaitTimeHigh = 0;
    float mMaxFade = 1, mMinFade = 0, mBeginTime = 0;
    int mCycles = 0;
    bool mFadeInFirst = true, mLooping = true;
};

// mPointsCount is an upper bound for the numbers of the points, not the number of points held:
// mPoints may be shorter.
struct sPathAttribs : sSceneNodeAttribs {
    int mPointsCount = 20;
    float mTime = 1;
    std::vector<TesmiVector2> mPoints;
};

struct sParticleAttribs : sSceneNodeAttribs {
    bool mInfinite = false, mMoveParticles = true, mOptional = false;
};

// The three modifier readers read "name" once more; it gives the same name.
void ReadModifierName(const XMLElement& element, sSceneNodeAttribs& out)
{
    // mName stays a view into the element's text, so it must not be set from a temporary string.
    // An absent or empty "name" leaves the name as ReadCommonAttribs read it.
    const char* text = nullptr;
    if (element.GetAttribute("name", text) && text && *text)
        out.mName = text;
}

void ReadWaverAttribs(const XMLElement& element, sWaverAttribs& out)
{
    // Runs first, as it fills the base part, including the name that ReadModifierName then reads
    // again.
    Scene::ReadCommonAttribs(element, out);
    ReadModifierName(element, out);
    Scene::ReadFloatAttrib(element, "fWaveSpeedX", out.mWaveSpeedX, 0);
    Scene::ReadFloatAttrib(element, "fWaveSpeedY", out.mWaveSpeedY, 0);
    Scene::ReadFloatAttrib(element, "fWaveScaleX", out.mWaveScaleX, 0);
    Scene::ReadFloatAttrib(element, "fWaveScaleY", out.mWaveScaleY, 0);
    Scene::ReadFloatAttrib(element, "fXDampingScaleFact", out.mXDamping, 0);
    Scene::ReadFloatAttrib(element, "fYDampingScaleFact", out.mYDamping, 0);
    Scene::ReadFloatAttrib(element, "fRotDampingScaleFact", out.mRotDamping, 0);
    Scene::ReadFloatAttrib(element, "fRotateSpeed", out.mRotateSpeed, 0);
    Scene::ReadFloatAttrib(element, "fRotateScale", out.mRotateScale, 0);
    Scene::ReadBoolAttrib(element, "bEnabled", out.mEnabled, true);
}

void ReadRotatorAttribs(const XMLElement& element, sRotatorAttribs& out)
{
    Scene::ReadCommonAttribs(element, out);
    ReadModifierName(element, out);
    Scene::ReadFloatAttrib(element, "fRotationDampingFact", out.mDamping, 0);
    Scene::ReadFloatAttrib(element, "fRotationSpeed", out.mSpeed, 0);
    Scene::ReadFloatAttrib(element, "fRotationMinSpeed", out.mMinSpeed, 0);
    Scene::ReadBoolAttrib(element, "bEnabled", out.mEnabled, true);
}

void ReadScalerAttribs(const XMLElement& element, sScalerAttribs& out)
{
    Scene::ReadCommonAttribs(element, out);
    ReadModifierName(element, out);
    Scene::ReadFloatAttrib(element, "fScaleSpeedX", out.mSpeedX, 0);
    Scene::ReadFloatAttrib(element, "fScaleSpeedY", out.mSpeedY, 0);
    // Stored in the derived members, not in the element's scale. The fallback is 1 here, while the
    // speeds and dampings fall back to 0.
    Scene::ReadFloatAttrib(element, "fScaleX", out.mScaleX, 1);
    Scene::ReadFloatAttrib(element, "fScaleY", out.mScaleY, 1);
    Scene::ReadFloatAttrib(element, "fXDampingScaleFact", out.mXDamping, 0);
    Scene::ReadFloatAttrib(element, "fYDampingScaleFact", out.mYDamping, 0);
    Scene::ReadBoolAttrib(element, "bEnabled", out.mEnabled, true);
}

// Starts from the image attributes, because a fader shows an image and needs its path, alignment
// and colour.
void ReadFaderAttribs(const XMLElement& element, sFaderAttribs& out)
{
    Scene::ReadImageAttribs(element, out);
    Scene::ReadFloatAttrib(element, "fFadeInTime", out.mFadeInTime, 1);
    Scene::ReadFloatAttrib(element, "fFadeOutTime", out.mFadeOutTime, 1);
    Scene::ReadFloatAttrib(element, "fWaitTimeLow", out.mWaitTimeLow, 0);
    Scene::ReadFloatAttrib(element, "fWaitTimeHigh", out.mWaitTimeHigh, 0);
    Scene::ReadFloatAttrib(element, "fMaxFade", out.mMaxFade, 1);
    Scene::ReadFloatAttrib(element, "fMinFade", out.mMinFade, 0);
    Scene::ReadFloatAttrib(element, "fBeginTime", out.mBeginTime, 0);
    Scene::ReadIntAttrib(element, "Cycles", out.mCycles, 0);
    Scene::ReadBoolAttrib(element, "bFadeInFirst", out.mFadeInFirst, true);
    Scene::ReadBoolAttrib(element, "Looping", out.mLooping, true);
    float wait = 0;
    // A single "fWaitTime" overrides the range by making both ends equal. With low 1, high 3 and
    // "fWaitTime" 2, both become 2; with "fWaitTime" 0 or absent, the range stays 1 to 3.
    if (Scene::ReadFloatAttrib(element, "fWaitTime", wait, 0) && wait != 0) {
        out.mWaitTimeLow = wait;
        out.mWaitTimeHigh = wait;
    }
}

// The point of number i is read from "PX<i>" and "PY<i>" for i below
// "PointsCount", in ascending order; numbers without both are skipped. Only
// the attributes present are visited, so a huge count costs nothing.
void ReadPathAttribs(const XMLElement& element, sPathAttribs& out)
{
    Scene::ReadImageAttribs(element, out);
    Scene::ReadIntAttrib(element, "PointsCount", out.mPointsCount, 20);
    Scene::ReadFloatAttrib(element, "fTime", out.mTime, 1);
    // Keyed by number, so the points come out in ascending order however the attributes are
    // arranged: as text "PX10" would sort before "PX2". Should two attributes name the same
    // number, the later one visited replaces the earlier.
    std::map<long, TesmiVector2> points;
    for (const auto& attribute : element.GetAttributes()) {
        const char* name = attribute.first;
        // The tests also guard short names: an empty name fails on its first character and "P" on
        // its terminator, so `name + 2` below points at most at the end of the text.
        if ((name[0] != 'P' && name[0] != 'p') || (name[1] != 'X' && name[1] != 'x'))
            continue;
        const std::string digits = name + 2;
        char* end = nullptr;
        // strtol alone accepts too much, so its result is checked against the text. With a count
        // of 20, "PX3" passes as 3; "PX03" and "PX+3" fail because 3 prints as "3"; "PX3a" fails
        // on the leftover letter and "PX20" on the range.
        const long number = std::strtol(digits.c_str(), &end, 10);
        // Only the plain decimal form of a number in range names a point.
        if (digits.empty() || *end != 0 || number < 0 || number >= out.mPointsCount ||
            std::to_string(number) != digits)
            continue;
        // The point is stored only if both coordinates can be read, so "PX4" without "PY4" leaves
        // no entry in the map.
        TesmiVector2 point;
        if (Scene::ReadFloatAttrib(element, name, point.x, 0) &&
            Scene::ReadFloatAttrib(element, ("PY" + digits).c_str(), point.y, 0))
            points[number] = point;
    }
    // Gaps in the numbering close up here: points 0, 2 and 5 become entries 0, 1 and 2.
    for (const auto& entry : points)
        out.mPoints.push_back(entry.second);
}

void ReadParticleAttribs(const XMLElement& element, sParticleAttribs& out)
{
    // Gives the common attributes and the path, which for particles names a prototype rather than
    // an image.
    Scene::ReadImageAttribs(element, out);
    Scene::ReadBoolAttrib(element, "bInfinite", out.mInfinite, false);
    Scene::ReadBoolAttrib(element, "bMoveParticles", out.mMoveParticles, true);
    Scene::ReadBoolAttrib(element, "optional", out.mOptional, false);
}

// A new clip with the element's layer mask and transform.
boost::shared_ptr<Clip> NewPlacedClip(Scene& scene, const sSceneNodeAttribs& attribs)
{
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    clip->SetLayerMask(attribs.mLayerMask);
    ApplyNodeTransform(*clip, attribs);
    return clip;
}

// The children move with the clip and take its colour.
void ReadModifierElement(Scene& scene, const sSceneNodeAttribs& attribs, const boost::shared_ptr<Clip>& parent,
                         const boost::shared_ptr<TTransModifer>& modifier)
{
    const boost::shared_ptr<Clip> clip = NewPlacedClip(scene, attribs);
    // Parsed before the colour is set, so that the children are already there when
    // SetClipColorARGB hands the colour on.
    scene.ParseChildren(clip);
    clip->SetClipColorARGB(static_cast<unsigned int>(attribs.mColor));
    // The clip gets the modifier the caller has already set up in full; nothing here depends on
    // which kind it is.
    clip->SetTransModifier(modifier);
    clip->SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
    clip->SetVisible(attribs.mVisible);
    // Joins last, with children, colour and modifier in place.
    parent->AdoptChildAnyName(clip);
}

// A fading image placed as the clip's content, with its pivot offset.
void PlaceFader(const boost::shared_ptr<Clip>& clip, const sSceneNodeAttribs& attribs, Image* image,
                const boost::shared_ptr<TFader>& fader)
{
    // Leaves the layer mask, the visibility and the joining to the caller, since the two fader
    // elements treat "visible" differently.
    ApplyNodeTransform(*clip, attribs);
    clip->TranslateV(attribs.GetPivotOffset(image));
    clip->SetContent(fader);
    clip->SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
}

Image* FindImage(const std::string& path)
{
    // An empty path gives null without a lookup. The fader readers take null to mean that no clip
    // is to be added.
    return path.empty() ? nullptr : FindResourceImage(path);
}

// The current game screen's particle manager, else the scene owner's.
bool HasParticleManager(const Scene& scene)
{
    // A current game without a manager does not settle the matter: the owner is still asked. The
    // answer is false only when neither has one.
    if (GamesBase* game = GamesBase::GetCurrentGame()) {
        if (game->GetParticleManager())
            return true;
    }
    GamesBase* owner = scene.GetOwner();
    return owner && owner->GetParticleManager();
}

// A clip with the element's transform and no content.
void ReadObjectClip(Scene& scene, const sSceneNodeAttribs& attribs, const boost::shared_ptr<Clip>& parent)
{
    // The clip marks a named place in the scene: it gets neither content nor children here, and
    // the calling reader passes over the rest of the element.
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    ApplyNodeTransform(*clip, attribs);
    clip->SetLayerMask(attribs.mLayerMask);
    clip->SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
    clip->SetVisible(attribs.mVisible);
    parent->AdoptChildAnyName(clip);
}

// These texts are copies, unlike the views of the base record. mEnabled starts as false here but
// as true in sItemAttribs, each matching the fallback its reader passes.
struct sHoItemAttribs : sSceneNodeAttribs {
    std::string mPickUpSnd, mHoList, mUnhiddenImg, mInvNameID, mHintID;
    bool mEnabled = false;
};

struct sItemAttribs : sSceneNodeAttribs {
    bool mEnabled = true, mNoMaskCollision = false;
    std::string mDef, mType;
};

void ReadHoItemAttribs(const XMLElement& element, sHoItemAttribs& out)
{
    // The image attributes are needed for the path, which ReadHoItemElement uses as the layer and,
    // failing another image, as the icon.
    Scene::ReadImageAttribs(element, out);
    Scene::ReadStringAttrib(element, "PickUpSnd", out.mPickUpSnd);
    Scene::ReadStringAttrib(element, "HoList", out.mHoList);
    Scene::ReadStringAttrib(element, "UnhiddenImg", out.mUnhiddenImg);
    Scene::ReadStringAttrib(element, "InvNameID", out.mInvNameID);
    Scene::ReadStringAttrib(element, "HintID", out.mHintID);
    Scene::ReadBoolAttrib(element, "bEnabled", out.mEnabled, false);
}

void ReadItemAttribs(const XMLElement& element, sItemAttribs& out)
{
    Scene::ReadCommonAttribs(element, out);
    Scene::ReadBoolAttrib(element, "bEnabled", out.mEnabled, true);
    Scene::ReadBoolAttrib(element, "bNoMaskCollision", out.mNoMaskCollision, false);
    Scene::ReadStringAttrib(element, "def", out.mDef);
    Scene::ReadStringAttrib(element, "type", out.mType);
}

// Set by the first "HoItem" naming a list in a scene of a take-and-use
// screen; from then on no scene gets "HO_LIST_NAME" from its items.
bool gHoListNameSet = false;

}  // namespace

void ReadWaverElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sWaverAttribs attribs;
    ReadWaverAttribs(element, attribs);
    const auto waver = boost::make_shared<TWaver>();
    // What the file calls the scale of the wave is the amplitude of the waver; the same goes for
    // the rotation below.
    waver->mAmplitudeX = attribs.mWaveScaleX;
    waver->mSpeedX = attribs.mWaveSpeedX;
    waver->mAmplitudeY = attribs.mWaveScaleY;
    waver->mSpeedY = attribs.mWaveSpeedY;
    waver->mRotAmplitude = attribs.mRotateScale;
    waver->mRotSpeed = attribs.mRotateSpeed;
    waver->mEnabled = attribs.mEnabled;
    waver->SetXDamping(attribs.mXDamping);
    waver->SetYDamping(attribs.mYDamping);
    waver->SetRotDamping(attribs.mRotDamping);
    // Passed as the common record: from here on just the placement, colour and visibility count,
    // the wave settings being already in the modifier.
    ReadModifierElement(scene, attribs, parent, waver);
}

void ReadRotatorElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sRotatorAttribs attribs;
    ReadRotatorAttribs(element, attribs);
    const auto rotator = boost::make_shared<TRotator>();
    rotator->SetDamping(attribs.mDamping);
    rotator->mSpeed = attribs.mSpeed;
    rotator->mEnabled = attribs.mEnabled;
    rotator->mMinSpeed = attribs.mMinSpeed;
    ReadModifierElement(scene, attribs, parent, rotator);
}

void ReadScalerElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sScalerAttribs attribs;
    ReadScalerAttribs(element, attribs);
    const auto scaler = boost::make_shared<TScaler>();
    // `attribs` has its full type here, so these are the amplitudes from "fScaleX" and "fScaleY".
    // The element's own scale is applied to the clip in ReadModifierElement.
    scaler->mAmplitudeX = attribs.mScaleX;
    scaler->mAmplitudeY = attribs.mScaleY;
    scaler->mSpeedX = attribs.mSpeedX;
    scaler->mSpeedY = attribs.mSpeedY;
    scaler->mEnabled = attribs.mEnabled;
    scaler->SetXDamping(attribs.mXDamping);
    scaler->SetYDamping(attribs.mYDamping);
    ReadModifierElement(scene, attribs, parent, scaler);
}

void ReadFaderElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sFaderAttribs attribs;
    ReadFaderAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    clip->SetLayerMask(attribs.mLayerMask);
    // Without an image the clip is never given to the parent and goes away when this function
    // returns.
    if (Image* image = FindImage(std::string(attribs.mPath))) {
        const auto fader = boost::make_shared<TFader>(image);
        fader->SetMinFade(attribs.mMinFade);
        fader->SetMaxFade(attribs.mMaxFade);
        // "visible" sets the starting fade, 1 or 0, as well as the visibility of the clip further
        // down.
        fader->SetFade(attribs.mVisible ? 1.0f : 0.0f);
        // A colour that was not given leaves the fader's own in place. ReadInfFaderElement
        // differs: it always sets one, white by default.
        if (attribs.mColorGiven)
            fader->SetColor(Color::FromARGB(static_cast<std::uint32_t>(attribs.mColor)));
        PlaceFader(clip, attribs, image, fader);
        clip->SetVisible(attribs.mVisible);
        parent->AdoptChildAnyName(clip);
    }
    scene.SkipElement();
}

// "visible" starts or stops the cycle; the clip itself stays visible.
void ReadInfFaderElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sFaderAttribs attribs;
    ReadFaderAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    clip->SetLayerMask(attribs.mLayerMask);
    if (Image* image = FindImage(std::string(attribs.mPath))) {
        const auto fader = boost::make_shared<TFaderInf>(image);
        fader->SetFadeInTime(attribs.mFadeInTime);
        fader->SetFadeOutTime(attribs.mFadeOutTime);
        // Equal bounds, as "fWaitTime" produces them, leave a single waiting time; different ones
        // are passed on as a range.
        fader->mWaitTimeLow = attribs.mWaitTimeLow;
        fader->mWaitTimeHigh = attribs.mWaitTimeHigh;
        fader->SetMinFade(attribs.mMinFade);
        fader->SetMaxFade(attribs.mMaxFade);
        fader->SetFadeInFirst(attribs.mFadeInFirst);
        fader->SetLooping(attribs.mLooping);
        fader->SetAdditive(attribs.mAdditive);
        fader->SetCycles(attribs.mCycles);
        fader->SetColor(Color::FromARGB(static_cast<std::uint32_t>(attribs.mColor)));
        fader->SetTime(attribs.mBeginTime);
        // "visible" ends up here rather than in SetVisible, so an element with "visible" false
        // still adds its clip, with a fader that is not running.
        fader->SetRunning(attribs.mVisible);
        fader->SetPaused(attribs.mPaused);
        fader->mFiltering = attribs.mFiltering;
        // The fader is fully set up before it becomes the clip's content and before the clip joins
        // the parent.
        PlaceFader(clip, attribs, image, fader);
        parent->AdoptChildAnyName(clip);
    }
    scene.SkipElement();
}

void ReadBezierPathElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sPathAttribs attribs;
    ReadPathAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    const auto path = boost::make_shared<cBezierPath>();
    clip->SetLayerMask(attribs.mLayerMask);
    // mPoints is already in ascending order of the numbers in the file, and AddPoint is called in
    // that order. Without any points the path is still made and added, just empty.
    for (const TesmiVector2& point : attribs.mPoints)
        path->AddPoint(point);
    path->mDuration = attribs.mTime;
    // The path takes the packed colour as it is, where the faders take a Color.
    path->SetPathColor(static_cast<std::uint32_t>(attribs.mColor));
    ApplyNodeTransform(*clip, attribs);
    clip->SetContent(path);
    clip->SetVisible(attribs.mVisible);
    parent->AdoptChildAnyName(clip);
    scene.SkipElement();
}

// Needs a particle manager to exist, but does not enter the system in it.
void ReadParticleElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    // Checked before anything is read or made. The element must still be passed over on this way
    // out, as at the end of the function.
    if (!HasParticleManager(scene)) {
        scene.SkipElement();
        return;
    }
    sParticleAttribs attribs;
    ReadParticleAttribs(element, attribs);
    const boost::shared_ptr<Clip> clip = scene.NewClip(attribs.mName);
    clip->SetLayerMask(attribs.mLayerMask);
    // The path names the prototype to copy the set-up from. When none comes back, a default system
    // is built instead, so the clip is still added under its name.
    const FLARN::flarnParticleSystem* description = FLARN::RequireParticlePrototype(std::string(attribs.mPath));
    const auto system = description ? boost::make_shared<FLARN::flarnParticleSystem>(description)
                                    : boost::make_shared<FLARN::flarnParticleSystem>();
    // Takes the translation as read, without the part that screen alignment adds to the clip's
    // transform in ApplyNodeTransform.
    system->FireAt(attribs.mTransX, attribs.mTransY);
    // The controller shares the system, so the settings made on `system` below still reach the one
    // the clip now shows.
    const auto controller = boost::make_shared<TParticleControler>(system, attribs.mMoveParticles);
    clip->SetContent(controller);
    clip->SetDrawCenter(attribs.mDrawCenter, attribs.mCenterColor);
    clip->SetVisible(attribs.mVisible);
    system->SetPaused(attribs.mPaused);
    system->SetInfinite(attribs.mInfinite);
    const Color color = Color::FromARGB(static_cast<std::uint32_t>(attribs.mColor));
    system->SetColor(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
    // The system takes a single factor, the horizontal scale; mScaleY acts through the clip's
    // transform alone. The exact comparison works because 1.0f is the untouched default, and it
    // spares the call in that case.
    if (attribs.mScaleX != 1.0f)
        system->SetScale(attribs.mScaleX);
    system->SetOptional(attribs.mOptional);
    ApplyNodeTransform(*clip, attribs);
    parent->AdoptChildAnyName(clip);
    scene.SkipElement();
}

void ReadHoItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    sHoItemAttribs attribs;
    ReadHoItemAttribs(element, attribs);
    // Done before the owner is looked at, so the clip is in the scene even when no take-and-use
    // screen owns it.
    ReadObjectClip(scene, attribs, parent);
    // The cast gives null both for a scene without an owner and for an owner of another kind; the
    // item is then not reported to anyone.
    if (auto* owner = dynamic_cast<TakeUseGamesBase*>(scene.GetOwner())) {
        sHoItemInfo info;
        info.name = attribs.mName;
        info.type = attribs.mInvNameID;
        info.Lay = attribs.mPath;
        // The image for the found item is optional. With "UnhiddenImg" given, Icon and Tex take it
        // while Lay keeps the path; without it all three are the path.
        info.Icon = info.Tex = attribs.mUnhiddenImg.empty() ? std::string(attribs.mPath) : attribs.mUnhiddenImg;
        info.PickSound = info.GatherSound = attribs.mPickUpSnd;
        info.Hint = attribs.mHintID;
        info.Glimmering = attribs.mEnabled;
        // Items without a list do not use up the flag, so the first one that names a list sets the
        // variable. Later items leave it alone, even when they name a different list.
        if (!gHoListNameSet && !attribs.mHoList.empty()) {
            gHoListNameSet = true;
            scene.SetVariable("HO_LIST_NAME", sVar(attribs.mHoList));
        }
        // Unlike the variable, the list name is passed with each item, so items of several lists
        // can still be told apart by the owner.
        owner->AddHiddenObjectItem(info, parent->GetPath().c_str(), attribs.mHoList.c_str(),
                                   attribs.mInvNameID.c_str());
    }
    scene.SkipElement();
}

void ReadItemElement(Scene& scene, const XMLElement& element, const boost::shared_ptr<Clip>& parent)
{
    // Common attributes suffice here, as the item is described by "def" and "type" and not by an
    // image.
    sItemAttribs attribs;
    ReadItemAttribs(element, attribs);
    ReadObjectClip(scene, attribs, parent);
    if (auto* owner = dynamic_cast<TakeUseGamesBase*>(scene.GetOwner())) {
        sItemDef def;
        def.name = attribs.mName;
        def.type = attribs.mType;
        def.def = attribs.mDef;
        // Nothing is placed when the owner returns no item. The last argument is the reverse of
        // the attribute: "bNoMaskCollision" true passes false, and an absent attribute passes
        // true.
        if (const boost::shared_ptr<Item> item = owner->CreateItemByNameWithData(def, parent->GetPath().c_str()))
            owner->PlaceSceneItem(item, attribs.mEnabled, !attribs.mNoMaskCollision);
    }
    scene.SkipElement();
}

// The flag belongs to no scene and is not cleared by loading one. Until this is called, a further
// scene gets no "HO_LIST_NAME" from its items once an earlier one has set it.
void ResetHoListNameFlag()
{
    gHoListNameSet = false;
}

}  // namespace Tesmi
