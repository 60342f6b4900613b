#pragma once
// Timed changes of a scene-graph transform as step commands: every update's
// time step (clipped by the command to the time left) is scaled by a rate
// and added to the transform, so the total change is rate x duration
// whatever the frame rate. The command keeps the transform alive.
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"

namespace Tesmi {

class TCommand;
class TCommandManager;
class TTransform;

using TransformPtr = boost::shared_ptr<TTransform>;

// Rotation at `rate` degrees per second.
boost::shared_ptr<TCommand> StartTransformTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                float duration, float delay);
// Uniform scale change at `rate` per second.
boost::shared_ptr<TCommand> StartTransformScaleTween(TCommandManager& commands, TransformPtr transform, float rate,
                                                     float duration, float delay);
// Move at `rate` units per second on each axis.
boost::shared_ptr<TCommand> StartTransformMoveTween(TCommandManager& commands, TransformPtr transform,
                                                    const TesmiVector2& rate, float duration, float delay);
// Per-axis scale change at `rate` per second.
boost::shared_ptr<TCommand> StartTransformScaleXYTween(TCommandManager& commands, TransformPtr transform,
                                                       const TesmiVector2& rate, float duration, float delay);

}  // namespace Tesmi
