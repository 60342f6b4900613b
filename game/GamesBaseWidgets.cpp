// Buttons and overlay screens of a game screen.
#include "game/GamesBase.h"

#include <boost/make_shared.hpp>

#include "core/LookupLog.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

namespace Tesmi {

namespace {

// A null or empty id gives no image and skips the lookup, so a button may leave out any of its
// pictures.
Image* ImageOrNull(const char* id)
{
    return id && *id ? FindResourceImage(id) : nullptr;
}

}  // namespace

// Builds a button whose handle goes to the caller, while the widget registration receives the bare
// pointer. CreateSceneButton builds on this and then changes the hit settings.
std::shared_ptr<ButtonEx> GamesBase::CreateImageButton(const char* normal, const char* over, const char* down,
                                                       int id)
{
    const auto button = std::make_shared<ButtonEx>(id, this);
    button->SetFont(GetButtonFont());
    button->mUpImage = ImageOrNull(normal);
    button->mOverImage = ImageOrNull(over);
    button->mDownImage = ImageOrNull(down);
    button->SetUseHitMap(true);
    // The size comes from the normal image; without one the button is not resized here.
    if (button->mUpImage)
        button->ResizeWithHitRect(0, 0, button->mUpImage->GetWidth(), button->mUpImage->GetHeight());
    AddOwnedWidget(button.get(), mManager);
    return button;
}

std::shared_ptr<ButtonEx> GamesBase::CreateSceneButton(const std::string& name, const sSceneButtonDesc& defaults)
{
    // Starting from a copy keeps the defaults in force when there is no scene to ask.
    sSceneButtonDesc desc = defaults;
    if (mScene != nullptr) {
        // A description of the button's own name is optional: the defaults stand without one.
        const LookupLog::Optional optional;
        mScene->GetButtonDesc(name.c_str(), desc, defaults);
    }
    const std::shared_ptr<ButtonEx> button =
        CreateImageButton(desc.Image.c_str(), desc.OverImage.c_str(), desc.OnImage.c_str(), desc.ID);
    // Replaces the hit map setting that CreateImageButton switched on with the one from the
    // description.
    button->SetUseHitMap(desc.UseMask);
    button->SetHitWhenHidden(true);
    button->SetOwnerGame(this);
    button->SetHintText(desc.Context);
    // Clips are looked up from the root: a button named "Play" belongs to the clip "_root.Play".
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->FindClip("_root." + name) : nullptr;
    if (clip) {
        // The clip's node keeps the button alive through a handle that
        // holds the screen's own pointer to it.
        const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
        // From here the clip presents the button as its content, so the widget itself is hidden;
        // hits on a hidden button were allowed above for this case.
        clip->SetContent(boost::make_shared<TWidgetControler>(widget));
        button->SetVisible(false);
    }
    return button;
}

// The screen joins the collection that UpdateElapsed updates and DrawOverlays draws above the
// scene.
std::shared_ptr<cScreen> GamesBase::AddSubScreen(const std::string& name, const std::shared_ptr<cScreen>& screen)
{
    return mScreens->AddScreen(name, screen);
}

}  // namespace Tesmi
