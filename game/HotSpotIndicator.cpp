/*
 * Puts a library copy in the place of a hot spot's placeholder clip, animates its entrance, and
 * keeps a link to the owning location that can be saved. Replace does the swap, and SlideIn chains
 * a fading sway to the end of a slide. HotSpotOwner holds a plain pointer after loading and turns
 * it into a weak one in the next Lock.
 */
#include "game/HotSpotIndicator.h"

#include <boost/make_shared.hpp>

#include "animation/TWaver.h"
#include "game/TakeUseGamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/Binder.h"
#include "scenegraph/Clip.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TCommand.h"

namespace Tesmi {

std::shared_ptr<TakeUseGamesBase> SharedLocation(TakeUseGamesBase* screen)
{
    // The result shares ownership with the screen's existing shared pointer and only points at the
    // derived type, so no second, independent owner arises.
    const std::shared_ptr<TGameBaseWidget> self = screen ? screen->weak_from_this().lock() : nullptr;
    return self ? std::shared_ptr<TakeUseGamesBase>(self, screen) : nullptr;
}

std::shared_ptr<TakeUseGamesBase> HotSpotOwner::Lock()
{
    if (mLoaded) {
        mOwner = SharedLocation(mLoaded);
        mLoaded = nullptr;
    }
    return mOwner.lock();
}

void HotSpotOwner::Save(SaveOArchive& ar) const
{
    // A loaded pointer that Lock has not converted yet is written as it is, so loading and saving
    // again keeps the owner.
    TakeUseGamesBase* owner = mLoaded ? mLoaded : mOwner.lock().get();
    ar << owner;
}

void HotSpotOwner::Load(SaveIArchive& ar)
{
    mOwner.reset();
    LoadStoredPtr(ar, mLoaded);
}

namespace HotSpotIndicator {

boost::shared_ptr<ClipBase> Replace(Scene& scene, const std::string& path, const std::string& name,
                                    const std::string& libraryPath)
{
    const boost::shared_ptr<Clip> placeholder = scene.FindClip(path);
    if (!placeholder)
        return {};
    const boost::shared_ptr<Clip> library = scene.FindClip(libraryPath);
    if (!library)
        return {};
    // Read before the swap, while the placeholder still has its place in the scene.
    const TesmiTransform2D placed = placeholder->GetWorldMatrix();
    const boost::shared_ptr<Clip> indicator = scene.ReplaceClipWithCopy(path, library, name, false);
    if (!indicator)
        return {};
    // Stands where the placeholder stood, with its position, scale and rotation.
    indicator->SetParentMatrix(indicator->GetParentMatrix().Multiply(placed));
    return indicator;
}

TesmiVector2 Settle(ClipBase& indicator)
{
    const TesmiVector2 at = indicator.GetTranslation();
    indicator.SetTranslationV(at);
    return at;
}

boost::shared_ptr<TCommand> SlideIn(TakeUseGamesBase& owner, const boost::shared_ptr<ClipBase>& indicator)
{
    indicator->Translate(0, 100);
    // The -400 acts as a speed: over 0.25 s it gives -100, which undoes the shift of 100 above.
    const boost::shared_ptr<TCommand> slide = owner.MoveTransform(indicator, 0, -400, 0.25f, 0, true);
    const auto waver = boost::make_shared<TWaver>();
    waver->mAmplitudeY = -40;
    waver->mSpeedY = 10;
    waver->SetYDamping(0.01f);
    // The command manager keeps the slide alive until it ends; a saved game
    // keeps the sway that starts when it does.
    if (slide) {
        // An indicator that is not a Clip slides in without the sway.
        if (const auto clip = boost::dynamic_pointer_cast<Clip>(indicator))
            slide->AddFinishCallback(nsFunctionInfo::Bind(&Clip::mStartTransModifier, clip,
                                                          boost::shared_ptr<TTransModifer>(waver)));
    }
    return slide;
}

}  // namespace HotSpotIndicator
}  // namespace Tesmi
