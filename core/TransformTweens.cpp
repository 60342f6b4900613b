#include "core/TransformTweens.h"

#include <boost/make_shared.hpp>

#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

namespace {

// An empty pointer gets a node of its own that nothing else sees.
TransformPtr OrNewTransform(TransformPtr transform) {
    return transform ? transform : boost::make_shared<TTransform>();
}

boost::shared_ptr<TCommand> AddScalarTween(TCommandManager& commands, const std::function<void(float)>& target,
                                           float rate, float duration, float delay) {
    return commands.AddStepCommand([target, rate](float step) { StepScaled(step, rate, target); }, duration, delay);
}

boost::shared_ptr<TCommand> AddVectorTween(TCommandManager& commands,
                                           const std::function<void(const TesmiVector2&)>& target,
                                           const TesmiVector2& rate, float duration, float delay) {
    return commands.AddStepCommand([target, rate](float step) { StepScaledVector(step, rate, target); }, duration,
                                   delay);
}

}  // namespace

void StepScaled(float step, float rate, const std::function<void(float)>& target) {
    target(step * rate);
}

void StepScaledVector(float step, const TesmiVector2& rate, const std::function<void(const TesmiVector2&)>& target) {
    target(TesmiVector2(step * rate.x, step * rate.y));
}

boost::shared_ptr<TCommand> StartTransformTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return AddScalarTween(commands, [node](float degrees) { node->RotateDegrees(degrees); }, rate, duration, delay);
}

boost::shared_ptr<TCommand> StartTransformScaleTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                     float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return AddScalarTween(commands, [node](float amount) { node->AddScaleUniform(amount); }, rate, duration, delay);
}

boost::shared_ptr<TCommand> StartTransformMoveTween(TCommandManager& commands, TransformPtr transform,
                                                    const TesmiVector2& rate, float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return AddVectorTween(commands, [node](const TesmiVector2& v) { node->TranslateV(v); }, rate, duration, delay);
}

boost::shared_ptr<TCommand> StartTransformScaleXYTween(TCommandManager& commands, TransformPtr transform,
                                                       const TesmiVector2& rate, float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return AddVectorTween(commands, [node](const TesmiVector2& v) { node->AddScale(v); }, rate, duration, delay);
}

}  // namespace Tesmi
