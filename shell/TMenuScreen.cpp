#include "shell/TMenuScreen.h"

#include <boost/make_shared.hpp>

#include "graphics/Graphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "core/System.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

const char* const kButtonFont = "FONT_DEFAULT";

// The location classes a profile may continue in, in the order they are
// compared. Those not built yet make nothing; until its own class exists the
// first location is the demo room, which also continues under its own name.
using LocationMaker = std::shared_ptr<GamesBase> (*)(GameApp&);

std::shared_ptr<GamesBase> MakeDemoRoom(GameApp& app) {
    if (!app.PrepareDemoRoom()) return nullptr;
    return std::make_shared<DemoRoomScreen>(&app);
}

struct LocationRow {
    const char* className;
    LocationMaker make;
};

const LocationRow kLocations[] = {
    {"TLocationA", MakeDemoRoom}, {"TLocationB", nullptr}, {"TMemoBoard", nullptr}, {"TLocationD", nullptr},
    {"TLocationE", nullptr},      {"TLocationF", nullptr}, {"TLocationG", nullptr}, {"TLocationH", nullptr},
    {"TLocationI", nullptr},      {"TLocationJ", nullptr}, {"TLocationK", nullptr}, {"TLocationL", nullptr},
    {"DemoRoomScreen", MakeDemoRoom},
};

}  // namespace

bool CreateLocationByName(TMenuScreen& menu, const std::string& className) {
    auto* app = dynamic_cast<GameApp*>(menu.GetApp());
    if (!app) return false;
    for (const LocationRow& row : kLocations) {
        if (className != row.className) continue;
        const std::shared_ptr<GamesBase> location = row.make ? row.make(*app) : nullptr;
        if (!location) return false;
        menu.PushLocation(location);
        return true;
    }
    return false;
}

TMenuScreen::TMenuScreen(GameApp* app) : GamesBase(app), mGameApp(app) {
    if (app) {
        ResourceManager* resources = app->GetResourceManager();
        SetButtonFont(resources ? resources->FindFont(kButtonFont) : nullptr);
    }
    // The main menu has no HUD.
    mHud.reset();
}

TMenuScreen::~TMenuScreen() {
    if (auto* profiles = dynamic_cast<ProfileManager*>(System::GetConfiguration().get()))
        profiles->StoreCurrentProfilePath();
}

void TMenuScreen::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    RaiseFader();
    if (!mSetUp) HideFader();
    StartScreen();
}

void TMenuScreen::StartScreen() {
    const bool again = mSetUp;
    const float transition = again ? BeginTransition() : 0.0f;
    mReset();
    if (again)
        CallLater(
            [this] {
                Setup();
                FadeIn();
            },
            transition);
    else
        Setup();
    mSetUp = true;
}

void TMenuScreen::Setup() {
    mMenuScene = CreateScene();
    mMenuScene->SetOwner(this);
    mMenuScene->Load(kSceneFile);
    mScene = mMenuScene.get();
    mPlayButton = MakeMenuButton(kPlayClip, &TMenuScreen::OnPlayClicked);
    mQuitButton = MakeMenuButton(kQuitClip, &TMenuScreen::OnCloseRequest);
    // Made after the buttons, so it lies in front of them when it takes clicks.
    mInputBlocker = CreateImageButton(nullptr, nullptr, nullptr, 0);
    mInputBlocker->ResizeWithHitRect(0, 0, GetGameWidth(), GetGameHeight());
    mInputBlocker->SetVisible(false);
    mInputBlocker->SetHitWhenHidden(false);
    mInputBlocker->SetMouseDownCallback([this] { TakeFocus(); });
    CallLater([this] { RestoreLastProfile(); }, kRestoreProfileDelay);
}

std::shared_ptr<ButtonEx> TMenuScreen::MakeMenuButton(const char* clipPath, void (TMenuScreen::*onClick)()) {
    const std::shared_ptr<ButtonEx> button = CreateImageButton(kButtonImage, kButtonOverImage, kButtonDownImage, 0);
    button->SetClickCallback([this, onClick] { (this->*onClick)(); });
    if (const boost::shared_ptr<Clip> clip = mMenuScene->FindClip(clipPath)) {
        // The clip's node keeps the button alive through a handle that holds the menu's own pointer to it.
        const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
        clip->SetContent(boost::make_shared<TWidgetControler>(widget));
    }
    button->SetVisible(false);
    button->SetHitWhenHidden(true);
    button->SetMouseEnterCallback([this] { PlaySoundByName(kOverSound, 0, 1.0, false, 0.0f, false); });
    return button;
}

void TMenuScreen::Draw(Graphics& g) {
    if (mMenuScene) mMenuScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

void TMenuScreen::PlayClick() { PlaySoundByName(kClickSound, 0, 1.0, false, 0.0f, false); }

void TMenuScreen::TakeFocus() {
    if (mManager) mManager->SetFocus(this);
}

void TMenuScreen::RestoreLastProfile() {
    // Coming back from a game the profile in play stays, with what it gained there.
    if (GetCurrentProfile() || !mGameApp) return;
    mGameApp->RestoreLastProfile();
}

void TMenuScreen::OnPlayClicked() {
    if (!GetCurrentProfile()) return;
    PlayClick();
    if (!ContinueGame()) CreateLocationByName(*this, "TLocationA");
}

bool TMenuScreen::ContinueGame() {
    const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile();
    return profile && CreateLocationByName(*this, profile->msCurLocation);
}

void TMenuScreen::PushLocation(const std::shared_ptr<GamesBase>& location) {
    if (mInputBlocker) {
        mInputBlocker->SetHitWhenHidden(true);
        if (mManager) mManager->BringToFront(mInputBlocker.get());
    }
    GameApp* app = mGameApp;
    if (const boost::shared_ptr<TCommand> wait = CallLater(TCommand::Callback(), BeginTransition()))
        wait->AddFinishCallback([app, location] {
            if (app) app->PushScreen(location, true);
        });
}

void TMenuScreen::OnCloseRequest() {
    PlayClick();
    Leave();
}

void TMenuScreen::Leave() {
    TGameBaseWidget::Leave();
    GameApp* app = mGameApp;
    if (const boost::shared_ptr<TCommand> wait = CallLater(TCommand::Callback(), BeginTransition())) {
        wait->AddFinishCallback([app] {
            if (app) app->PopScreenLater();
        });
        wait->AddFinishCallback([app] {
            if (app) app->RequestExit();
        });
    }
}

}  // namespace Tesmi
