// The rotation game's first-time tutorial: a message, then texts pointing at
// the first pipe, the reset area, the hinges, the HUD's question button and
// the place of its skip button. Each step is started by the one before.
#include "minigames/Rotate/TRotateGame.h"

#include "core/IZoomManager.h"
#include "core/System.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr float kResetTextDelay = 0.5f;
constexpr float kHingeTextDelay = 0.1f;
const TesmiVector2 kResetTextDefault(100, 30);
const TesmiVector2 kHingeTextDefault(400, 400);
constexpr int kSkipButtonRise = 60;

}  // namespace

void TRotateGame::ShowTutorialIntro()
{
    if (mManager)
        mManager->mMouseRestricted = true;
    ShowMessageBox("ROTATE_HINT_1", nsFunctionInfo::Bind(&TRotateGame::PointAtFirstPipe, this), true, true);
}

void TRotateGame::PointAtFirstPipe()
{
    ShowTutorialText("ROTATE_HINT_2", {}, false);
    // The pointed button alone takes clicks; its click also turns the pipe.
    PointAtWidget(mFirstPipeButton, nsFunctionInfo::Bind(&TRotateGame::OnTutorialPipeClicked, this), 0, 1.0f);
}

void TRotateGame::OnTutorialPipeClicked()
{
    OnTutorialOk();
    ClearTutorialState();
    AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::ShowResetTutorial, this), 0, kResetTextDelay);
}

void TRotateGame::ShowResetTutorial()
{
    // The pointer's tip on the middle of the reset button.
    TesmiVector2 at = kResetTextDefault;
    if (mResetArea && mResetArea->GetButton()) {
        const boost::shared_ptr<ButtonEx> button = mResetArea->GetButton();
        const TPoint<int> corner = button->GetAbsolutePosition();
        at = TesmiVector2(static_cast<float>(corner.mX + button->mWidth / 2),
                          static_cast<float>(corner.mY + button->mHeight / 2));
    }
    ShowTutorialTextAt("ROTATE_HINT_3", at.x, at.y, nsFunctionInfo::Bind(&TRotateGame::OnResetTutorialClosed, this),
                       true, true);
    mResetLock = true;
}

void TRotateGame::OnResetTutorialClosed()
{
    if (mFirstPipeButton)
        mFirstPipeButton->mMouseAllowed = false;
    mFirstPipeButton.reset();
    OnTutorialOk();
    AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::ShowHingeTutorial, this), 0, kHingeTextDelay);
}

void TRotateGame::ShowHingeTutorial()
{
    TesmiVector2 at = kHingeTextDefault;
    if (const boost::shared_ptr<Clip> glow = mScene ? mScene->FindClip("_root.Rotate.Hinges.GlowHinge2") : nullptr)
        at = glow->GetTranslationAbsolute();
    ShowTutorialTextAt("ROTATE_HINT_4", at.x, at.y, nsFunctionInfo::Bind(&TRotateGame::ShowQuestionTutorial, this),
                       true, true);
}

void TRotateGame::ShowQuestionTutorial()
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud && hud->GetQuestionButton()) {
        PointAtWidget(hud->GetQuestionButton(), {}, 0, 1.0f);
        // Shown, not pressed: the question button takes no click now.
        hud->GetQuestionButton()->mMouseAllowed = false;
    }
    ShowTutorialText("ROTATE_HINT_6", nsFunctionInfo::Bind(&TRotateGame::ShowSkipTutorial, this), true);
}

void TRotateGame::ShowSkipTutorial()
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    OnPointedWidgetClicked(hud ? hud->GetQuestionButton().get() : nullptr);
    // The application's size in window pixels.
    TesmiVector2 at(static_cast<float>(GetGameWidth() / 2), static_cast<float>(GetGameHeight() - kSkipButtonRise));
    // On the HUD's end button where it has one: the skip is offered there.
    // It comes up only after a while, so it shows at its place for the tip.
    if (hud) {
        hud->PreviewMinigameEndButton(true);
        hud->GetEndButtonCentre(at);
    }
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        at = zoom->WindowToGame(at);
    ShowPointerAt(at);
    ShowTutorialText("ROTATE_HINT_7", nsFunctionInfo::Bind(&TRotateGame::FinishTutorial, this), true);
}

void TRotateGame::FinishTutorial()
{
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->PreviewMinigameEndButton(false);
    OnPointedWidgetClicked(nullptr);
    mTutorialDone = true;
    AddCompletedGame(GetClassName());
    StartSkipCountdownIfCompleted();
    mResetLock = false;
}

TESMI_REGISTER_CALLBACK(TRotateGame, PointAtFirstPipe);
TESMI_REGISTER_CALLBACK(TRotateGame, OnTutorialPipeClicked);
TESMI_REGISTER_CALLBACK(TRotateGame, OnResetTutorialClosed);
TESMI_REGISTER_CALLBACK(TRotateGame, ShowQuestionTutorial);
TESMI_REGISTER_CALLBACK(TRotateGame, ShowSkipTutorial);
TESMI_REGISTER_CALLBACK(TRotateGame, FinishTutorial);

}  // namespace Tesmi
