/*
 * Runs the intro from attachment to hand-over. Attaching builds the cutscene and the next screen,
 * hooks the end callback and starts playback. Updates then advance the cutscene until that
 * callback pushes the menu and asks for this screen's removal.
 */
#include "shell/WowScreen.h"

#include "core/System.h"
#include "resources/MusicInterface.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"

namespace Tesmi {

WowScreen::WowScreen(GameApp* app) : mApp(app) {}

WowScreen::~WowScreen() = default;

void WowScreen::OnAttached(WidgetManager* /*manager*/) {
    mCutscene = std::make_shared<Cutscene>(mApp, kCutsceneFile, kSceneFile);
    mCutscene->PreLoadMap();
    mCutscene->SetCloseOnEnd(false);
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->SetFadeSpeed(kMusicFadeSpeed);
    mMainMenu = std::make_shared<TMenuScreen>(mApp);
    // Set before Start, so the callback is in place however soon the cutscene ends.
    mCutscene->SetOnEnd([this] { OnIntroFinished(); });
    mCutscene->Start();
    if (mApp) mApp->PlaySoundByNameEx(kEnterSound, 0, 1.0f, false);
}

void WowScreen::OnDetached(WidgetManager* manager) {
    mCutscene.reset();
    Widget::OnDetached(manager);
}

void WowScreen::UpdateElapsed(float seconds) {
    Widget::UpdateElapsed(seconds);
    // Empty after detaching; a cutscene that has stopped is still drawn but no longer advanced.
    if (mCutscene && mCutscene->IsRunning()) mCutscene->UpdateElapsed(seconds);
    SetNeedsRedraw();
}

void WowScreen::Draw(Graphics& g) {
    if (mCutscene) mCutscene->Draw(g);
}

void WowScreen::OnIntroFinished() {
    if (!mApp) return;
    mApp->UnloadWowScreenGroup();
    mApp->PushScreen(mMainMenu, false);
    // Held by the stack from here; this screen lets it go when it goes.
    mApp->RemoveScreenLater(mApp->FindScreen(this));
}

}  // namespace Tesmi
