#include "shell/DemoRoomScreen.h"

#include "graphics/Graphics.h"
#include "graphics/widgets/Hint.h"
#include "scene/Scene.h"
#include "shell/EngineDemoApp.h"

namespace Tesmi {

namespace {

std::string ShownText(const std::shared_ptr<Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

}  // namespace

std::vector<std::string> DemoRoomScreen::ContentFiles() {
    return {"properties/SceneDemoRoom.xml", EngineDemoApp::kRoomTextTable, "particles/Sparkle.xml"};
}

DemoRoomScreen::DemoRoomScreen(EngineDemoApp* app) : TakeUseGamesBase(app), mDemoApp(app) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
}

DemoRoomScreen::~DemoRoomScreen() = default;

void DemoRoomScreen::OnAttached(WidgetManager* manager) {
    TakeUseGamesBase::OnAttached(manager);
    StartScreen();
}

void DemoRoomScreen::StartScreen() {
    mReset();
    mLampLit = false;
    mRoomScene = CreateScene();
    mRoomScene->SetOwner(this);
    if (!mRoomScene->Load(kSceneFile)) {
        Abandon(std::string("the demo room cannot read ") + kSceneFile + ": " + mRoomScene->GetLastError());
        return;
    }
    mScene = mRoomScene.get();
    PlaySoundByName(kHum, 0, kHumVolume, true, -1, false);
    mWelcomeSeconds = ShowMessage(kWelcomeText, kMessageFadeTime);
    CompleteSetUp(true);
    FadeIn();
}

void DemoRoomScreen::Abandon(const std::string& reason) {
    if (mDemoApp) mDemoApp->ReportRoomError(reason);
    mScene = nullptr;
    HideFader();
    CloseAfterLeave();
}

void DemoRoomScreen::Leave() {
    TakeUseGamesBase::Leave();
    CallLater([this] { CloseAfterLeave(); }, BeginTransition());
}

void DemoRoomScreen::Draw(Graphics& g) {
    if (mScene) mScene->Draw(&g);
    DrawParticles(&g);
    DrawOverlays(&g);
}

std::string DemoRoomScreen::GetHoverText() const { return ShownText(mHoverHint); }
std::string DemoRoomScreen::GetDescriptionText() const { return ShownText(mDescriptionHint); }
std::string DemoRoomScreen::GetMessageText() const { return ShownText(mMessageHint); }

void DemoRoomScreen::mOnLampClick() {
    mLampLit = !mLampLit;
    mEnableImageA(kLampGlow, mLampLit);
}

void DemoRoomScreen::mOnChestClick() { mFireParticle(kSparkle); }

}  // namespace Tesmi
