#pragma once
// The swings of a tool's picture on the cursor after a correct use: a hammer
// blow and a machete slash. Each hangs a pivot node 40 pixels right of and
// below the item's position under the item's transform, with the picture
// node back at the item's position under it, turns the pivot to and fro
// with step commands of the screen, and removes it when the swing is over.
// Both are registered callbacks, so an item's use animation is saved by name.
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class TCommandManager;
class TTransform;

class ItemsUseAnimations {
public:
    static constexpr float kPivotOffset = 40.0f;
    static constexpr float kHammerLength = 1.0f;
    static constexpr float kMacheteLength = 0.8f;

    static void mHammerAnim(boost::shared_ptr<TTransform> transform, TCommandManager* commands);
    static void mMacheteAnim(boost::shared_ptr<TTransform> transform, TCommandManager* commands);
};

}  // namespace Tesmi
