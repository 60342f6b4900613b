#include "scenegraph/SaveArchive.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/ObjectDescs.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/TTrophyRoom.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TMenuWidget)

namespace Tesmi {

namespace {

constexpr float kWheelSpinTime = 1.0f;
constexpr float kWheelSpinRate = 360.0f;
// The hint button is drawn this grey while it recharges.
constexpr int kRechargeShade = 110;

}  // namespace

const char* const TMenuWidget::kHintSound = "SND_COMMON_HINT";
const char* const TMenuWidget::kClickSound = "SND_COMMON_MENUCLICK";
float TMenuWidget::sCountdownLength = 0;

TMenuWidget::TMenuWidget(GamesBase* owner) : TMenuIntereface(owner, nullptr, nullptr) {}

TMenuWidget::~TMenuWidget() = default;

void TMenuWidget::Draw(Graphics*, const TesmiTransform2D*) {}

void TMenuWidget::Setup()
{
    if (mOwner == nullptr || mHudScene)
        return;
    const boost::shared_ptr<Scene> scene = CreateScene();
    scene->SetOwner(mOwner);
    if (!scene->Load(kSceneFile))
        return;
    mHudScene = scene;
    mScene = mHudScene.get();
    mHintButton = MakeButton(kHintButton, &TMenuWidget::PressHintButton);
    mQuestionButton = MakeButton(kQuestionButton, &TMenuWidget::OnQuestionButton);
    mTrophyButton = MakeButton(kTrophyButton, &TMenuWidget::PressTrophyButton);
    MakeMinigameButtons();
    SetButtonsHidden(mButtonsHidden);
}

std::shared_ptr<ButtonEx> TMenuWidget::MakeButton(const char* name, void (TMenuWidget::*onClick)())
{
    const boost::shared_ptr<Clip> clip = mHudScene->FindClip(std::string("_root.") + name);
    sSceneButtonDesc desc;
    if (!clip || !mHudScene->GetButtonDesc(name, desc, desc))
        return nullptr;
    const std::shared_ptr<ButtonEx> button =
        mOwner->CreateImageButton(desc.Image.c_str(), desc.OverImage.c_str(), desc.OnImage.c_str(), desc.ID);
    if (!button->mUpImage) {
        // A button without its picture leaves the tree and the screen's list again.
        mOwner->mAddedWidgets.remove(button.get());
        button->RemoveFromParent();
        return nullptr;
    }
    // Centred on its clip, in window coordinates like the rest of the HUD.
    const TesmiVector2 at = clip->GetTranslationAbsolute();
    const int width = static_cast<int>(button->mUpImage->GetWidth());
    const int height = static_cast<int>(button->mUpImage->GetHeight());
    button->SetUseHitMap(false);
    button->ResizeWithHitRect(static_cast<int>(at.x) - width / 2, static_cast<int>(at.y) - height / 2, width,
                              height);
    button->SetGuiLayer(true);
    button->SetVisible(false);
    button->SetClickCallback([this, onClick] { (this->*onClick)(); });
    return button;
}

void TMenuWidget::BringButtonsToFront()
{
    WidgetManager* manager = mOwner != nullptr ? mOwner->GetManager() : nullptr;
    for (const std::shared_ptr<ButtonEx>& button :
         {mHintButton, mQuestionButton, mMinigameExitButton, mTrophyButton, mMinigameEndButton}) {
        if (!button)
            continue;
        // Made before the screen was in the widget tree, or taken out with it.
        if (button->GetParent() == nullptr && manager != nullptr) {
            auto& owned = mOwner->mAddedWidgets;
            if (std::find(owned.begin(), owned.end(), button.get()) == owned.end())
                owned.push_back(button.get());
            manager->AddWidget(button.get());
        }
        if (button->GetParent() != nullptr)
            button->GetParent()->BringToFront(button.get());
    }
}

void TMenuWidget::SetButtonsHidden(bool hidden)
{
    mButtonsHidden = hidden;
    for (const std::shared_ptr<ButtonEx>& button : {mHintButton, mQuestionButton, mTrophyButton}) {
        if (button)
            button->SetHitWhenHidden(!hidden);
    }
}

void TMenuWidget::DrawTop(Graphics* g)
{
    if (g == nullptr || !mHudScene)
        return;
    Graphics& gui = *GetGuiGraphics(g);
    if (mYesNoShown) {
        if (const boost::shared_ptr<Clip> question = mHudScene->FindClip("_root.YESNO")) {
            const TesmiTransform2D identity = TesmiTransform2D::Identity();
            question->DrawWithMatrix(&gui, &identity);
        }
        return;
    }
    if (mButtonsHidden)
        return;
    mHudScene->Draw(&gui);
    const Color savedColour = gui.GetColor();
    const bool savedTint = gui.GetTintImages();
    if (mHintButton)
        DrawButton(gui, *mHintButton, !IsHintReady());
    if (mQuestionButton)
        DrawButton(gui, *mQuestionButton, false);
    if (mTrophyButton)
        DrawButton(gui, *mTrophyButton, false);
    if (mMinigameExitButton && mMinigameExitShown)
        DrawButton(gui, *mMinigameExitButton, false);
    if (mMinigameEndButton && mMinigameEndShown)
        DrawButton(gui, *mMinigameEndButton, false);
    gui.SetColor(savedColour);
    gui.SetTintImages(savedTint);
}

void TMenuWidget::DrawButton(Graphics& g, const ButtonEx& button, bool dimmed) const
{
    Image* image = button.mUpImage;
    if (dimmed) {
        g.SetTintImages(true);
        g.SetColor(Color(kRechargeShade, kRechargeShade, kRechargeShade, 255));
    } else {
        g.SetTintImages(false);
        g.SetColor(Color(255, 255, 255, 255));
        if (button.IsButtonDown() && button.mDownImage != nullptr)
            image = button.mDownImage;
        else if (button.mIsOver && button.mOverImage != nullptr)
            image = button.mOverImage;
    }
    if (image != nullptr)
        g.DrawImage(image, button.mX, button.mY);
}

bool TMenuWidget::OnHintButton()
{
    if (!IsHintReady() || mOwner == nullptr)
        return false;
    if (!mOwner->ShowHint())
        return false;
    mOwner->PlaySoundByName(kHintSound, 0, 1.0, false, -1.0f, false);
    mHintRecharge = kHintRecharge;
    return true;
}

void TMenuWidget::OnQuestionButton()
{
    if (mOwner == nullptr)
        return;
    mOwner->PlaySoundByName(kClickSound, 0, 1.0, false, -1.0f, false);
    mOwner->ShowStartHint();
}

bool TMenuWidget::OnTrophyButton()
{
    if (mOwner == nullptr || mOwner->GetApp() == nullptr || IsLocked())
        return false;
    TesmiAppBase* app = mOwner->GetApp();
    Lock();
    mOwner->DropHeldItem();
    mOwner->PlaySoundByName(kClickSound, 0, 1.0, false, -1.0f, false);
    const std::shared_ptr<TTrophyRoom> room = std::make_shared<TTrophyRoom>(app);
    // The HUD belongs to the screen below the room, which may go first.
    const boost::weak_ptr<TMenuIntereface> hud = mOwner->GetHud();
    room->SetOnClose([hud] {
        if (const boost::shared_ptr<TMenuIntereface> live = hud.lock())
            live->Unlock();
    });
    // Pushing the room is no part of a saved game.
    const boost::shared_ptr<TCommand> push =
        mOwner->CallLater([app, room] { app->PushScreen(room, false); }, mOwner->BeginTransition());
    if (push)
        push->SetSaveable(false);
    mOwner->FadeOutAllSounds(true);
    return true;
}

void TMenuWidget::PlayHintEffect()
{
    if (mOwner == nullptr)
        return;
    mOwner->PlaySoundByName(kHintSound, 0, 1.0, false, -1.0f, false);
    if (!mHudScene)
        return;
    // Two wheels spin in opposite directions.
    for (int wheel = 1; wheel <= 2; ++wheel) {
        char path[32];
        std::snprintf(path, sizeof path, "_root.Wheel%d_%d", 1, wheel);
        if (const boost::shared_ptr<Clip> clip = mHudScene->FindClip(path))
            mOwner->RotateTransform(clip, wheel == 1 ? kWheelSpinRate : -kWheelSpinRate, kWheelSpinTime, 0, false);
    }
}

void TMenuWidget::SetMode(int mode)
{
    mMode = mode;
    mPendingMode = -1;
    mModeTimer = 0;
    mModeCallback.clear();
}

void TMenuWidget::ChangeMode(int mode, Callback onDone)
{
    if (mode == mMode && mPendingMode < 0) {
        if (onDone)
            onDone();
        return;
    }
    mPendingMode = mode;
    mModeTimer = kModeChangeTime;
    mModeCallback = onDone;
}

void TMenuWidget::StartCountdown(float seconds, Callback onTimeEnd)
{
    mCountdown = seconds;
    sCountdownLength = seconds;
    mCountdownCallback = onTimeEnd;
    mCountdownRunning = true;
}

int TMenuWidget::Unlock()
{
    if (mLockCount > 0)
        --mLockCount;
    return mLockCount;
}

void TMenuWidget::Update(float seconds)
{
    if (mHudScene)
        mHudScene->Update(seconds);
    if (mHintRecharge > 0)
        mHintRecharge = mHintRecharge > seconds ? mHintRecharge - seconds : 0;
    if (mPendingMode >= 0) {
        mModeTimer -= seconds;
        if (mModeTimer <= 0) {
            mMode = mPendingMode;
            mPendingMode = -1;
            mModeTimer = 0;
            // The callback may change the mode again.
            const Callback done = mModeCallback;
            mModeCallback.clear();
            if (done)
                done();
        }
    }
    if (mCountdownRunning) {
        mCountdown -= seconds;
        if (mCountdown <= 0) {
            mCountdown = 0;
            mCountdownRunning = false;
            const Callback done = mCountdownCallback;
            mCountdownCallback.clear();
            if (done)
                done();
            if (mMode == 2)
                ShowMinigameEndButton();
        }
    }
}

boost::shared_ptr<TMenuIntereface> TMenuWidgetSpawner::Spawn(GamesBase* owner)
{
    return boost::make_shared<TMenuWidget>(owner);
}

void TMenuWidget::Save(SaveOArchive& ar)
{
    const std::int32_t mode = mMode;
    const bool flag = mCountdownRunning;
    const float stored = sCountdownLength;
    ar << mode << flag << stored;
    if (flag)
        SaveCallback(ar, mCountdownCallback);
}

void TMenuWidget::Load(SaveIArchive& ar)
{
    mHintTextShown = false;
    mHintRecharge = 0;
    std::int32_t mode = 0;
    bool flag = false;
    float stored = 0;
    ar >> mode >> flag >> stored;
    sCountdownLength = stored;
    mCountdownRunning = flag;
    if (flag) {
        mCountdown = stored;
        LoadCallback(ar, mCountdownCallback);
    }
    SetMode(mode);
}

}  // namespace Tesmi
