/*
 * Plays a tool's swing as a list of timed turns on a temporary pivot node. Both public animations
 * only supply their steps and total length to Swing, which builds the nodes, starts one tween per
 * step and queues the removal.
 */
#include "game/ItemsUseAnimations.h"

#include <initializer_list>

#include <boost/make_shared.hpp>

#include "core/TransformTweens.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransformTree.h"

namespace Tesmi {

namespace {

struct Step {
    float rate;
    float duration;
    float delay;
};

void Swing(const boost::shared_ptr<TTransform>& transform, TCommandManager* commands,
           std::initializer_list<Step> steps, float length)
{
    const boost::shared_ptr<TTransformTree> item = boost::dynamic_pointer_cast<TTransformTree>(transform);
    if (!item || commands == nullptr)
        return;
    const boost::shared_ptr<TTransformTree> pivot = boost::make_shared<TTransformTree>();
    const boost::shared_ptr<TTransformTree> picture = boost::make_shared<TTransformTree>();
    item->AddChild(pivot);
    pivot->AddChild(picture);
    // The two shifts cancel out, +40 and -40, so the picture starts at the item's own place but
    // turns around the pivot.
    pivot->Translate(ItemsUseAnimations::kPivotOffset, ItemsUseAnimations::kPivotOffset);
    picture->Translate(-ItemsUseAnimations::kPivotOffset, -ItemsUseAnimations::kPivotOffset);
    for (const Step& step : steps)
        StartTransformTween(*commands, pivot, step.rate, step.duration, step.delay);
    // The command holds both nodes by shared pointer, so they still exist when it runs.
    commands->AddCommand([item, pivot] { item->RemoveChild(pivot); }, 0, length);
}

}  // namespace

void ItemsUseAnimations::mHammerAnim(boost::shared_ptr<TTransform> transform, TCommandManager* commands)
{
    // Each delay is the end of the step before: 0.4, then 0.4 + 0.2 = 0.6, ending at 1.0, which is
    // kHammerLength. Rate times duration gives -48 + 96 - 48 = 0.
    Swing(transform, commands, {{-120, 0.4f, 0.0f}, {480, 0.2f, 0.4f}, {-120, 0.4f, 0.6f}}, kHammerLength);
}

void ItemsUseAnimations::mMacheteAnim(boost::shared_ptr<TTransform> transform, TCommandManager* commands)
{
    Swing(transform, commands, {{120, 0.2f, 0.0f}, {-120, 0.2f, 0.2f}, {120, 0.2f, 0.4f}, {-120, 0.2f, 0.6f}},
          kMacheteLength);
}

TESMI_REGISTER_CALLBACK(ItemsUseAnimations, mHammerAnim);
TESMI_REGISTER_CALLBACK(ItemsUseAnimations, mMacheteAnim);

}  // namespace Tesmi
