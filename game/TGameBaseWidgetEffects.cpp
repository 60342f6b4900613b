// The effect and animation helpers of TGameBaseWidget.
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/Controlers.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "game/TGameBaseWidget.h"
#include "resources/ResourceManager.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/Binder.h"

namespace Tesmi {

namespace {

// With a fresh transform a command still runs for its full time and calls its finish callbacks,
// though nothing on screen moves.
boost::shared_ptr<TTransform> OrFreshTransform(boost::shared_ptr<TTransform> transform)
{
    return transform ? transform : boost::make_shared<TTransform>();
}

// The node carrying a fader's image when a parent or a place for it is given.
boost::shared_ptr<TTransformTree> MakeFaderNode(const boost::shared_ptr<TFader>& fader,
                                                const boost::shared_ptr<TTransformTree>& parent,
                                                boost::shared_ptr<TTransformTree>* outTree)
{
    // With nowhere to put a node none is made, and the caller draws the returned fader by other
    // means.
    if (!parent && !outTree)
        return {};
    const auto tree = boost::make_shared<TTransformTree>();
    tree->SetRenderable(fader);
    if (parent)
        parent->AddChild(tree);
    if (outTree)
        *outTree = tree;
    return tree;
}

}  // namespace

TGameBaseWidget::SystemPtr TGameBaseWidget::SpawnParticle(const std::string& id, float x, float y,
                                                          bool drawnByManager)
{
    const FLARN::flarnParticleSystem* prototype = FLARN::RequireParticlePrototype(id);
    if (!prototype)
        return {};
    // The result can be empty when the manager is full, so it is tested before hiding. A hidden
    // system stays in the manager, and the caller holding the result draws it.
    const SystemPtr system = mParticleManager->SpawnPS(prototype, x, y);
    if (system && !drawnByManager)
        mParticleManager->HidePS(system, true);
    return system;
}

void TGameBaseWidget::SpawnParticleLater(const std::string& id, float x, float y, float delay, bool drawnByManager)
{
    // Bound with the project's binder: a saved game writes it as absent.
    CallLater(nsFunctionInfo::Bind(&TGameBaseWidget::SpawnParticle, this, id, x, y, drawnByManager), delay);
}

TGameBaseWidget::SystemPtr TGameBaseWidget::MakeParticleSystem(const std::string& id, float x, float y)
{
    const FLARN::flarnParticleSystem* prototype = FLARN::RequireParticlePrototype(id);
    if (!prototype)
        return {};
    // This system never enters mParticleManager, so the screen's update, DrawParticles and mReset
    // do not reach it. The holder must update and draw it.
    const auto system = boost::make_shared<FLARN::flarnParticleSystem>(prototype);
    system->FireAt(x, y);
    return system;
}

boost::shared_ptr<TCommand> TGameBaseWidget::CallLater(const TCommand::Callback& callback, float delay)
{
    // The duration is 0 and the delay comes last, so the command consists of the wait and one
    // call.
    return mCommandManager.AddCommand(callback, 0, delay);
}

template <class Controller>
boost::shared_ptr<TCommand> TGameBaseWidget::StartControler(const boost::shared_ptr<Controller>& controller,
                                                            float duration, float delay, bool saveable)
{
    // The binding holds the controller by shared pointer, which keeps it alive after the helper
    // that made it returns. The placeholder is filled with the step's time when the command runs.
    // Duration comes before delay here, as in the helpers' own parameters.
    const boost::shared_ptr<TCommand> command = mCommandManager.AddStepCommand(
        nsFunctionInfo::Bind(&Controller::mUpdate, controller, nsFunctionInfo::_1), duration, delay);
    // A command that is not saveable is left out of a saved game, as with the screen's fade-in.
    command->SetSaveable(saveable);
    return command;
}

boost::shared_ptr<TCommand> TGameBaseWidget::MoveTransform(boost::shared_ptr<TTransform> transform, float dx,
                                                           float dy, float duration, float delay, bool saveable)
{
    const auto controller = boost::make_shared<cMoveControler>();
    controller->mTransform = OrFreshTransform(std::move(transform));
    // A velocity per second, not a distance: dx = 100 with a duration of 0.5 moves the transform
    // by 50. To cover a given distance, divide it by the duration.
    controller->mVelocity = TesmiVector2(dx, dy);
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::RotateTransform(boost::shared_ptr<TTransform> transform,
                                                             float degreesPerSecond, float duration, float delay,
                                                             bool saveable)
{
    const auto controller = boost::make_shared<cRotationControler>();
    controller->mTransform = OrFreshTransform(std::move(transform));
    // Also a rate: 90 with a duration of 2 turns the transform by 180 degrees.
    controller->mSpeed = degreesPerSecond;
    return StartControler(controller, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::ScaleTransform(boost::shared_ptr<TTransform> transform, float rate,
                                                            float duration, float delay, bool saveable)
{
    // One rate is used for both axes, so the proportions are kept.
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
    // Does the same as ScaleTransformXY, so a change made there applies here too.
    return ScaleTransformXY(std::move(transform), sx, sy, duration, delay, saveable);
}

boost::shared_ptr<TCommand> TGameBaseWidget::StartFaderControler(const boost::shared_ptr<TFader>& fader, float rate,
                                                                 float duration, float delay, bool saveable)
{
    const auto controller = boost::make_shared<cFaderControler>();
    controller->mFader = fader;
    // The sign gives the direction: positive rates raise the fade, negative ones lower it.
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
    // The node is made before the commands because the finish callback below needs it. With a
    // parent it is never empty.
    const boost::shared_ptr<TTransformTree> tree = MakeFaderNode(fader, parent, outTree);
    // Ends up as the command that finishes last: the fade-out if there is one, else the fade-in.
    // When both times are 0 it stays empty, no removal is set up and the node remains in its
    // parent.
    boost::shared_ptr<TCommand> last;
    // The amount is turned into a rate: 0.8 over 0.4 s gives 2 per second. The test also keeps a
    // zero time out of the division; the fade is then set at once.
    if (fadeInTime > 0)
        last = StartFaderControler(fader, fadeInAmount / fadeInTime, fadeInTime, 0, true);
    else
        fader->SetFade(fadeInAmount);
    // Both commands are queued now, and the delay keeps them apart: with 0.5 s of fade-in and 2 s
    // of hold, this one starts after 2.5 s. The fade is lowered by fadeOutAmount, not to zero, so
    // an amount below fadeInAmount leaves the image partly visible. Without a fade-out the hold
    // time has no effect.
    if (fadeOutTime > 0)
        last = StartFaderControler(fader, -fadeOutAmount / fadeOutTime, fadeOutTime, fadeInTime + holdTime, true);
    // The removal is bound to a function without a registered name, so a
    // saved game keeps the command without it.
    if (parent && last)
        last->AddFinishCallback(nsFunctionInfo::Bind(&TTransformTree::RemoveChild, parent, tree));
    return fader;
}

boost::shared_ptr<TFaderInf> TGameBaseWidget::CreateFaderImage(const std::string& imageId, float fadeInTime,
                                                               float fadeOutTime, float highestFade, float fadeRange,
                                                               float waitTime, bool fadeInFirst,
                                                               const boost::shared_ptr<TTransformTree>& parent,
                                                               boost::shared_ptr<TTransformTree>* outTree)
{
    const auto fader = boost::make_shared<TFaderInf>(FindResourceImage(imageId));
    // The node is not kept here: it lives on through the parent or outTree. No command is started
    // either, so nothing in this helper takes the node out of its parent later.
    MakeFaderNode(fader, parent, outTree);
    fader->SetMaxFade(highestFade);
    // The range is measured down from the top: highestFade 1.0 with fadeRange 0.3 pulses between
    // 0.7 and 1.0.
    fader->SetMinFade(highestFade - fadeRange);
    // The same wait is used at the bright and at the dark end of the cycle.
    fader->mWaitTimeHigh = waitTime;
    fader->mWaitTimeLow = waitTime;
    fader->SetFadeInTime(fadeInTime);
    fader->SetFadeOutTime(fadeOutTime);
    fader->SetFadeInFirst(fadeInFirst);
    return fader;
}

boost::shared_ptr<Clip> TGameBaseWidget::MakeImageClip(const std::string& imageId, const TesmiVector2& start,
                                                       const TesmiVector2& end)
{
    // Two nested clips split the work: the outer one holds place and direction, the inner one the
    // stretch, so the scale does not touch the outer clip's position.
    const boost::shared_ptr<Clip> outer = MakeClipNoScene("");
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // atan2 copes with dx = 0 and gives the full circle of directions. Its result is negated for
    // Rotate: from (0, 0) to (100, 100) it is a quarter of pi, and the clip is turned by minus
    // that.
    outer->Rotate(-std::atan2(dy, dx));
    outer->Translate(start.x, start.y);

    const boost::shared_ptr<Clip> inner = MakeClipNoScene("");
    const auto image = boost::make_shared<TImageExRenderable>(imageId);
    image->PlayFromStart();
    inner->SetContent(image);
    // Without a width to scale by, the image is left at its own size.
    const float width = GetImageWidth(image->GetImage());
    // The test keeps a zero width out of the division below.
    if (width > 0) {
        const float scale = std::sqrt(dx * dx + dy * dy) / width;
        // The shift comes to half the distance between the points. With a width of 100 and a
        // distance of 250 the scale is 2.5, and 50 - (100 - 250) * 0.5 = 125. If start and end
        // coincide, scale and shift are both 0.
        inner->Translate(0.5f * width - (width - width * scale) * 0.5f, 0);
        // The scale is uniform, so a longer distance makes the image thicker as well as longer.
        inner->ScaleByUniform(scale);
    }
    outer->AddChild(inner);
    return outer;
}

}  // namespace Tesmi
