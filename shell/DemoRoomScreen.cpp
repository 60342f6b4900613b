#include "shell/DemoRoomScreen.h"

#include "graphics/Graphics.h"
#include "graphics/widgets/Hint.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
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
    mRoom.Reset();
    mRoom.mScene->SetOwner(this);
    if (!mRoom.mScene->Load(kSceneFile)) {
        Abandon(std::string("the demo room cannot read ") + kSceneFile + ": " + mRoom.mScene->GetLastError());
        return;
    }
    SetCurrentSubGame(&mRoom);
    MakeObjects();
    PlaySoundByName(kHum, 0, kHumVolume, true, -1, false);
    mWelcomeSeconds = ShowMessage(kWelcomeText, kMessageFadeTime);
    CompleteSetUp(true);
    FadeIn();
}

void DemoRoomScreen::MakeObjects() {
    const std::pair<const char*, ActiveObject::ClickHandler> objects[] = {
        {"Chest", nsFunctionInfo::Bind(&DemoRoomScreen::mOnChestClick, this, nsFunctionInfo::_1)},
        {"Lamp", nsFunctionInfo::Bind(&DemoRoomScreen::mOnLampClick, this, nsFunctionInfo::_1)},
        {"Painting", ActiveObject::ClickHandler()},
    };
    for (const auto& [name, onClick] : objects)
        if (const boost::shared_ptr<ActiveObject> object = CreateActiveObjectFromScene("_root", name, name))
            object->mClickHandler = onClick;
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

void DemoRoomScreen::mOnLampClick(ActiveObject& /*lamp*/) {
    mLampLit = !mLampLit;
    mEnableImageA(kLampGlow, mLampLit);
}

void DemoRoomScreen::mOnChestClick(ActiveObject& /*chest*/) { mFireParticle(kSparkle); }

TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnLampClick);
TESMI_REGISTER_CALLBACK(DemoRoomScreen, mOnChestClick);

}  // namespace Tesmi
