#include "scenegraph/SaveArchive.h"
#include "shell/TMenuWidget.h"

#include <cstdio>

#include "game/GamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/Clip.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TMenuWidget)

namespace Tesmi {

namespace {

constexpr float kWheelSpinTime = 1.0f;
constexpr float kWheelSpinRate = 360.0f;

}  // namespace

const char* const TMenuWidget::kHintSound = "SND_COMMON_HINT";
const char* const TMenuWidget::kClickSound = "SND_COMMON_MENUCLICK";
float TMenuWidget::sCountdownLength = 0;

TMenuWidget::TMenuWidget(GamesBase* owner) : TMenuIntereface(owner, nullptr, nullptr) {}

TMenuWidget::~TMenuWidget() = default;

void TMenuWidget::Draw(Graphics*, const TesmiTransform2D*) {}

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

void TMenuWidget::PlayHintEffect()
{
    if (mOwner == nullptr)
        return;
    mOwner->PlaySoundByName(kHintSound, 0, 1.0, false, -1.0f, false);
    if (!mScene)
        return;
    // Two wheels spin in opposite directions.
    for (int wheel = 1; wheel <= 2; ++wheel) {
        char path[32];
        std::snprintf(path, sizeof path, "_root.Wheel%d_%d", 1, wheel);
        if (const boost::shared_ptr<Clip> clip = mScene->FindClip(path))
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
        }
    }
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
