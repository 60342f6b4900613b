/*
 * Starts timed changes of a transform by registering step commands with the command manager. All
 * four functions follow one pattern: settle on a node, then hand over a lambda that turns each
 * time step into a small change. The caller gets the command back, and the manager is given the
 * duration and delay.
 */
#include "core/TransformTweens.h"

#include <boost/make_shared.hpp>

#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

namespace {

// An empty pointer gets a node of its own that nothing else sees.
TransformPtr OrNewTransform(TransformPtr transform) {
    // Callers therefore need no null check: the command is still created, but its changes go to a
    // private node.
    return transform ? transform : boost::make_shared<TTransform>();
}

}  // namespace

boost::shared_ptr<TCommand> StartTransformTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    // Node and rate are captured by value because the lambda runs after this function has
    // returned. At 90 degrees per second, a step of 0.5 turns by 45, and a duration of 2 by 180 in
    // total.
    return commands.AddStepCommand([node, rate](float step) { node->RotateDegrees(step * rate); }, duration,
                                   delay);
}

boost::shared_ptr<TCommand> StartTransformScaleTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                     float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return commands.AddStepCommand([node, rate](float step) { node->AddScaleUniform(step * rate); }, duration,
                                   delay);
}

boost::shared_ptr<TCommand> StartTransformMoveTween(TCommandManager& commands, TransformPtr transform,
                                                    const TesmiVector2& rate, float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return commands.AddStepCommand(
        [node, rate](float step) { node->TranslateV(TesmiVector2(step * rate.x, step * rate.y)); }, duration, delay);
}

boost::shared_ptr<TCommand> StartTransformScaleXYTween(TCommandManager& commands, TransformPtr transform,
                                                       const TesmiVector2& rate, float duration, float delay) {
    const TransformPtr node = OrNewTransform(transform);
    return commands.AddStepCommand(
        [node, rate](float step) { node->AddScale(TesmiVector2(step * rate.x, step * rate.y)); }, duration, delay);
}

}  // namespace Tesmi
