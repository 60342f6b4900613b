// Buttons and overlay screens of a game screen.
#include "game/GamesBase.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/ResourceRefs.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

namespace Tesmi {

namespace {

Image* ImageOrNull(const char* id)
{
    return id && *id ? FindResourceImage(id) : nullptr;
}

}  // namespace

std::shared_ptr<ButtonEx> GamesBase::CreateImageButton(const char* normal, const char* over, const char* down,
                                                       int id)
{
    const auto button = std::make_shared<ButtonEx>(id, this);
    button->SetFont(GetButtonFont());
    button->mUpImage = ImageOrNull(normal);
    button->mOverImage = ImageOrNull(over);
    button->mDownImage = ImageOrNull(down);
    button->SetUseHitMap(true);
    if (button->mUpImage)
        button->ResizeWithHitRect(0, 0, button->mUpImage->GetWidth(), button->mUpImage->GetHeight());
    AddOwnedWidget(button.get(), mManager);
    return button;
}

std::shared_ptr<cScreen> GamesBase::AddSubScreen(const std::string& name, const std::shared_ptr<cScreen>& screen)
{
    return mScreens->AddScreen(name, screen);
}

}  // namespace Tesmi
