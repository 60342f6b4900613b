// The dungeon's bats and the fish of both sub-locations.
#include "chapters/LocationG/TLocationG.h"

#include <cstdlib>

#include "core/Random.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Away from the dungeon the bats are looked for again after 40 to 64 s, in steps of 6.
constexpr float kBatCheckBase = 40.0f;
constexpr float kBatCheckStep = 6.0f;
constexpr int kBatCheckSteps = 5;
constexpr float kBatPause = 3.0f;

}  // namespace

void TLocationG::mMakeAnimBat() {
    if (mCurrentSubGame == &mSubGameG1 && mScene) {
        // A flight that does not start takes no time.
        float flight = 0;
        if (!AnimateBats(this, "SND_COMMON_NETOPEREK", mScene->FindClip("_root.FlyingBat"),
                         FindResourceImage("IMAGE_NETOPEREK"), &flight))
            flight = 0;
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationG::mMakeAnimBat, this), 0,
                                   RandFloat(10) + flight + kBatPause);
        return;
    }
    // The C runtime's generator, not the program's own.
    const int step = std::rand() % kBatCheckSteps;
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationG::mMakeAnimBat, this), 0, kBatCheckBase + kBatCheckStep * step);
}

void TLocationG::mFishAnim(float delay) {
    // One jump a call; a scene whose next jump would come at once waits as
    // long as the first one did.
    if (mCurrentSubGame && delay <= 0) delay = AnimateFishJumps(this);
    if (!mCurrentSubGame || delay <= 0) delay = kFishDelay;
    CallLater(nsFunctionInfo::Bind(&TLocationG::mFishAnim, this, 0.0f), delay);
}

}  // namespace Tesmi
