#include "game/TGameBaseWidget.h"

#include <boost/make_shared.hpp>

#include "animation/Controlers.h"
#include "core/TesmiAppBase.h"
#include "graphics/widgets/WidgetManager.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"

namespace Tesmi {

namespace {

constexpr float kFadeInTime = 0.4f;
constexpr float kFadeInRate = -2.5f;
constexpr int kDefaultGameWidth = 1024;
constexpr int kDefaultGameHeight = 768;

boost::shared_ptr<TTransform> OrFreshTransform(boost::shared_ptr<TTransform> transform)
{
    return transform ? transform : boost::make_shared<TTransform>();
}

}  // namespace

TGameBaseWidget::TGameBaseWidget(TesmiAppBase* app)
    : mApp(app), mParticleManager(boost::make_shared<FLARN::flarnParticleManager>())
{
}

TGameBaseWidget::~TGameBaseWidget() = default;

void TGameBaseWidget::OnAttached(WidgetManager* manager)
{
    WidgetContainer::OnAttached(manager);
    CreateScreenFader();
}

void TGameBaseWidget::UpdateElapsed(float seconds)
{
    Widget::UpdateElapsed(seconds);
    if (!mPaused) {
        mCommandManager.Update(seconds);
        mParticleManager->Update(seconds);
    }
    SetNeedsRedraw();
}

void TGameBaseWidget::SpawnParticle(boost::shared_ptr<FLARN::flarnParticleSystem>& out, const std::string& id,
                                    float x, float y, bool noAdd)
{
    if (noAdd) {
        MakeParticleSystem(out, id, x, y);
        return;
    }
    const FLARN::flarnParticleSystem* prototype = FLARN::FindParticlePrototype(id);
    out = prototype ? mParticleManager->SpawnPS(prototype, x, y) : nullptr;
}

void TGameBaseWidget::MakeParticleSystem(boost::shared_ptr<FLARN::flarnParticleSystem>& out, const std::string& id,
                                         float x, float y)
{
    out.reset();
    if (const FLARN::flarnParticleSystem* prototype = FLARN::FindParticlePrototype(id)) {
        out = boost::make_shared<FLARN::flarnParticleSystem>(prototype);
        out->FireAt(x, y);
    }
}

void TGameBaseWidget::CreateScreenFader()
{
    if (!mFadeImage)
        return;
    mScreenFader = boost::make_shared<TWidgetFader>(mFadeImage);
    mScreenFader->SetFade(1.0f);
    mScreenFader->SetDisabled(true);
    mScreenFader->SetSize(mApp ? mApp->GetWidth() : kDefaultGameWidth, mApp ? mApp->GetHeight() : kDefaultGameHeight);
    AddOwnedWidget(mScreenFader.get(), mManager);
}

template <class Controller>
boost::shared_ptr<TCommand> TGameBaseWidget::StartControler(const boost::shared_ptr<Controller>& controller,
                                                            float duration, float delay, bool saveable)
{
    const boost::shared_ptr<TCommand> command = mCommandManager.AddStepCommand(
        nsFunctionInfo::Bind(&Controller::mUpdate, controller, nsFunctionInfo::_1), duration, delay);
    command->SetSaveable(saveable);
    return command;
}

boost::shared_ptr<TCommand> TGameBaseWidget::MoveTransform(boost::shared_ptr<TTransform> transform, float dx,
                                                           float dy, float duration, float delay, bool saveable)
{
    const auto controller = boost::make_shared<cMoveControler>();
    controller->mTransform = OrFreshTransform(std::move(transform));
    controller->mVelocity = TesmiVector2(dx, dy);
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::RotateTransform(boost::shared_ptr<TTransform> transform,
                                                             float degreesPerSecond, float duration, float delay,
                                                             bool saveable)
{
    const auto controller = boost::make_shared<cRotationControler>();
    controller->mTransform = OrFreshTransform(std::move(transform));
    controller->mSpeed = degreesPerSecond;
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::ScaleTransform(boost::shared_ptr<TTransform> transform, float rate,
                                                            float duration, float delay, bool saveable)
{
    return ScaleTransformXY(std::move(transform), rate, rate, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::ScaleTransformXY(boost::shared_ptr<TTransform> transform, float sx,
                                                              float sy, float duration, float delay, bool saveable)
{
    const auto controller = boost::make_shared<cScaleControler>();
    controller->mTransform = OrFreshTransform(std::move(transform));
    controller->mScaleSpeed = TesmiVector2(sx, sy);
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::ScaleTransformXYEx(boost::shared_ptr<TTransform> transform, float sx,
                                                                float sy, float duration, float delay, bool saveable)
{
    return ScaleTransformXY(std::move(transform), sx, sy, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::StartFaderControler(const boost::shared_ptr<TFader>& fader, float rate,
                                                                 float duration, float delay, bool saveable)
{
    const auto controller = boost::make_shared<cFaderControler>();
    controller->mFader = fader;
    controller->mRate = rate;
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TFader> TGameBaseWidget::AddImageFader(const std::string& imageId, float fadeInTime,
                                                         float fadeOutTime, float holdTime, float fadeInAmount,
                                                         float fadeOutAmount,
                                                         const boost::shared_ptr<TTransformTree>& parent,
                                                         boost::shared_ptr<TTransformTree>* outTree)
{
    const auto fader = boost::make_shared<TFader>(FindResourceImage(imageId));
    boost::shared_ptr<TTransformTree> tree;
    if (parent || outTree) {
        tree = boost::make_shared<TTransformTree>();
        tree->SetRenderable(fader);
        if (parent)
            parent->AddChild(tree);
        if (outTree)
            *outTree = tree;
    }
    boost::shared_ptr<TCommand> last;
    if (fadeInTime > 0)
        last = StartFaderControler(fader, fadeInAmount / fadeInTime, fadeInTime, 0, true);
    else
        fader->SetFade(fadeInAmount);
    if (fadeOutTime > 0)
        last = StartFaderControler(fader, -fadeOutAmount / fadeOutTime, fadeOutTime, fadeInTime + holdTime, true);
    // The removal is bound to a function without a registered name, so a
    // saved game keeps the command without it.
    if (parent && last)
        last->AddFinishCallback(nsFunctionInfo::Bind(&TTransformTree::RemoveChild, parent, tree));
    return fader;
}

float TGameBaseWidget::AnimateFader()
{
    if (!mScreenFader)
        return kFadeInTime;
    const float startFade = mScreenFader->GetFade();
    const boost::shared_ptr<TCommand> command =
        StartFaderControler(mScreenFader, kFadeInRate, kFadeInTime, 0, false);
    const boost::shared_ptr<Widget> widget = mScreenFader;
    command->AddFinishCallback(nsFunctionInfo::Bind(&Widget::SetDisabled, widget, true));
    command->AddFinishCallback(nsFunctionInfo::Bind(&Widget::SetVisible, widget, false));
    widget->SetVisible(true);
    widget->SetDisabled(false);
    RaiseFader();
    mScreenFader->SetFade(startFade);
    return kFadeInTime;
}

void TGameBaseWidget::RaiseFader()
{
    if (mScreenFader && mManager)
        mManager->BringToFront(mScreenFader.get());
}

}  // namespace Tesmi
